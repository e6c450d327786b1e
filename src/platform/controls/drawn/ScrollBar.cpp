/*
 * Draws a scroll bar and a two-arrow spin button, and turns mouse presses on them into position
 * changes. The scroll bar keeps count, page and position; Track and Thumb work out the geometry
 * from them at each call, so painting and hit testing agree. A press captures the mouse, notes the
 * held part and starts a timer that repeats the step. Losing the capture ends the press, whatever
 * caused it. Moves by the user pass through MoveTo and are reported to onScroll, while an owner's
 * call of SetScrollInfo is not.
 */
#include "frameworkapi/controls/ScrollBar.h"

#include "frameworkapi/ui/VQDraw.h"
#include "platform/controls/drawn/Glyphs.h"

namespace tt {

using platform::DrawArrow;
using platform::Pointing;

namespace {

constexpr UINT kRepeatTimer = 1;
// The first repeat waits longer than the following ones, so that a short click moves by a single
// step.
constexpr int kRepeatDelay = 350;
constexpr int kRepeatPeriod = 50;
// Keeps the thumb large enough to grab when the page is a tiny part of the count.
constexpr int kShortestThumb = 16;

}  // namespace

CVQScrollBar::CVQScrollBar(Direction direction) : m_direction(direction) {}

bool CVQScrollBar::Create(CWnd* parent)
{
    return CWnd::Create(parent, {}, WS_CHILD);
}

void CVQScrollBar::SetScrollInfo(int count, int page, int position)
{
    // The order matters: each limit uses the values already corrected, so 0 <= position <= count -
    // page holds and std::clamp never gets a reversed range. With count 100 and page 30, position
    // 90 becomes 70.
    count = std::max(count, 0);
    page = std::clamp(page, 0, count);
    position = std::clamp(position, 0, count - page);
    if (std::tie(count, page, position) == std::tie(m_count, m_page, m_position))
        return;
    std::tie(m_count, m_page, m_position) = std::tie(count, page, position);
    Invalidate();
}

void CVQScrollBar::SetVQScrollColorSet(const VQFC_VQSCROLLCOLORSET& colors)
{
    m_colors = colors;
    Invalidate();
}

void CVQScrollBar::SetBackdrop(COLORREF color)
{
    if (std::exchange(m_backdrop, color) != color)
        Invalidate();
}

int CVQScrollBar::GetThickness() const
{
    return std::clamp(m_colors.thickness, 8, 32);
}

int CVQScrollBar::Along(CPoint point) const
{
    return m_direction == Direction::Vertical ? point.y : point.x;
}

CRect CVQScrollBar::RectOf(Span span) const
{
    const CRect client = GetClientRect();
    return m_direction == Direction::Vertical ? CRect{0, span.from, client.right, span.to}
                                              : CRect{span.from, 0, span.to, client.bottom};
}

CVQScrollBar::Span CVQScrollBar::Track() const
{
    // The client area starts at zero, so its far corner gives the length along the bar.
    const int length = Along(GetClientRect().BottomRight());
    // On a short bar the buttons share the length: with length 20 and thickness 16 each gets 10
    // and the track is empty.
    const int button = std::min(GetThickness(), length / 2);
    return {button, length - button};
}

CVQScrollBar::Span CVQScrollBar::Thumb() const
{
    const Span track = Track();
    const int room = track.to - track.from;
    // With nothing to scroll the thumb fills the track. This also keeps both divisors below above
    // zero.
    if (m_count <= m_page)
        return track;
    // With room 200, count 100, page 25 and position 30 the length is 50 and the start lies 150 *
    // 30 / 75 = 60 past the track's start. The last position, 75, puts the thumb's end on the
    // track's end.
    const int length = std::min(room, std::max(kShortestThumb, ToPixel(1.0 * room * m_page / m_count)));
    const int from = track.from + ToPixel(1.0 * (room - length) * m_position / (m_count - m_page));
    return {from, from + length};
}

ScrollCode CVQScrollBar::PartAt(int place) const
{
    // Spans include their start and exclude their end, so the tests in this order give each place
    // exactly one part.
    if (place < Track().from)
        return ScrollCode::LineBack;
    if (place >= Track().to)
        return ScrollCode::LineForward;
    if (place < Thumb().from)
        return ScrollCode::PageBack;
    return place < Thumb().to ? ScrollCode::Track : ScrollCode::PageForward;
}

void CVQScrollBar::OnPaint(CDC& dc)
{
    const bool vertical = m_direction == Direction::Vertical;
    const auto fill = [&](const CRect& rect, COLORREF first, COLORREF second, double cover) {
        (vertical ? CVQDraw::draw_GradientFillWE : CVQDraw::draw_GradientFillNS)(
            dc, rect, CVQDraw::MixColors(m_backdrop, first, cover), CVQDraw::MixColors(m_backdrop, second, cover));
    };
    const auto drawButton = [&](Span span, ScrollCode code, Pointing pointing) {
        const bool held = m_held == code;
        fill(RectOf(span), m_colors.button1, m_colors.button2, held ? 0.8 : 0.2);
        const COLORREF arrow = CVQDraw::MixColors(m_colors.arrow, m_colors.thumb1, 0.6);
        DrawArrow(dc, RectOf(span), pointing, held ? m_colors.pressedArrow : arrow);
    };

    const Span track = Track();
    fill(RectOf(track), m_colors.track1, m_colors.track2, 0.2);
    drawButton({0, track.from}, ScrollCode::LineBack, vertical ? Pointing::Up : Pointing::Left);
    drawButton({track.to, track.to + track.from + 1}, ScrollCode::LineForward,
               vertical ? Pointing::Down : Pointing::Right);
    if (m_count <= m_page)
        return;

    const CRect thumb = RectOf(Thumb()).Deflated(vertical ? 2 : 0, vertical ? 0 : 2);
    if (m_held == ScrollCode::Track)
        fill(thumb, m_colors.pressed1, m_colors.pressed2, 0.8);
    else
        fill(thumb, m_colors.thumb1, m_colors.thumb2, 0.4);
    dc.FrameRect(thumb, CVQDraw::MixColors(m_backdrop, m_colors.border, 0.7));
}

void CVQScrollBar::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    m_pointer = Along(point);
    // Remembers where within the thumb it was grabbed, so that a drag does not make the thumb jump
    // to the pointer.
    m_grip = m_pointer - Thumb().from;
    m_held = PartAt(m_pointer);
    Invalidate();
    // The arrows and the paging areas act at once and then by timer; m_held must be set before, as
    // Repeat compares against it.
    if (m_held != ScrollCode::Track) {
        SetTimer(kRepeatTimer, kRepeatDelay);
        Repeat();
    }
}

void CVQScrollBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The second press of a quick pair arrives as a double click and must scroll like the first.
    OnLButtonDown(flags, point);
}

void CVQScrollBar::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this)
        ReleaseCapture();
}

void CVQScrollBar::OnMouseMove(UINT, CPoint point)
{
    m_pointer = Along(point);
    // The distance that the thumb can travel; at zero there is nothing to drag and no division.
    const int room = (Track().to - Track().from) - (Thumb().to - Thumb().from);
    if (m_held == ScrollCode::Track && room > 0) {
        // With room 150 and 75 positions, a thumb start dragged to 60 past the track's start gives
        // 0.4, hence position 30.
        const double share = std::clamp(1.0 * (m_pointer - m_grip - Track().from) / room, 0.0, 1.0);
        MoveTo(ScrollCode::Track, static_cast<int>(std::lround(share * (m_count - m_page))));
    }
}

void CVQScrollBar::OnCaptureChanged()
{
    m_held.reset();
    KillTimer(kRepeatTimer);
    Invalidate();
}

void CVQScrollBar::OnTimer(UINT)
{
    // Setting the same timer again replaces the long first delay with the short period.
    SetTimer(kRepeatTimer, kRepeatPeriod);
    Repeat();
}

void CVQScrollBar::Repeat()
{
    // Paging stops once the thumb has reached the pointer.
    const ScrollCode code = PartAt(m_pointer);
    // The timer keeps running, so stepping resumes if the pointer comes back to the held part.
    if (m_held != code)
        return;
    const bool byLine = code == ScrollCode::LineBack || code == ScrollCode::LineForward;
    const bool back = code == ScrollCode::LineBack || code == ScrollCode::PageBack;
    // A page of zero still moves by one. Steps past either end are cut by SetScrollInfo.
    MoveTo(code, m_position + (back ? -1 : 1) * (byLine ? 1 : std::max(m_page, 1)));
}

void CVQScrollBar::MoveTo(ScrollCode code, int position)
{
    const int before = m_position;
    SetScrollInfo(m_count, m_page, position);
    // Compared after the limits were applied, so pushing on at either end reports nothing.
    if (m_position != before && onScroll)
        onScroll(code, m_position);
}

bool CVQSpinButtonCtrl::Create(CWnd* parent)
{
    return CWnd::Create(parent);
}

void CVQSpinButtonCtrl::OnPaint(CDC& dc)
{
    CRect right = GetClientRect();
    // CutLeft takes the left half away, and the rest stays in the other rectangle.
    const CRect left = right.CutLeft(right.Width() / 2);
    for (const int delta : {-1, 1}) {
        const CRect& rect = delta < 0 ? left : right;
        dc.FillSolidRect(rect, m_held == delta ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
        dc.FrameRect(rect, COLOR_3DDKSHADOW);
        DrawArrow(dc, rect, delta < 0 ? Pointing::Left : Pointing::Right, COLOR_BTNTEXT);
    }
}

void CVQSpinButtonCtrl::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    // The held side doubles as the step passed to onSpin; zero means that neither is held.
    m_held = point.x < GetClientRect().Width() / 2 ? -1 : 1;
    SetTimer(kRepeatTimer, kRepeatDelay);
    Invalidate();
    if (onSpin)
        onSpin(m_held);
}

void CVQSpinButtonCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    OnLButtonDown(flags, point);
}

void CVQSpinButtonCtrl::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this)
        ReleaseCapture();
}

void CVQSpinButtonCtrl::OnCaptureChanged()
{
    m_held = 0;
    KillTimer(kRepeatTimer);
    Invalidate();
}

void CVQSpinButtonCtrl::OnTimer(UINT)
{
    SetTimer(kRepeatTimer, kRepeatPeriod);
    if (onSpin)
        onSpin(m_held);
}

}  // namespace tt

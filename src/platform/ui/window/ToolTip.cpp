/*
 * Shows one shared tip beside the pointer, as a picture drawn before the window opens. A window
 * either sets a text for an area of its own, or turns on hit testing and is asked through
 * UpdateToolTip as the pointer moves. Both ways lead to Schedule, which waits out the delay and
 * then opens the tip, or swaps the picture at once if the tip is already open for that window. An
 * empty area in the shared state marks a tip whose content the owner supplies when it opens.
 */
#include "frameworkapi/ui/Desktop.h"
#include "platform/ui/UserScript.h"
#include "platform/ui/window/Input.h"

namespace tt {

using namespace platform;

namespace {

constexpr int kPadding = 5;
constexpr int kHeadingGap = 5;
constexpr int kWidestText = 420;
constexpr CPoint kPointerOffset{12, 20};

/// A tip with a text, under a bold heading when the text begins with one.
CBitmap DrawTextTip(std::string_view text)
{
    constexpr std::string_view mark = "#Title#";
    std::string_view heading;
    // "#Title#Load#Title#Opens a file" gives the heading "Load" and the text "Opens a file".
    // Without the second mark the text is shown whole, first mark included.
    if (const std::size_t end = text.find(mark, mark.size()); text.starts_with(mark) && end != std::string_view::npos) {
        heading = text.substr(mark.size(), end - mark.size());
        text.remove_prefix(end + mark.size());
    }
    const CFont bold(0, FontStyle::Bold);
    const CSize body = CDC().MeasureText(text, kWidestText);
    const int headingHeight = heading.empty() ? 0 : bold.Height() + kHeadingGap;
    // The heading is not wrapped, so a long one widens the box beyond the body's limit. A body of
    // 100 by 16 under a heading 60 wide and 13 high makes a box of 110 by 44.
    const CRect box{0, 0, std::max(body.cx, bold.TextWidth(heading)) + 2 * kPadding,
                    headingHeight + body.cy + 2 * kPadding};

    const CBitmap picture(box.Size());
    CDC dc(picture);
    dc.FillSolidRect(box, COLOR_INFOBK);
    dc.DrawText(text, CRect::At({kPadding, kPadding + headingHeight}, {kWidestText, body.cy}), DT_WORDBREAK | DT_NOCLIP,
                COLOR_INFOTEXT);
    dc.SelectObject(bold);
    dc.TextOut(kPadding, kPadding, heading, COLOR_INFOTEXT);
    return picture;
}

/// The tip that a window draws, or words, itself.
CBitmap DrawOwnTip(CWnd& owner)
{
    CDC measuring;
    CSize size;
    std::string text;
    // The owner is called twice: first to give a size or a text, then, if it returned true, to
    // draw into a picture of that size. On false, its text is drawn in the usual way, and no text
    // means no tip.
    if (!owner.OnDrawToolTipInfo(measuring, size, text))
        return text.empty() ? CBitmap() : DrawTextTip(text);
    const CBitmap picture(size);
    CDC dc(picture);
    dc.FillSolidRect(CRect::At({}, size), COLOR_INFOBK);
    text.clear();
    owner.OnDrawToolTipInfo(dc, size, text);
    return picture;
}

/// The program's one tool tip.
class ToolTip : public CWnd {
public:
    static ToolTip& Instance()
    {
        // Never freed: it must outlast the statics that hide it.
        static auto& tip = *new ToolTip;
        return tip;
    }

    /// Without an area, the owner is asked for the tip when it is due.
    void Schedule(HWND owner, const CRect& area, std::string_view text, int delay)
    {
        // The same request again must not restart the delay, or a window that repeats it on every
        // mouse move would not get its tip while the pointer moves.
        if (owner == m_owner && !area.IsRectEmpty() && area == m_area && text == m_text)
            return;
        const bool alreadyOpen = IsWindowVisible() && owner == m_owner;
        m_owner = owner;
        m_area = area;
        m_text = text;
        if (alreadyOpen)
            Open();
        else
            m_delay.StartOnce(delay, [this] { Open(); });
    }

    void Close()
    {
        // Clearing the owner and area makes a later request for the same text count as a new one.
        m_owner = 0;
        m_area = {};
        m_delay.Stop();
        ShowWindow(false);
    }

    bool Serves(HWND owner) const { return owner == m_owner; }
    const CRect& Area() const { return m_area; }

    void OnPaint(CDC& dc) override { dc.DrawBitmap(CPoint{}, m_picture); }

    void OnTimer(UINT) override
    {
        // Runs every 250 ms while the tip is up, so that it does not stay behind when its owner is
        // hidden or destroyed.
        if (const CWnd* owner = FromHandle(m_owner); !owner || !owner->IsWindowVisible())
            Close();
    }

private:
    void Open()
    {
        CWnd* owner = FromHandle(m_owner);
        m_picture = !owner ? CBitmap() : m_area.IsRectEmpty() ? DrawOwnTip(*owner) : DrawTextTip(m_text);
        if (CRect::At({}, m_picture.Size()).IsRectEmpty()) {
            // Nothing to show, or the owner died during the delay; a tip still open from before is
            // closed too.
            Close();
            return;
        }
        if (!GetSafeHwnd())
            Create(nullptr, {}, WS_POPUP | WS_NOACTIVATE | WS_BORDER);
        MoveWindow(BesidePointer(m_picture.Size()));
        ShowWindow();
        RedrawWindow();
        SetTimer(0, 250);
    }

    static CRect BesidePointer(CSize size)
    {
        const CRect screen = GetWorkArea(input.pointer);
        CPoint at = input.pointer + kPointerOffset;
        // Flips to the other side of the pointer: with the right edge at 1920, the pointer at 1900
        // and a width of 100, the left edge becomes 1788 instead of 1912.
        if (at.x + size.cx > screen.right)
            at.x = input.pointer.x - kPointerOffset.x - size.cx;
        if (at.y + size.cy > screen.bottom)
            at.y = input.pointer.y - kPointerOffset.y - size.cy;
        return CRect::At(at, size);
    }

    void OnShowWindow(bool shown) override
    {
        if (!shown)
            KillTimer(0);
    }

    HWND m_owner = 0;
    CRect m_area;
    std::string m_text;
    CBitmap m_picture;
    Timer m_delay;
};

}  // namespace

CWnd* platform::VisibleToolTip()
{
    return ToolTip::Instance().IsWindowVisible() ? &ToolTip::Instance() : nullptr;
}

void platform::UpdateToolTip(HWND handle, CPoint point)
{
    ToolTip& tip = ToolTip::Instance();
    if (!tip.Area().IsRectEmpty()) {
        // Inside its area a set tip stays without asking the window; once the pointer leaves it,
        // the tip closes and the hit test below decides afresh.
        if (tip.Serves(handle) && tip.Area().PtInRect(point))
            return;
        tip.Close();
    }
    const Window* window = FindWindow(handle);
    if (!window || !window->object || !window->tipDelay || input.mouseFlags & MK_LBUTTON)
        return;
    const int delay = *window->tipDelay;
    const TipHit hit = window->object->OnHitTestToolTipInfo(point);
    if (hit == TipHit::None)
        tip.Close();
    else if (hit == TipHit::New || !tip.Serves(handle))
        tip.Schedule(handle, {}, {}, delay);
}

void CWnd::SetToolTipInfo(const CRect& area, std::string_view text, int delayMilliseconds)
{
    if (text.empty() || area.IsRectEmpty())
        HideToolTip();
    else
        ToolTip::Instance().Schedule(m_hWnd, area, text, delayMilliseconds);
}

void CWnd::EnableHitTestToolTipInfo(bool enable, int delayMilliseconds)
{
    if (Window* window = FindWindow(m_hWnd))
        window->tipDelay = enable ? std::optional(delayMilliseconds) : std::nullopt;
}

void CWnd::HideToolTip()
{
    ToolTip::Instance().Close();
}

}  // namespace tt

/*
 * Draws one security's day as a small chart of price and average, with a price scale on the right
 * and the last price in the title. The DayLine behind m_line holds the quote and the minutes.
 * Setting a security, the timer and feed notices make it reload, and OnDraw works from what it
 * holds without fetching anything. A click sends the quote and the last-price field to the notify
 * window.
 */
#include "frameworkapi/miniquote/MiniMap.h"

#include "base/Format.h"
#include "platform/miniquote/DayLine.h"

#include <algorithm>

namespace tt {
namespace {

constexpr int kFontHeight = 12;
constexpr int kTitleHeight = 16;
/// The price scale needs this much for a label such as "3500.0".
constexpr int kLeastScaleWidth = 40;

namespace Look {
inline constexpr COLORREF Background = Color::White, Frame = RGB(160, 160, 160), Title = Color::Black;
inline constexpr COLORREF Price = RGB(0, 0, 160), Average = RGB(230, 150, 0), PreviousClose = RGB(128, 128, 128);
inline constexpr COLORREF Rise = RGB(224, 0, 0), Fall = RGB(0, 128, 0);
}  // namespace Look

COLORREF ChangeColor(double value, double previousClose)
{
    return value > previousClose ? Look::Rise : value < previousClose ? Look::Fall : Look::Title;
}

}  // namespace

CVQWnd_MiniMap::CVQWnd_MiniMap() : m_line(std::make_unique<miniquote::DayLine>()) {}

CVQWnd_MiniMap::~CVQWnd_MiniMap() = default;

void CVQWnd_MiniMap::SetStockCode(std::string_view code, std::string_view market, HWND notify, UINT message)
{
    m_line->SetSecurity(code, market);
    m_notify = notify;
    m_message = message;
    // The result does not matter here, as another security is repainted in any case.
    m_line->Reload(GetSafeHwnd());
    Invalidate();
}

void CVQWnd_MiniMap::SetModeWidth(int mode, int width)
{
    m_mode = mode;
    m_width = width;
    Invalidate();
}

void CVQWnd_MiniMap::TimerReflash()
{
    // Bound comes first, so that without a security nothing is asked of the feed.
    if (m_line->Bound() && m_line->Reload(GetSafeHwnd()))
        Invalidate();
}

bool CVQWnd_MiniMap::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // Notices that do not concern the line's request are left to the base class.
    if (!m_line->OnFeedNotice(command))
        return CVQWnd::OnVQProcessor(command, argument);
    TimerReflash();
    return true;
}

void CVQWnd_MiniMap::OnDraw(CDC& dc)
{
    CRect area = GetClientRect();
    dc.FillSolidRect(area, Look::Background);
    dc.FrameRect(area, Look::Frame);
    const miniquote::DayLine& line = *m_line;
    if (!line.Bound())
        return;
    area = area.Deflated(2, 1);
    dc.SelectObject(CFont(kFontHeight));
    const stock_hq& quote = line.quote;
    const double previousClose = line.PreviousClose();
    const double last = quote[Field::Last];
    CRect title = area.CutTop(kTitleHeight);
    dc.DrawText(Format("%s %s", quote.code.view(), quote.name.view()), title, DT_CELL_LEFT, Look::Title);
    if (last > 0)
        dc.DrawText(Format("%.*f", quote.decimals, last), title, DT_CELL_RIGHT, ChangeColor(last, previousClose));
    // The title is already drawn and stays. The chart needs a previous close to centre its range
    // on, and the height check also keeps the bounds of the label clamp below in order.
    if (previousClose <= 0 || line.points.empty() || area.Height() < kFontHeight)
        return;

    // A width of zero or less sets no limit of its own.
    const int widest = m_width > 0 ? m_width : area.Width();
    // The scale's room is set aside first: an area of 160 leaves 120 for the plot, or 100 if
    // m_width is 100, and then the labels get 60. An area narrower than the scale gives a plot of
    // width 0.
    CRect plot = area.CutLeft(std::clamp(area.Width() - kLeastScaleWidth, 0, widest));
    const auto [low, high] = miniquote::EvenRange(line, previousClose);
    const miniquote::DayScale scale(plot, line.dayMinutes, low, high);
    dc.Line({plot.left, scale.Y(previousClose)}, {plot.right, scale.Y(previousClose)},
            CPen{Look::PreviousClose, 1, PS_DOT});
    // The average goes first, so that the price lies on top where they cross.
    miniquote::DrawSeries(dc, scale, line.points.size(), Look::Average,
                          [&](std::size_t minute) { return line.points[minute].average; });
    miniquote::DrawSeries(dc, scale, line.points.size(), Look::Price,
                          [&](std::size_t minute) { return line.points[minute].price; });

    // The scale names the top, the previous close and the bottom.
    const CRect labels = area.Deflated(2, 0, 0, 0);
    for (const double value : {high, previousClose, low}) {
        // Each label is centred on its value's height and then pushed back inside: with the top at
        // 17, a value at 17 would start at 11 and is moved to 17.
        const int y = std::clamp(scale.Y(value) - kFontHeight / 2, labels.top, labels.bottom - kFontHeight);
        dc.DrawText(Format("%.*f", quote.decimals, value), {labels.left, y, labels.right, y + kFontHeight},
                    DT_CELL_LEFT, ChangeColor(value, previousClose));
    }
}

// The message carries the address of the line's own quote, which a later Reload changes, so the
// receiver must copy what it keeps.
void CVQWnd_MiniMap::OnLButtonDown(UINT, CPoint)
{
    // The chart has no price of its own to offer: a click picks the last one.
    if (m_line->Bound() && m_line->quote[Field::Last] > 0)
        tt::SendMessage(m_notify, m_message, reinterpret_cast<WPARAM>(&m_line->quote), Field::Last);
}

}  // namespace tt

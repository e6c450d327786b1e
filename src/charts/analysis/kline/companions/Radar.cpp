/*
 * Draws a chart's bars in miniature with a frame around the part that the chart shows, and turns
 * drags of that frame into scrolling or resizing of the chart's view. OnDraw chooses the bars and
 * their pitch, lets a Miniature do the drawing, and keeps the frame and pitch in m_frame and
 * m_pitch. The mouse methods read these two, so they act on what was last drawn. A drag writes the
 * new range into the chart's status and invalidates this window, whose next drawing moves the
 * frame.
 */
#include "charts/analysis/api/Radar.h"

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartParamete.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/kline/PriceText.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::charts {

using namespace chartkernel;

namespace {

constexpr int kSmallestFrame = 12;
constexpr CSize kSmallestWithLabels{121, 61};

/// The bars `first` to `last` of a chart, fitted into a rectangle.
struct Miniature {
    const VQPRICE_KCHARTCTRL& data;
    const VQPRICE_KCHARTCOLOR& colors;
    CRect area;
    int first = 0;
    int last = 0;
    double pitch = 1;
    bool labels = false;
    CandleStyle style = CandleStyle::Hollow;
    // FindExtremes sets these four. It has to run before Y is used, because Y divides by high -
    // low.
    double high = 0;
    double low = 0;
    int highItem = 0;
    int lowItem = 0;

    // Bars are laid out from the right, with the last one half a pitch and 3 pixels from the edge.
    // With area.right 200 and a pitch of 4, the last bar is centred on 195 and the one before it
    // on 191.
    int X(int item) const { return ToPixel(area.right - (pitch * 0.5 + 3) - (last - item) * pitch); }
    // The margins are 4 pixels above and below, or 12 above and 16 below when labels need the
    // room. At a height of 108 without labels, the lowest price lies 4 pixels above the bottom and
    // the highest 100 pixels above that.
    int Y(double price) const
    {
        const double scale = (area.Height() - (labels ? 28 : 8)) / (high - low);
        return std::min(ToPixel(area.bottom - (labels ? 16 : 4) - (price - low) * scale), area.bottom);
    }
    // The gap between bodies grows with the pitch: none up to 2, then 1, 2 and 3 pixels. A pitch
    // of 10 gives (10 - 2) / 2 = 4.
    double HalfBody() const { return (pitch - (pitch <= 2 ? 0 : pitch < 8 ? 1 : pitch < 12 ? 2 : 3)) * 0.5; }

    // The search starts from the last bar and replaces it only for a strictly better one, so the
    // last bar wins a tie. If all prices are equal, the range is widened by 10 each way: a flat 50
    // becomes 40 to 60, which draws it at mid-height and keeps the divisor in Y above zero.
    void FindExtremes()
    {
        highItem = lowItem = last;
        for (int item = first; item < last; ++item) {
            if (data.Bar(item).high > data.Bar(highItem).high)
                highItem = item;
            if (data.Bar(item).low < data.Bar(lowItem).low)
                lowItem = item;
        }
        high = data.Bar(highItem).high;
        low = data.Bar(lowItem).low;
        if (high <= low) {
            high += 10;
            low -= 10;
        }
    }

    void DrawCandle(CDC& dc, int item, const analysisdata& bar) const
    {
        const CandleColors& set = colors.candles;
        const bool rising = bar.close > bar.open, falling = bar.close < bar.open;
        COLORREF body = rising ? set.rise : falling ? set.fall : set.flat;
        COLORREF wick = rising ? set.riseStroke : falling ? set.fallStroke : set.flatStroke;
        // Bars from realCount on are simulated and get their own pens, except flat ones, which
        // keep the normal flat colours.
        if (item >= data.realCount && (rising || falling))
            body = wick = colors.simulated[rising ? simulated_pen::Rise : simulated_pen::Fall];

        const int x = X(item), open = Y(bar.open), close = Y(bar.close);
        // The extra pixel gives a bar whose high equals its low a wick of non-zero length.
        dc.Line({x, Y(bar.high)}, {x, Y(bar.low) + 1}, {wick});
        const int left = pitch < 1 ? x : ToPixel(x - HalfBody());
        // The body is at least one pixel wide and high, so a bar that opens and closes at the same
        // price still shows. With x at 100 and a half body of 4 it runs from 96 to 105.
        const CRect rect{left, std::min(open, close), std::max(ToPixel(x + 1 + HalfBody()), left + 1),
                         std::max(open, close) + 1};
        const bool solid = style == CandleStyle::Solid || (falling && style == CandleStyle::Hollow);
        // A hollow body is filled with the background colour, which also hides the wick behind it.
        // This is why the wick is drawn first.
        dc.FillSolidRect(rect, solid ? body : colors.back.top);
        dc.FrameRect(rect, body);
        if (style == CandleStyle::AveragePrice) {
            const int average = Y(bar.average);
            dc.Line({rect.left, average}, {rect.right, average}, {body});
            // The part from open to average is filled only if the average lies on the same side of
            // the open as the close. The intersection cuts off an average beyond the close.
            if ((average - open) * (close - open) > 0)
                dc.FillSolidRect(CRect{rect.left, open, rect.right, average}.Normalized().Intersected(rect), body);
        }
    }

    void DrawCandles(CDC& dc) const
    {
        for (int item = last; item >= first; --item) {
            analysisdata bar = data.Bar(item);
            if (bar.slot < 0)
                continue;
            const int drawn = item;
            // Bars that fall on the same pixel column are drawn as one: the newest gives the open
            // and close, the whole group the high and low. At a pitch of 0.25 about four bars
            // share a column. The loop moves the outer counter, so merged bars are not drawn
            // again.
            for (; item > first && X(item - 1) == X(drawn); --item) {
                bar.high = std::max(bar.high, data.Bar(item - 1).high);
                bar.low = std::min(bar.low, data.Bar(item - 1).low);
            }
            DrawCandle(dc, drawn, bar);
        }
    }

    void DrawLabel(CDC& dc, int item, double price, int offset) const
    {
        const std::string text = PriceText(price, data.decimals);
        const int width = dc.TextWidth(text);
        // The text starts at the bar and flips to its left when it would pass the right edge.
        dc.TextOut(X(item) + width > area.right - 2 ? X(item) - width : X(item), Y(price) + offset, text);
    }

    /// The chart's view; empty when it begins outside the miniature.
    CRect ViewFrame() const
    {
        const VQPRICE_KCHARTSTATUS& status = *data.status;
        const int begin = std::max(status.firstItem, 0);
        // An empty frame also switches off dragging, since GripAt finds no grip in it.
        if (begin < first || begin > last)
            return {};
        double top = data.Bar(begin).high, bottom = data.Bar(begin).low;
        for (int item = begin; item <= std::min(begin + status.showItems, last); ++item) {
            top = std::max(top, data.Bar(item).high);
            bottom = std::min(bottom, data.Bar(item).low);
        }
        const int right = ToPixel(X(begin) + 3 + pitch * 0.5 + status.showItems * pitch);
        const CRect frame{X(begin), Y(top), std::min(right, area.right), Y(bottom)};
        // Adding 1 before halving rounds up, so the frame reaches the smallest size. A width of 4
        // grows by (12 - 4 + 1) / 2 = 4 on each side to 12, one of 11 by 1 on each side to 13.
        const auto shortfall = [](int size) { return std::max(kSmallestFrame - size + 1, 0) / 2; };
        return frame.Inflated(shortfall(frame.Width()), shortfall(frame.Height()));
    }
};

}  // namespace

bool CVQWndKChartRadar::IsSmallWindow() const
{
    return GetVQWndID() == KChartWnd::SmallWindow;
}

void CVQWndKChartRadar::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    // Cleared before the early returns, so that no stale frame can be grabbed when nothing is
    // drawn.
    m_frame = {};
    if (!m_pChart || !m_pChart->m_pParamete)
        return;
    const CVQChartParamete& look = *m_pChart->m_pParamete;
    const VQPRICE_KCHARTCTRL& data = m_pChart->m_KChartCtrl;
    CVQDraw::draw_GradientFillNS(dc, client, look.m_colors.back.top, look.m_colors.back.bottom);
    dc.FrameRect(client, look.m_colors.frame);
    const int width = client.Width() - 4;
    if (data.count < 1 || width < 1)
        return;

    Miniature miniature{.data = data, .colors = look.m_colors, .area = client, .last = data.LastItem()};
    if (IsSmallWindow()) {
        // A bar width out of range is replaced in the settings themselves, which also keeps the
        // divisions below from dividing by zero.
        if (m_set->barWidth < 1 || m_set->barWidth > SmallKChartSet::kMaxBarWidth)
            m_set->barWidth = SmallKChartSet::kDefaultBarWidth;
        if (data.status->IsCursorShown())
            miniature.last = data.ClampItem(data.status->cursorItem);
        // With 196 usable pixels and bars of 4, 49 bars fit, so a last item of 199 gives 151 as
        // the first. A window narrower than one bar still shows the last one.
        miniature.first = std::clamp(miniature.last - width / m_set->barWidth + 1, 0, miniature.last);
        miniature.pitch = m_set->barWidth;
        miniature.labels = m_set->showHighLow;
        miniature.style = static_cast<CandleStyle>(m_set->style);
    } else {
        // All bars share the width, so the pitch falls below 1 when there are more bars than
        // pixels: 196 pixels for 980 bars give 0.2.
        miniature.pitch = static_cast<double>(width) / data.count;
        miniature.labels = client.Width() >= kSmallestWithLabels.cx && client.Height() >= kSmallestWithLabels.cy;
        miniature.style = look.m_switches.candleStyle == CandleStyle::Hollow ? CandleStyle::Hollow : CandleStyle::Solid;
    }
    if (SecurityClassOf(*data.quote) == SecurityClass::Indexes)
        miniature.style = CandleStyle::Hollow;
    miniature.FindExtremes();

    CDC inside = dc.Clipped(client.Deflated(1, 1));
    miniature.DrawCandles(inside);
    if (miniature.labels) {
        inside.SelectObject(CFont(13, FontStyle::Regular, "Arial"));
        inside.SetTextColor(look.m_colors.dateText);
        // The labels take the bars' own prices, because high and low may have been widened for a
        // flat range.
        miniature.DrawLabel(inside, miniature.highItem, data.Bar(miniature.highItem).high, -12);
        miniature.DrawLabel(inside, miniature.lowItem, data.Bar(miniature.lowItem).low, 2);
    }
    m_pitch = miniature.pitch;
    m_frame = miniature.ViewFrame();
    // A view that reaches the newest bar has its right edge under the border, and so looks open.
    if (!m_frame.IsRectEmpty())
        inside.FrameRect(m_frame, look.m_colors.cursor.color);
}

CVQWndKChartRadar::Grip CVQWndKChartRadar::GripAt(CPoint point) const
{
    if (!m_pChart || m_frame.IsRectEmpty() || !m_frame.Inflated(3, 5).PtInRect(point))
        return Grip::None;
    // The grip area reaches 3 pixels beyond the frame's sides. For a frame from 40 to 80, x from
    // 37 to 40 takes the left edge and x from 79 on the right one.
    return point.x <= m_frame.left ? Grip::LeftEdge : point.x >= m_frame.right - 1 ? Grip::RightEdge : Grip::Inside;
}

void CVQWndKChartRadar::OnMouseMove(UINT, CPoint point)
{
    const Grip grip = GripAt(point);
    SetVQCursor(grip == Grip::None ? Cursor::Default : grip == Grip::Inside ? Cursor::Move : Cursor::SizeWE);
}

void CVQWndKChartRadar::OnLButtonDown(UINT, CPoint pressed)
{
    const Grip grip = GripAt(pressed);
    if (grip == Grip::None)
        return;
    // The range at the time of the press is kept, and each move is measured from it, so rounding
    // to whole bars does not add up. The callback captures these locals by reference and is valid
    // only while this method runs.
    const int first = m_pChart->m_KChartStatus.firstItem, count = m_pChart->m_KChartStatus.showItems;
    TrackDrag([&](CPoint point) {
        if (!m_pChart)
            return;
        VQPRICE_KCHARTSTATUS& status = m_pChart->m_KChartStatus;
        const int bars = ToPixel((point.x - pressed.x) / m_pitch);
        if (grip == Grip::RightEdge) {
            status.showItems = std::clamp(count + bars, 1, kMaxBars);
        } else {
            status.firstItem = m_pChart->m_KChartCtrl.ClampItem(first + bars);
            if (grip == Grip::LeftEdge) {
                // The left edge moves while the right end stays put. With first 100 and count 50,
                // a drag by 10 bars gives 110 and 40; a drag by 80 stops at 149 with one bar left.
                status.firstItem = std::max(std::min(status.firstItem, first + count - 1), 0);
                status.showItems = std::max(first + count - status.firstItem, 1);
            }
        }
        status.endItem = status.firstItem + status.showItems;
        m_pChart->Reflash();
        Invalidate();
    });
}

void CVQWndKChartRadar::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(KChartCmd::Close, Tr("关闭", TextGroup::AnalysisMenu) + GetWindowText());
    if (m_pChart && !(m_pChart->m_nChartStyle & ChartStyle::NoProperties)) {
        menu.AddSeparator();
        const UINT command = IsSmallWindow() ? UINT{ChartCmd::StatDataProperties} : KChartCmd::Properties;
        // The chart is tested when the item is chosen, as it may have gone while the menu was
        // open.
        menu.Add(Tr("属性(&R)", TextGroup::FunctionMenu), [chart = m_pChart, command] {
            if (chart)
                chart->SendCommand(command);
        });
    }
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQWndKChartRadar::OnVQProcessor(UINT command, CommandValue)
{
    if (command != KChartCmd::Close)
        return false;
    CloseCompanion(*this);
    return true;
}

DropEffect CVQWndKChartRadar::OnDragDropOver(const DragData& data, CPoint)
{
    const CVQView* view = GetParentView();
    // Securities dragged from a window of the same view are refused.
    const bool fromOwnView = view && view->IsChild(FromHandle(data.source));
    return m_pChart && data.kind == ViewCmd::ShowStock && !fromOwnView ? DropEffect::Accept : DropEffect::None;
}

void CVQWndKChartRadar::OnDragDrop(const DragData& data, CPoint point)
{
    if (m_pChart)
        m_pChart->OnDragDrop(data, point);
}

}  // namespace tt::charts

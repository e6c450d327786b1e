// The small intraday chart's cursor, its tips, and the mouse.

#include "chartkernel/api/ExternDraw.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/intraday/IntradaySeries.h"
#include "charts/analysis/intraday/small/MiniChartText.h"
#include "frameworkapi/ui/VQDraw.h"

#include <cmath>

namespace tt::charts {

namespace {

// Pixels above and below m_nSplitY that still count as on the split: with the split at 300, rows
// 299 to 301 do.
constexpr int kSplitReach = 1;
// Both panes keep more than this many pixels of height while the split is dragged.
constexpr int kSmallestPane = 16;
// A zoom by the time axis is taken only above this count, so 5 is the fewest ticks it can set.
constexpr int kFewestTicks = 4;

/// The caption and format of a series' value in the information box.
struct SeriesTip {
    const char* caption;
    // Must hold exactly one floating-point conversion, since it is filled with a single double.
    const char* format;
};

// The default pair is empty text; DrawCursorTips asks only after ShowsSeries has accepted the
// kind, and translates the caption itself.
SeriesTip TipOf(SubChart kind, bool futureLike)
{
    switch (kind) {
    case SubChart::VolumePerTrade: return {"每笔手:", "%4.2f"};
    case SubChart::VolumeRatio: return {"量比:", "%4.2f"};
    case SubChart::BuyRatio: return {"买比:", "%5.3f"};
    case SubChart::OrderRatio: return {"委比:", "%5.3f"};
    case SubChart::InterestOrBreadth: return {futureLike ? "持仓:" : "腾落:", "%2.0f"};
    case SubChart::RiseRatio: return {"涨比", "%5.3f"};
    default: return {"", ""};
    }
}

}  // namespace

// Rows other than the first count as filled only if their minute is above zero. Any other index
// gets a copy of the last row reached, moved on in time. With DayMinutes() at 250, one earlier day
// and 30 rows in the last day, reached is 240 + 29 = 269, so index 272 shows the last row three
// minutes later. An index before reached adds nothing, and with no rows at all the copy starts
// from an empty item.
VQMINUTEMAP_ITEM CVQWndRealChart_Mini::CursorRow(int index) const
{
    const auto& rows = m_MinuteMap.rows;
    if (index >= 0 && index < static_cast<int>(rows.size()) && (index == 0 || rows[index].minute > 0))
        return rows[index];
    // A point past the data stands for a later minute of the last one reached; the rows stay as read.
    const int dayPoints = DayMinutes() - 10;
    const auto lastDay = DayRows(m_MinuteMap, m_MinuteMap.earlierDays);
    VQMINUTEMAP_ITEM row = lastDay.empty() ? (rows.empty() ? VQMINUTEMAP_ITEM{} : rows.back()) : lastDay.back();
    const int reached = m_MinuteMap.earlierDays * dayPoints + static_cast<int>(lastDay.size()) - 1;
    row.minute += std::max(index - reached, 0);
    return row;
}

// Moves, shows or hides the cursor. A negative index or a cleared m_bCursor hides it. A negative
// value means the cursor takes the price of the data at index; otherwise value is the price or
// volume under the pointer, as m_bCursorInVolume says, so that flag must be set before the call.
// With erase false the old cross is left alone, which suits only a surface where it is no longer
// painted.
void CVQWndRealChart_Mini::DrawCursor(CDC& target, int index, bool erase, double value)
{
    // A call made while one is still running does nothing, so the XOR lines stay paired. Each
    // later way out has to clear the flag, or the cursor would never be drawn again.
    if (std::exchange(m_bInDrawCursor, true))
        return;
    const VQPRICE_RCHARTCOLOR& colors = m_RChartColor;
    const LineSetting& line = m_RChartSet.mode == VQPRICE_RCHARTSET::Ticks         ? colors.tickCursor
                              : m_RChartSet.mode == VQPRICE_RCHARTSET::SecondTicks ? colors.secondCursor
                                                                                   : colors.cursor;
    const COLORREF back = m_RChartSet.mode == VQPRICE_RCHARTSET::Ticks         ? colors.tickBack1
                          : m_RChartSet.mode == VQPRICE_RCHARTSET::SecondTicks ? colors.secondBack1
                                                                               : colors.back1;
    CDC dc = target;
    dc.SetROP2(R2_XORPEN);
    // The pen is XORed with the background so that drawing over that background gives line.color
    // itself, and drawing the same line again brings the old pixels back.
    dc.SelectObject(CPen{line.color ^ back, std::max<int>(line.width, 1), line.style == PS_DOT ? PS_DOT : PS_SOLID});
    const auto cross = [&](CPoint at) {
        dc.Line({at.x, m_rcChart.top}, {at.x, m_rcChart.bottom});
        dc.Line({m_rcChart.left, at.y}, {m_rcChart.right, at.y});
    };
    // An x of -100 means no cross is on screen; drawing one there to erase it would leave a new
    // one behind. The tips are not XORed, so their areas are repainted instead.
    if (erase && m_ptCursorLast.x != -100) {
        cross(m_ptCursorLast);
        for (const CRect& tip : {m_rcTipTime, m_rcTipPrice, m_rcTipPercent, m_rcTipInfo})
            if (!tip.IsRectEmpty())
                InvalidateRect(tip);
    }
    m_rcTipTime = m_rcTipPrice = m_rcTipPercent = m_rcTipInfo = {};
    if (index < 0 || !m_bCursor || m_rcChart.Width() <= 0) {
        m_ptCursorLast.x = -100;
        m_bCursor = false;
        TellExternCursor({});
        m_bInDrawCursor = false;
        return;
    }
    const SecurityUnits units = Units();
    const int bottom = m_rcChart.bottom;
    CPoint at;
    int seconds = 0;
    VQMINUTEMAP_ITEM row;
    if (IsTickMode()) {
        const auto& ticks = m_MinuteMap.ticks;
        const TickScale& scale = *m_pTickScale;
        m_nCursorIndex = index;
        // Past the last tick the cursor keeps that tick's values; with no ticks it falls back to
        // the quote's time and a zero price.
        const VQTickData_Packet* tick = index < std::ssize(ticks) ? &ticks[index]
                                        : ticks.empty()           ? nullptr
                                                                  : &ticks.back();
        seconds = tick ? tick->seconds() : m_StockHQ.time;
        // DrawCursorAt inverts this. With the first tick 10, a step of 2 and the left edge at 50,
        // index 12 lands on x = 57, and 57 gives back (57 - 51) / 2 + 10 - 1 = 12.
        at.x = ToPixel((index - m_nFirstTick + 1) * m_fTickStep + m_rcChart.left + 1);
        m_fCursorPrice = value >= 0 ? value : tick ? PriceValue(tick->price) : 0;
        const double unit = PriceValue(units.step);
        const double span = (scale.high - scale.low) * unit;
        // Zero volume lies on the row above bottom and scale.volume on the split; prices run from
        // scale.high at the top to scale.low at the split. The floors of 1 keep an empty scale
        // from dividing by zero.
        at.y = m_bCursorInVolume
                   ? ToPixel(bottom - 1 - (bottom - m_nSplitY - 1) * m_fCursorPrice / std::max<double>(scale.volume, 1))
                   : ToPixel(m_rcChart.top + (scale.high * unit - m_fCursorPrice) * (m_nSplitY - m_rcChart.top) /
                                                 (span > 0 ? span : 1));
        if (tick) {
            row.price = static_cast<float>(PriceValue(tick->price));
            row.volume = tick->volume;
            row.amount = tick->amount;
            // The trades field carries open interest here, because the information box prints it
            // from there for future-like securities.
            row.trades = tick->book.openInterest;
            row.minute = tick->seconds() / 60;
        }
    } else {
        const int points = static_cast<int>(m_MinuteMap.rows.size());
        // An index beyond the widest possible range goes back to the first point.
        m_nCursorIndex = index >= std::max(points, DayMinutes()) + Days() * (DayMinutes() - 10) ? 0 : index;
        row = CursorRow(m_nCursorIndex);
        seconds = row.minute * 60;
        at.x = ToPixel((m_nCursorIndex + 1) * m_fMinuteStep + m_rcChart.left);
        m_fCursorPrice = value >= 0 ? value : row.price;
        // Counted in lots, like the value DrawCursorAt passes. With bottom 400, split 300 and
        // largest 1000, a value of 1000 lands on 399 - 99 = 300, the split itself.
        const double largest = std::trunc(m_MinuteMap.largestVolume / units.lot);
        at.y =
            m_bCursorInVolume
                ? (largest > 0 ? ToPixel(bottom - 1 - (bottom - m_nSplitY - 1) * m_fCursorPrice / largest) : bottom - 1)
                : ToPixel(m_nPrevCloseY - (m_fCursorPrice - m_fReference) * m_fPriceScale);
    }
    cross(at);
    m_ptCursorLast = at;
    DrawCursorTips(target, row, seconds, at, m_fCursorPrice);
    if (!IsTickMode())
        TellExternCursor(at);
    m_bInDrawCursor = false;
}

// Paints the three axis tips and the information box, and keeps their rectangles in members so
// that the next DrawCursor can invalidate them. It reads m_nCursorIndex and m_bCursorInVolume,
// which must already describe the new position.
void CVQWndRealChart_Mini::DrawCursorTips(CDC& target, const VQMINUTEMAP_ITEM& row, int seconds, CPoint at,
                                          double value)
{
    const VQPRICE_RCHARTCOLOR& colors = m_RChartColor;
    const bool tick = IsTickMode();
    const COLORREF tip1 = m_RChartSet.mode == VQPRICE_RCHARTSET::Ticks         ? colors.tickTipBack1
                          : m_RChartSet.mode == VQPRICE_RCHARTSET::SecondTicks ? colors.secondTipBack1
                                                                               : colors.tipBack1;
    const COLORREF tip2 = m_RChartSet.mode == VQPRICE_RCHARTSET::Ticks         ? colors.tickTipBack2
                          : m_RChartSet.mode == VQPRICE_RCHARTSET::SecondTicks ? colors.secondTipBack2
                                                                               : colors.tipBack2;
    const SecurityUnits units = Units();
    const bool hongKong = m_StockHQ.market.view() == "HK";
    const int decimals = m_MinuteMap.scaleHigh >= 10000 ? 0 : units.decimals;
    const double reference = tick ? m_StockHQ[Field::PreviousClose] : m_fReference;
    CDC dc = target;
    // The tips need plain painting; the XOR mode used for the cross would mix them with whatever
    // lies beneath.
    dc.SetROP2(R2_COPYPEN);
    dc.SelectObject(m_RChartFont.axisValue.Font());
    const auto fill = [&](const CRect& box) {
        if (tip1 == tip2) {
            dc.FillSolidRect(box, tip1);
            dc.FrameRect(box, colors.border);
        } else {
            CVQDraw::draw_GradientFillNS(dc, {box.left, box.top, box.right, box.bottom - 1}, tip1, tip2);
        }
    };
    const auto text = [&](const CRect& box, std::string_view shown, COLORREF color, bool right) {
        CDC clipped = dc.Clipped(box);
        clipped.SetTextAlign(right ? TA_RIGHT : TA_LEFT);
        clipped.TextOut(right ? box.right - 4 : box.left + 2, box.top, shown, color);
    };

    const std::string time = tick ? SecondText(seconds) : MinuteText(seconds / 60);
    const CSize timeSize = dc.GetTextExtent(time);
    m_rcTipTime = {at.x, m_rcChart.bottom + 1, at.x + 4 + timeSize.cx, m_rcChart.bottom + 2 + timeSize.cy};
    fill(m_rcTipTime);
    text(m_rcTipTime, time, colors.timeLabels, false);

    const std::string price = m_bCursorInVolume ? Format("%2.0f", value) : MiniPriceText(value, decimals);
    const COLORREF priceColor = m_bCursorInVolume ? colors.volumeLabels : colors.priceLabels.Of(value - reference);
    const CSize priceSize = dc.GetTextExtent(price);
    const int top = at.y - priceSize.cy / 2;
    m_rcTipPrice = {m_rcChart.left - priceSize.cx - 8, top, m_rcChart.left, top + priceSize.cy + 2};
    fill(m_rcTipPrice);
    text(m_rcTipPrice, price, priceColor, true);

    // In the volume pane this tip repeats the volume. Otherwise it is the change from the
    // reference: 10.50 against 10.00 gives 5.00%. A zero reference shows as 0.00%.
    const std::string percent =
        m_bCursorInVolume ? price : Format("%6.2f%%", reference != 0 ? (value - reference) * 100 / reference : 0);
    const int percentWidth = dc.TextWidth(percent);
    m_rcTipPercent = {m_rcChart.right + 1, top, m_rcChart.right + 7 + percentWidth, top + priceSize.cy + 2};
    fill(m_rcTipPercent);
    text(m_rcTipPercent, percent, colors.volumeLabels, true);

    // The information box, over the left axis.
    const int h = dc.TextHeight();
    // Seven text lines and 6 pixels of margin, resting on the chart's bottom: with h = 12 and
    // bottom 400 the box starts at 310. If the chart is too low for that, the box starts at its
    // top and runs past the bottom.
    const int boxTop = std::max(m_rcChart.bottom - 7 * h - 6, m_rcChart.top);
    m_rcTipInfo = {m_rcLeftAxis.left, boxTop, m_rcChart.left, boxTop + 7 * h + 6};
    dc.FillSolidRect(m_rcTipInfo, tip1);
    dc.FrameRect(m_rcTipInfo, colors.border);
    const double lot = units.lot;
    const auto& rows = m_MinuteMap.rows;
    double minuteVolume = std::trunc(row.volume);
    // Row volumes are running totals, so a minute's own volume is the difference from the row
    // before: 1500 after 1200 with a lot of 100 shows 3. The first row has nothing to subtract,
    // and a negative difference is shown as zero.
    if (!tick && m_nCursorIndex >= 1 && m_nCursorIndex < std::ssize(rows))
        minuteVolume -= std::trunc(rows[m_nCursorIndex - 1].volume);
    const auto line = [&](int y, std::string_view shown, COLORREF color, bool right) {
        CRect box{m_rcTipInfo.left, y, m_rcTipInfo.right, y + h};
        CDC clipped = dc.Clipped(m_rcTipInfo);
        clipped.SetTextAlign(right ? TA_RIGHT : TA_LEFT);
        clipped.TextOut(right ? box.right - 2 : box.left + 2, y, shown, color);
    };
    line(boxTop + 2, time, colors.timeLabels, true);
    line(boxTop + h + 2, MiniPriceText(row.price, decimals), colors.priceLabels.Of(row.price - reference), true);
    line(boxTop + 2 * h + 2, VolumeText(std::max(minuteVolume, 0.0) / lot, hongKong && minuteVolume / lot >= 10000),
         colors.volumeLabels, true);
    line(boxTop + 3 * h + 5, Tr("总量:", TextGroup::QuoteBoard), colors.volumeLabels, false);
    line(boxTop + 4 * h + 3, VolumeText(std::trunc(row.volume) / lot, hongKong), colors.volumeLabels, true);
    const SubChart kind = m_RChartSet.subChart;
    if (ShowsSeries(kind, units)) {
        const SeriesTip tipOf = TipOf(kind, units.IsFutureLike());
        const auto& values = m_pIndicator->values;
        // Ticks carry the series value in themselves, minutes take it from the indicator; an index
        // past either one shows 0.
        const double shown = tick ? (m_nCursorIndex < TickCount() ? m_MinuteMap.ticks[m_nCursorIndex].working : 0)
                             : m_nCursorIndex < std::ssize(values) ? values[m_nCursorIndex]
                                                                   : 0;
        // The kind numbered 1 uses the first colour; the clamp keeps other numbers inside the six
        // entries.
        const COLORREF color = colors.subLines[std::clamp(static_cast<int>(kind) - 1, 0, 5)];
        line(boxTop + 5 * h + 5, Tr(tipOf.caption, TextGroup::QuoteBoard), color, false);
        line(boxTop + 6 * h + 3, Format(tipOf.format, shown), color, true);
    } else if (units.IsFutureLike()) {
        line(boxTop + 5 * h + 5, Tr("持仓:", TextGroup::QuoteBoard), colors.volumeLabels, false);
        line(boxTop + 6 * h + 3, Format("%d", row.trades), colors.volumeLabels, true);
    } else {
        line(boxTop + 5 * h + 5, Tr("总额:", TextGroup::QuoteBoard), colors.volumeLabels, false);
        line(boxTop + 6 * h + 3, Format("%1.0f", row.amount / (units.IsIndex() ? 100 : 10000)), colors.volumeLabels,
             true);
    }
}

// Turns a pointer position into an index and a value, the reverse of the mapping in DrawCursor.
// The callers here pass points inside m_rcChart, so y is at most bottom - 1 and the volume cannot
// turn negative, which DrawCursor would read as a request for the data's price.
void CVQWndRealChart_Mini::DrawCursorAt(CPoint point)
{
    int index = 0;
    double value = 0;
    const int bottom = m_rcChart.bottom;
    m_bCursorInVolume = point.y > m_nSplitY;
    if (IsTickMode()) {
        const TickScale& scale = *m_pTickScale;
        index = m_fTickStep > 0 ? static_cast<int>((point.x - m_rcChart.left - 1) / m_fTickStep) + m_nFirstTick - 1 : 0;
        index = std::clamp(index, 0, std::max(TickCount() - 1, 0));
        if (!m_bCursorInVolume) {
            const int pane = std::max(m_nSplitY - m_rcChart.top, 1);
            // Kept as an int so that the price falls on a whole price step. With high 1050, low
            // 1000, a pane of 200 and the pointer 40 below the top, steps is 1050 - 10 = 1040,
            // which is 10.40 for a step of 0.01.
            const int steps = scale.high - (scale.high - scale.low) * (point.y - m_rcChart.top) / pane;
            value = steps * PriceValue(Units().step);
        } else {
            value = (bottom - point.y - 1) * static_cast<double>(scale.volume) / std::max(bottom - m_nSplitY - 1, 1);
        }
    } else {
        // Without a minute step the index is -1, which makes DrawCursor hide the cursor; the limit
        // on the next line leaves it negative.
        index = m_fMinuteStep > 0 ? static_cast<int>((point.x - m_rcChart.left) / m_fMinuteStep) : -1;
        index = std::min(index, std::max(m_nCursorLast, 0));
        if (!m_bCursorInVolume) {
            value = m_fPriceScale > 0 ? (m_nPrevCloseY - point.y) / m_fPriceScale + m_fReference : m_fReference;
        } else {
            const double largest = m_MinuteMap.largestVolume / Units().lot;
            value = (bottom - point.y - 1) * largest / std::max(bottom - m_nSplitY - 1, 1);
        }
    }
    CDC dc(*this);
    DrawCursor(dc, index, true, value);
}

bool CVQWndRealChart_Mini::IsNearSplit(CPoint point) const
{
    // Relies on the order of the mode enumerators: those after SecondTicks have no split to drag.
    return m_RChartSet.mode <= VQPRICE_RCHARTSET::SecondTicks && !m_RChartSet.hideVolumePane &&
           std::abs(point.y - m_nSplitY) <= kSplitReach && point.x > m_rcChart.left && point.x < m_rcChart.right;
}

void CVQWndRealChart_Mini::OnLButtonDown(UINT, CPoint point)
{
    if (m_grid && m_grid->clicked)
        m_grid->clicked();
    m_ptPress = point;
    m_drag = Drag::None;
    if (m_rcChart.PtInRect(point)) {
        if (IsNearSplit(point)) {
            SetVQCursor(Cursor::SplitRows);
            m_drag = Drag::Split;
        } else {
            m_bCursor = true;
            DrawCursorAt(point);
        }
    }
    // In tick mode a press in the chart both shows the cursor and prepares a drag, but a press on
    // the split has already claimed the drag.
    if (IsTickMode() && m_drag == Drag::None && (m_rcTimeAxis.PtInRect(point) || m_rcChart.PtInRect(point))) {
        m_drag = m_rcTimeAxis.PtInRect(point) ? Drag::TimeAxis : Drag::Chart;
        m_nDragFirstTick = m_nFirstTick;
        // Ticks between the press and the right end of the axis. It stays fixed for the whole drag
        // as the base of the zoom.
        m_nDragPoints = m_fTickStep > 0 ? static_cast<int>((m_rcTimeAxis.right - point.x) / m_fTickStep) : 0;
    }
    // Moves and the release must still arrive when the pointer leaves the window; OnLButtonUp
    // gives the capture back.
    SetCapture();
}

void CVQWndRealChart_Mini::OnMouseMove(UINT flags, CPoint point)
{
    const bool held = flags & MK_LBUTTON;
    if (!held && IsNearSplit(point)) {
        SetVQCursor(Cursor::SplitRows);
        return;
    }
    if (!held) {
        // With no button held the overlay sees the move first, and its tip is asked for only if it
        // returns false.
        if (chartkernel::CVQExternDraw* overlay = m_pExternDraw ? ExternDraw() : nullptr;
            overlay && !overlay->ExternDraw_MouseMove(0, point)) {
            const auto [tip, area] = overlay->ExternDraw_TipAt(0, point);
            if (!tip.empty())
                SetToolTipInfo(area, tip);
        }
        return;
    }
    // A chart drag with the left button alone passes through this block and goes on to move the
    // cursor.
    if ((m_drag == Drag::TimeAxis || m_drag == Drag::Chart) && point.x != m_ptPress.x && m_fTickStep > 0) {
        if (flags & MK_RBUTTON) {
            // Both buttons drag the ticks along.
            const int first = m_nDragFirstTick - static_cast<int>((point.x - m_ptPress.x) / m_fTickStep);
            // Skips the repaint when the view already starts at tick 0 and the drag pulls further
            // that way.
            if (first != m_nFirstTick && (first >= 1 || m_nFirstTick >= 1)) {
                m_nFirstTick = std::clamp(first, 0, std::max(TickCount() - 1, 0));
                InvalidateRChart();
            }
            m_ptRButtonDown = {-1, -1};
            return;
        }
        if (m_drag == Drag::TimeAxis) {
            // The tick under the press stays under the pointer: the ticks in view change.
            const int room = m_rcTimeAxis.right - point.x;
            if (room > 0) {
                const int most = static_cast<int>(10 / m_fTickStep) + TickCount() + 2;
                // Fits the ticks right of the press into the room now right of the pointer. On an
                // axis 400 wide, a press 200 from the right at step 2 holds 100 ticks; moved to
                // 100 from the right, it gives 400 * 100 / 100 = 400 ticks in view instead of 200.
                const int points = std::min(m_rcTimeAxis.Width() * m_nDragPoints / room, most);
                if (points != PointsShown() && points > kFewestTicks) {
                    // Keeps the right end of the view in place: 200 ticks from 300 become 400 from
                    // 100. It needs the old count, so it comes before the setting is written.
                    m_nFirstTick = std::max(m_nFirstTick + PointsShown() - points, 0);
                    PointsSetting() = points;
                    ResetChartParam(false);
                    InvalidateRChart();
                    if (m_grid && m_grid->changed)
                        m_grid->changed(Settings());
                }
            }
            m_ptPress = point;
            return;
        }
    }
    if (m_drag == Drag::Split) {
        if (point.y > m_rcChart.top + kSmallestPane && point.y < m_rcChart.bottom - kSmallestPane) {
            // The split is stored as a share of the height, not as a row: 300 pixels down a chart
            // of 400 is 0.75.
            m_RChartSet.priceShare =
                static_cast<float>(point.y - m_rcChart.top) / static_cast<float>(std::max(m_rcChart.Height(), 1));
            ResetRChart();
            InvalidateRChart();
        }
        return;
    }
    if (m_rcChart.PtInRect(point)) {
        m_bCursor = true;
        DrawCursorAt(point);
        SynRChartCursor(this);
    } else {
        m_bCursor = false;
    }
}

void CVQWndRealChart_Mini::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
    m_drag = Drag::None;
    // The mouse shows the cursor only while the button is held; the arrow keys bring it back.
    m_bCursor = false;
    CDC dc(*this);
    // With m_bCursor cleared this takes the hiding path: the cross is erased and the tips
    // invalidated, while m_nCursorIndex keeps its place. The index and value passed do not matter
    // here.
    DrawCursor(dc, m_nCursorIndex, true, -1.0);
    SynRChartCursor(this);
}

}  // namespace tt::charts

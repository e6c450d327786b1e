// The information marks on the small intraday chart: the overlay that the information module offers, placed by day
// and minute.

#include "chartkernel/api/ExternDraw.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/intraday/IntradaySeries.h"
#include "frameworkapi/ui/DC.h"

#include <algorithm>

namespace tt::charts {

// Gives the overlay to draw with, or null when there is nothing to draw. It is loaded at first
// use, and tried again at the next call if the load failed.
chartkernel::CVQExternDraw* CVQWndRealChart_Mini::ExternDraw()
{
    // The ticks have no minutes to place marks by.
    if (IsTickMode() || m_StockHQ.code.empty())
        return nullptr;
    if (!m_pExternDraw) {
        m_pExternDraw = chartkernel::ImportExternDrawTemplate(chartkernel::kMinuteOverlayTemplate);
        // Cleared so that a newly loaded overlay is told its security even if the chart's own has
        // not changed.
        m_externSecurity = {};
    }
    if (!m_pExternDraw)
        return nullptr;
    std::pair<std::string, std::string> security{m_StockHQ.market.view(), m_StockHQ.code.view()};
    if (security != m_externSecurity) {
        m_externSecurity = security;
        // Told only when the security changes, not at each paint. The callback holds this window,
        // so it must not be called after the window is gone.
        m_pExternDraw->ExternDraw_SetSecurity(
            {.market = security.first, .code = security.second, .intraday = true, .repaint = [this] { Invalidate(); }});
    }
    return m_pExternDraw->ExternDraw_IsShown() ? m_pExternDraw.get() : nullptr;
}

// Turns a date and a minute of the day into a client x, by the same sum as the time axis, so marks
// stand on its grid. It returns -1 for a date that is not in the map or when no session is known.
int CVQWndRealChart_Mini::XOfDateMinute(int date, int minute) const
{
    const auto days = std::span(m_MinuteMap.dates).first(std::min(m_MinuteMap.earlierDays + 1, kMaxMapDays));
    const auto found = std::ranges::find(days, date);
    if (found == days.end() || m_ExchTime.count <= 0)
        return -1;
    const int auction = m_MinuteMap.callAuction ? kAuctionMinutes : 0;
    const double step = m_fMinuteStep;
    const double dayLeft = (DayMinutes() - 10) * (found - days.begin()) * step + m_rcTimeAxis.left;
    const int sessions = std::min<int>(m_ExchTime.count, 4);
    int offset = auction;
    for (int session = 0; session < sessions; ++session) {
        const int start = m_ExchTime.starts[session], end = m_ExchTime.ends[session];
        // A minute before this session (in the break before it) stands at its open, one after the last at the close.
        if (minute <= end || session == sessions - 1) {
            const int at = std::clamp(minute, start, end);
            // With sessions 570 to 690 and 780 to 900 and no auction, minute 785 has the offset
            // 121 of the first session plus 5, and one step more because row k is drawn at point k
            // + 1: 127 steps from the day's left edge.
            return ToPixel(dayLeft + step * (offset + at - start) + (auction == 0 ? step : 0));
        }
        offset += end - start + 1;
    }
    return -1;
}

// Has to run after the painter, which sets the minute step and the split between the panes that
// the positions here rest on.
void CVQWndRealChart_Mini::DrawExternData(CDC& dc)
{
    chartkernel::CVQExternDraw* overlay = ExternDraw();
    if (!overlay || m_rcChart.Width() <= 0)
        return;
    std::vector<std::int32_t> dates;
    // Dates that are not positive are places without a day and are left out.
    for (int day = 0; day <= std::min(m_MinuteMap.earlierDays, kMaxMapDays - 1); ++day)
        if (m_MinuteMap.dates[day] > 0)
            dates.push_back(m_MinuteMap.dates[day]);
    chartkernel::ExternDrawSessions sessions{.count = std::min<int>(m_ExchTime.count, 4)};
    for (int session = 0; session < sessions.count; ++session) {
        sessions.opens[session] = m_ExchTime.starts[session];
        sessions.closes[session] = m_ExchTime.ends[session];
    }
    // The marks stand along the bottom of the price pane, above the volumes.
    const CRect prices{m_rcChart.left, m_rcChart.top, m_rcChart.right, m_nSplitY};
    const chartkernel::ExternDrawMinutePane pane{
        .chart = prices,
        .screenOrigin = ClientToScreen({}),
        .dates = dates,
        .sessions = sessions,
        .xOfMinute = [this](int date, int minute) { return XOfDateMinute(date, minute); },
    };
    CDC inside = dc.Clipped(prices);
    overlay->ExternDraw_DrawMinutes(inside, pane);
}

void CVQWndRealChart_Mini::TellExternCursor(CPoint at)
{
    // Asks ExternDraw only if the overlay is loaded, so moving the cursor never loads it.
    chartkernel::CVQExternDraw* overlay = m_pExternDraw ? ExternDraw() : nullptr;
    if (!overlay)
        return;
    const int dayPoints = DayMinutes() - 10;
    // The cursor index runs on over the days: with 240 points a day, index 500 is in day 2.
    const int day = dayPoints > 0 ? m_nCursorIndex / dayPoints : 0;
    const bool shown = m_bCursor && m_nCursorIndex >= 0 && day <= m_MinuteMap.earlierDays && day < kMaxMapDays;
    if (!shown) {
        overlay->ExternDraw_CursorAtMinute(0, 0, {}, false);
        return;
    }
    overlay->ExternDraw_CursorAtMinute(m_MinuteMap.dates[day], CursorRow(m_nCursorIndex).minute, at, true);
}

}  // namespace tt::charts

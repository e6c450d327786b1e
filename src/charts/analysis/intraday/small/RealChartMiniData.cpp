// How the small intraday chart comes by its data, and what its commands do.

#include "charts/analysis/api/RealChartMini.h"

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/IntradayCommands.h"
#include "charts/analysis/intraday/IntradaySeries.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {

namespace ChartCmd = chartkernel::ChartCmd;

namespace {

// ApplyCommand indexes this table by the command's distance from MovingAverage5, so the order here
// must follow the order of the command ids: the third command, at distance 2, gives 15 minutes.
// The ids up to MovingAverageOther must not outnumber the entries, as the lookup has no bounds
// check of its own.
constexpr int kMovingAverageMinutes[] = {5, 10, 15, 20, 30, 45, 60, 90, 120};
constexpr int kFastCursorStep = 10;

// Works on the byte flags of the settings as well as on bool members. A nonzero value goes to 0,
// not only 1, so the flag ends as exactly 0 or 1.
template <class T>
void Toggle(T& flag)
{
    flag = flag ? 0 : 1;
}

// Takes the date as a decimal yyyymmdd number: 20240315 splits into 20240315 / 10000 = 2024, then
// 202403 % 100 = 3, then 15. A translated pattern has to keep the three number fields in this
// order.
std::string DayText(int date)
{
    return Format(Tr("%ld年%02ld月%02ld日"), date / 10000, date / 100 % 100, date % 100);
}

}  // namespace

// Compares the counters that ReadRChartData left behind with the current quote, and asks for a
// repaint only when they differ. The reading itself is done by the repaint, through OnDraw.
void CVQWndRealChart_Mini::TimerReflash()
{
    if (m_StockHQ.code.empty() || !IsWindowVisible())
        return;
    const bool same = m_nReadStockPos == m_StockHQ.position && m_nReadTickCount == m_StockHQ.tickCount;
    // With a negative m_nHistoryDate the hub is asked each time, since m_StockHQ is only a copy
    // and ages. Otherwise the hub is asked only when the copy itself no longer matches what was
    // read.
    if (!same || m_nHistoryDate < 0)
        if (const auto quote = quotes::GetQuoteByCode(m_StockHQ.code.view(), m_StockHQ.market.view());
            quote && (quote->tickCount != m_nReadTickCount || quote->position != m_nReadStockPos))
            InvalidateRChart();
}

// Brings the minute map and the series derived from it up to date, and does as little as the
// change needs: nothing, the last row onward, or the whole. OnDraw calls it with request set,
// which lets it ask the server for data that is not there yet.
void CVQWndRealChart_Mini::ReadRChartData(bool request)
{
    if (m_pStockHQ->code.empty())
        return;
    // Without a quote from the hub the last copy stays, and the chart goes on with it.
    if (auto quote = quotes::GetQuoteByCode(m_pStockHQ->code.view(), m_pStockHQ->market.view())) {
        *m_pStockHQ = *quote;
        // SetVQData points m_pStockHQ at m_StockHQ, but the two are kept equal even when the
        // pointer leads elsewhere, because the rest of the class reads m_StockHQ.
        m_StockHQ = *quote;
    }
    const StockPosition position = m_StockHQ.position;
    // A Level-2 market sends each mode's stream on its own request.
    const bool modeChanged =
        m_nReadMode >= 0 && m_nReadMode != m_RChartSet.mode && quotes::GetDataLevel(m_StockHQ.market.view()) > 0;
    // Writing kNoPosition to m_nReadStockPos is how RefreshData, the reload notice and
    // OnChangePropertyItemInfo force this to true for the same security, so that a full reading
    // follows.
    const bool changed = position != m_nReadStockPos;
    // The whole work is skipped only if security, tick count, mode and number of days are the same
    // and no answer has set m_bReread. Past data can arrive without a new tick, which the counters
    // alone would not show.
    if (!changed && !m_bReread && m_nReadTickCount == m_StockHQ.tickCount && m_nReadMode == m_RChartSet.mode &&
        m_MinuteMap.earlierDays == Days())
        return;
    m_bReread = false;
    if (changed) {
        // m_nSeriesRows counts the leading rows whose derived values still hold; 0 makes
        // CalcSeries start from the first row.
        m_nSeriesRows = 0;
        *m_pTickSeries = {};
        // Lets LoadMinuteMap ask once for the past days of the new security.
        m_bHistoryDayPending = true;
    }
    LoadMinuteMap(request, changed);
    // For a changed security of the current day LoadMinuteMap has sent this request already, hence
    // the test of changed.
    if (request && modeChanged && !changed)
        RequestTicks(false);
    // Stored only now, because changed, modeChanged and the early return above compare with the
    // values of the previous reading.
    m_nReadStockPos = position;
    m_nReadTickCount = m_StockHQ.tickCount;
    m_nReadMode = m_RChartSet.mode;
    m_ptCursorLast.x = -100;

    // The view stays where the user left it while the cursor is on an earlier point.
    const bool keepView = !changed && m_bCursor && m_nCursorIndex != TickCount() - 1;
    // A cursor on the last tick does not hold the view: with 500 ticks, index 499 lets it be reset
    // to the new end, while index 300 keeps it.
    if (!keepView)
        ResetChartParam(true);
    // LoadMinuteMap has cut m_nSeriesRows down to the rows that are still good, so only the rest
    // is worked out.
    CalcSeries(m_nSeriesRows);
}

// Packs three settings into two bytes. The first holds the sensitivity, clamped to 0 to 15, in its
// upper four bits and the low four bits of m_nLeadParam1 below; the second holds the low eight
// bits of m_nLeadParam2. Values 3, 5 and 20 give 0x35 and 20. A sensitivity of 20 becomes 15, but
// an m_nLeadParam1 of 18 is masked to 2.
std::array<std::uint8_t, 2> CVQWndRealChart_Mini::LeadingOptions() const
{
    return {static_cast<std::uint8_t>(std::clamp(m_nLeadSensitivity, 0, 15) << 4 | (m_nLeadParam1 & 0xF)),
            static_cast<std::uint8_t>(m_nLeadParam2)};
}

// Writes the options into m_MinuteMap, reads the map, decides how many rows of the derived series
// survive, and then asks the server for what this chart needs.
void CVQWndRealChart_Mini::LoadMinuteMap(bool request, bool changed)
{
    const int days = Days();
    // Counted before the read replaces the rows. Rows laid out for another number of days count as
    // none, since their positions no longer fit.
    const std::size_t rowsBefore = m_MinuteMap.earlierDays == days ? m_MinuteMap.rows.size() : 0;
    // The options travel in the map itself, so they are set before ReadMinuteMap is called. They
    // also serve later as the record of what was read: ReadRChartData, OnChangePropertyItemInfo
    // and ReadOverlays compare with them.
    m_MinuteMap.quote = m_StockHQ;
    m_MinuteMap.earlierDays = days;
    m_MinuteMap.chartMode = IsTickMode() ? 1 : 0;
    m_MinuteMap.dailyAverage = m_RChartSet.dailyAverage != 0;
    m_MinuteMap.callAuction = m_RChartSet.showAuction != 0;
    m_MinuteMap.leadingOptions = LeadingOptions();
    const bool history = m_nHistoryDate > 0;
    // These are copies, not references, because the read below works on the same map and the
    // comparison needs the old values.
    const auto earlierDates = m_MinuteMap.dates, earlierRows = m_MinuteMap.rowCounts;
    const bool read = quotes::ReadMinuteMap(m_StockHQ.position, history ? m_nHistoryDate : 0, m_MinuteMap);
    // Past days that came in change the series from their start.
    if (!std::equal(earlierDates.begin(), earlierDates.begin() + days, m_MinuteMap.dates.begin()) ||
        !std::equal(earlierRows.begin(), earlierRows.begin() + days, m_MinuteMap.rowCounts.begin()))
        m_nSeriesRows = 0;
    m_nDaysRead = read ? days + 1 : 0;
    m_ExchTime = {};
    // The auction minutes are part of the day's length, so DayMinutes() and with it each
    // horizontal position shift when the call auction is shown.
    m_nDayMinutes = quotes::GetExchangeTime(MarketOf(m_StockHQ.position), m_StockHQ, m_ExchTime) +
                    (m_MinuteMap.callAuction ? kAuctionMinutes : 0);
    // Only the last row of what was read before can have changed.
    m_nSeriesRows = std::min(m_nSeriesRows, rowsBefore > 0 ? rowsBefore - 1 : 0);
    m_szDateText = history ? DayText(m_nHistoryDate) : Format("%s %s", m_StockHQ.code.view(), m_StockHQ.name.view());
    if (!request)
        return;
    const VQStockCode_Packet code = quotes::CodeOfQuote(m_StockHQ);
    if (history) {
        // An answer from the server leads back here with changed false. Returning then keeps a day
        // that has no data from being asked for again after each answer.
        if (!changed)
            return;
        // Minutes and ticks of a past day go over separate channels, so one request does not take
        // the place of the other.
        if (!read || m_MinuteMap.rows.empty())
            m_hHistoryChannel = quotes::RequestHistoryMinutes(GetSafeHwnd(), m_hHistoryChannel, code, m_nHistoryDate);
        if (IsTickMode() && m_MinuteMap.ticks.empty())
            m_hTickChannel = quotes::RequestHistoryTicks(GetSafeHwnd(), m_hTickChannel, code, m_nHistoryDate);
        return;
    }
    if (changed)
        RequestTicks(false);
    // The flag is taken and cleared in one step, so one request goes out for each time it is set.
    // OnVQProcessor sets it again when an answer arrives on this channel, and so the past days
    // come in part by part until no answer follows.
    if (std::exchange(m_bHistoryDayPending, false) && days > 0)
        m_hHistoryChannel = quotes::RequestHistoryDays(GetSafeHwnd(), m_hHistoryChannel, m_MinuteMap, 1);
}

// Asks for today's trades of the current security, by a call that depends on the market's data
// level and, for a positive level, on the chart mode. The old channel handle goes in and the
// returned one replaces it.
void CVQWndRealChart_Mini::RequestTicks(bool reset)
{
    const VQStockCode_Packet code = quotes::CodeOfQuote(m_StockHQ);
    if (quotes::GetDataLevel(m_StockHQ.market.view()) <= 0) {
        const quotes::TodayRequest& ask = reset ? quotes::RequestTodayTicksReset : quotes::RequestTodayTicks;
        m_hTickChannel = ask(GetSafeHwnd(), m_hTickChannel, code, reset);
        return;
    }
    // The tick chart is drawn from the ticks, which a Level-2 market sends only when they are asked for.
    const quotes::TodayRequest& ask =
        m_RChartSet.mode == VQPRICE_RCHARTSET::Minutes ? quotes::RequestDynData : quotes::RequestTodayTicks;
    m_hTickChannel = ask(GetSafeHwnd(), m_hTickChannel, code, reset);
}

void CVQWndRealChart_Mini::CloseTeleChannel()
{
    // Remembers that something was open; a negative handle stands for no channel. The reload
    // notice clears the mark again.
    if (m_hTickChannel >= 0 || m_hHistoryChannel >= 0)
        m_bReopenChannels = true;
    quotes::ReleaseRequest(m_hTickChannel);
    quotes::ReleaseRequest(m_hHistoryChannel);
}

// Works out the moving average and the lower pane's series for the rows from `from` onward and
// leaves the earlier values alone. The caller must pass a row up to which the old values still fit
// the map.
void CVQWndRealChart_Mini::CalcSeries(std::size_t from)
{
    const SecurityUnits units = Units();
    CalcMALine(m_MinuteMap, RepairMovingAverage(m_RChartSet), m_MALine, from);
    // Checked before CalcZBLine is given the kind, as a stored setting may hold a number beyond
    // the last kind.
    if (static_cast<int>(m_RChartSet.subChart) > static_cast<int>(SubChart::RiseRatio))
        m_RChartSet.subChart = SubChart::Volume;
    const SeriesContext context{.dayMinutes = m_nDayMinutes,
                                .lot = units.lot,
                                .isIndex = units.IsIndex(),
                                .isFutureLike = units.IsFutureLike(),
                                .referenceOpenInterest = static_cast<float>(m_StockHQ[Field::PreviousOpenInterest])};
    CalcZBLine(m_RChartSet.subChart, m_MinuteMap, context, *m_pIndicator, from);
    m_nSeriesRows = m_MinuteMap.rows.size();
}

// Callers take 10 off the result to get the points of one day; the 10 are room at the right of the
// last day. The fallback keeps to that: 240 rows a day give 250 here and 240 points again there.
int CVQWndRealChart_Mini::DayMinutes() const
{
    return m_nDayMinutes > 10 ? m_nDayMinutes : m_MinuteMap.rowsPerDay + 10;
}

// Returns a copy, so the figures of a past day never get into the live m_StockHQ. A negative
// history date gives the live quote as it is.
stock_hq CVQWndRealChart_Mini::QuoteShown() const
{
    stock_hq quote = m_StockHQ;
    const auto rows = DayRows(m_MinuteMap, m_MinuteMap.earlierDays);
    if (m_nHistoryDate < 0)
        return quote;
    if (m_tickDate && m_tickDate->barDate != -1) {
        // The K-line window's figures of that day.
        quote[Field::PreviousClose] = m_tickDate->previousClose;
        quote[Field::Last] = m_tickDate->close;
        quote[Field::Volume] = static_cast<double>(m_tickDate->volume);
        quote[Field::PriceEarnings] = m_tickDate->extra;
    } else if (!rows.empty()) {
        // The day on show is the last one in the map, at index earlierDays, and its last row
        // carries the running totals of the day.
        quote[Field::PreviousClose] = m_MinuteMap.previousCloses[m_MinuteMap.earlierDays];
        quote[Field::Last] = rows.back().price;
        quote[Field::Volume] = rows.back().volume;
        quote[Field::Amount] = rows.back().amount;
    }
    // The trend has to be set anew, since the copied one belongs to the live price: 10.50 against
    // a close of 10.20 gives 'u', equal prices give a blank, for which no arrow is drawn.
    quote.trend = quote[Field::Last] > quote[Field::PreviousClose]   ? 'u'
                  : quote[Field::Last] < quote[Field::PreviousClose] ? 'd'
                                                                     : ' ';
    return quote;
}

// Asks for the data again and then voids the reading mark, so that the next paint reads the map
// from the start.
void CVQWndRealChart_Mini::RefreshData()
{
    if (m_StockHQ.code.empty())
        return;
    // If the past day is the market's current date, its ticks are today's ticks and come by the
    // other request, though still on the history channel.
    if (m_nHistoryDate > 0) {
        const VQStockCode_Packet code = quotes::CodeOfQuote(m_StockHQ);
        m_hHistoryChannel =
            m_nHistoryDate == quotes::GetMarketDate(m_StockHQ.market.view())
                ? quotes::RequestTodayTicks(GetSafeHwnd(), m_hHistoryChannel, code, true)
                : quotes::RequestHistoryTicksAgain(GetSafeHwnd(), m_hHistoryChannel, code, m_nHistoryDate);
    } else {
        if (Days() > 0 && m_nHostKind != HostKind::ListRow) {
            // The request for the past days is not sent here: the flag makes LoadMinuteMap send it
            // at the next paint, after the old channel has been released.
            m_bHistoryDayPending = true;
            quotes::ReleaseRequest(m_hHistoryChannel);
        }
        RequestTicks(true);
    }
    m_nReadStockPos = kNoPosition;
    InvalidateRChart();
}

// Handles the data notices itself and passes the rest to ApplyCommand. False means that nobody
// here took the command.
bool CVQWndRealChart_Mini::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE:
        // The window may have moved on to another security before an answer arrives, so a notice
        // for a different code or market is dropped.
        if (const auto* notice = quotes::AnswerNotice::From(argument);
            notice && notice->code.view() == m_StockHQ.code.view() &&
            notice->market.view() == m_StockHQ.market.view()) {
            // Without this ReadRChartData would return early, as the answer need not change the
            // tick count.
            m_bReread = true;
            // The past days come a part at a time; each answer asks for the rest.
            if (notice->request == m_hHistoryChannel && m_hHistoryChannel >= 0)
                m_bHistoryDayPending = true;
            InvalidateRChart();
        }
        return true;
    case quotes::FEED_NOTICE_TODAY_MINUTES:
        // Today's map was drawn from the server's minutes while the trades came back from the disk.
        if (const auto* notice = quotes::AnswerNotice::From(argument);
            notice && m_nHistoryDate <= 0 && notice->code.view() == m_StockHQ.code.view() &&
            notice->market.view() == m_StockHQ.market.view()) {
            m_bReread = true;
            InvalidateRChart();
        }
        return true;
    case quotes::DATA_NOTIFY_RELOAD:
        m_bReopenChannels = false;
        m_nReadStockPos = kNoPosition;
        m_nSeriesRows = 0;
        InvalidateRChart();
        return true;
    case quotes::FEED_NOTICE_CLOSED: CloseTeleChannel(); return true;
    case ChartCmd::Reload:
    case MiniRChartCmd::Refresh: RefreshData(); return true;
    default: break;
    }
    if (!ApplyCommand(command))
        return false;
    // Tells the grid around the chart about the settings after a command was accepted; the
    // callback may be empty.
    if (m_grid && m_grid->changed)
        m_grid->changed(Settings());
    return true;
}

// Steps the cursor through a ring that includes one place with no cursor, index -1. Going right
// from the last point or left from point 0 hides it; the next step brings it in at the other end.
bool CVQWndRealChart_Mini::MoveCursorByKey(UINT command)
{
    m_bCursor = true;
    m_bCursorInVolume = false;
    // In the minute map the last place is m_nCursorLast, which the painter leaves after drawing
    // the rows.
    const int last = IsTickMode() ? TickCount() - 1 : m_nCursorLast;
    int& index = m_nCursorIndex;
    switch (command) {
    case ChartCmd::CursorLeft:
    case ChartCmd::CursorLeftFast:
        // The fast step stops at -1 rather than wrapping: from index 3, 10 to the left is -7, so
        // the cursor is hidden.
        index = index < 0 ? last : std::max(index - (command == ChartCmd::CursorLeft ? 1 : kFastCursorStep), -1);
        break;
    default:
        // An index beyond the last point, possible after the data or the mode changed, starts
        // again at 0.
        index = index < 0 || index > last ? 0 : index + (command == ChartCmd::CursorRight ? 1 : kFastCursorStep);
        if (index > last)
            index = -1;
        break;
    }
    if (IsTickMode() && index >= 0) {
        // The view follows the cursor past its edges.
        if (index < m_nFirstTick)
            m_nFirstTick = index;
        else if (index >= m_nFirstTick + PointsShown() - 1)
            m_nFirstTick = std::max(index - PointsShown() + 2, 0);
        InvalidateRChart();
    }
    // Takes back the true set at the top if the step ended on -1.
    m_bCursor = index >= 0;
    CDC dc(*this);
    DrawCursor(dc, index, true, -1.0);
    SynRChartCursor(this);
    return true;
}

// Carries out one command on the settings. A case that ends in break goes on to the common
// ResetRChart; a case that returns has done its own redrawing or answers directly.
bool CVQWndRealChart_Mini::ApplyCommand(UINT command)
{
    VQPRICE_RCHARTSET& set = m_RChartSet;
    const SecurityUnits units = Units();
    // Cleared for whatever command comes, so the mark cannot reach a later one.
    const bool appCommand = std::exchange(m_bAppCommandSet, false);
    // A command marked as an application command sets a fixed state instead of flipping, so
    // sending it twice has the same result as sending it once.
    const auto toggle = [&](std::uint8_t& flag, bool onWithAppCommand) {
        if (appCommand)
            flag = onWithAppCommand ? 1 : 0;
        else
            Toggle(flag);
    };
    switch (command) {
    case ChartCmd::Escape:
        if (m_bCursor) {
            m_bCursor = false;
            CDC dc(*this);
            DrawCursor(dc, m_nCursorIndex, true, -1.0);
            SynRChartCursor(this);
        }
        return true;
    case ChartCmd::CursorLeft:
    case ChartCmd::CursorLeftFast:
    case ChartCmd::CursorRight:
    case ChartCmd::CursorRightFast: return MoveCursorByKey(command);
    // Answered as handled, though this chart does nothing for them.
    case ChartCmd::ScrollLeftFast:
    case ChartCmd::ScrollRightFast:
    case ChartCmd::MoreBars:
    case ChartCmd::FewerBars:
    case ChartCmd::ScrollLeft:
    case ChartCmd::ScrollRight: return true;
    case IntradayCmd::NextSubChart:
    case MiniRChartCmd::PreviousSubChart: {
        const int kinds = units.IsIndex() || units.IsFutureLike() ? 7 : 5;
        // A step back is a step forward by kinds - 1, which keeps the remainder from going
        // negative: with 5 kinds, 0 goes to (0 + 4) % 5 = 4, and the next step leads from 4 to 0.
        const int step = command == IntradayCmd::NextSubChart ? 1 : kinds - 1;
        set.subChart = static_cast<SubChart>((static_cast<int>(set.subChart) + step) % kinds);
        ResetRChart();
        return true;
    }
    case ChartCmd::ContextMenu: PopupRMenu({36, 36}); return true;
    case ChartCmd::DataBegin:
    case ChartCmd::DataEnd:
        m_nCursorIndex = command == ChartCmd::DataBegin ? 0 : IsTickMode() ? TickCount() - 1 : m_nCursorLast;
        m_bCursor = true;
        InvalidateRChart();
        [[fallthrough]];
    case ChartCmd::CursorUp:
    case ChartCmd::CursorDown: {
        // The detail list, else the order queue, steps through its rows.
        CVQView* view = GetParentView();
        CVQWnd* list = view ? view->GetVQWnd(IntradayWnd::TickList) : nullptr;
        if (!list && view)
            list = view->GetVQWnd(IntradayWnd::OrderQueue);
        SynRChartCursor(this);
        return list &&
               list->OnVQProcessor(
                   command == ChartCmd::DataEnd || command == ChartCmd::DataBegin ? ChartCmd::CursorUp : command, {});
    }
    case IntradayCmd::Properties:
        // Inside a grid the command stays unhandled, and the chart opens no page of its own.
        if (m_grid)
            return false;
        ActivePropertyPage();
        return true;
    case MiniRChartCmd::TimeSync: Toggle(m_bTimeSync); return true;
    case IntradayMenuCmd::AverageLine:
        // AverageLine chooses the flag by whether the security is an index. The painter asks in
        // the same way, so the command reaches the flag that is drawn from.
        toggle(set.AverageLine(units.IsIndex()), true);
        ResetRChart();
        return true;
    case IntradayMenuCmd::MovingAverage:
        toggle(set.showMovingAverage, false);
        ResetRChart();
        return true;
    case IntradayMenuCmd::Leading:
        toggle(set.showLead, true);
        ResetRChart();
        return true;
    case IntradayCmd::OpenInterest:
        set.subChart = SubChart::InterestOrBreadth;
        ResetRChart();
        return true;
    case IntradayMenuCmd::VolumeProfile:
        Toggle(set.priceVolumeMap.shown);
        ResetRChart();
        return true;
    case IntradayMenuCmd::NetValue: toggle(set.showNetValue, false); return true;
    case IntradayMenuCmd::OverlayDerived: Toggle(set.overlayDerivative); break;
    case IntradayMenuCmd::OverlayUnderlying: Toggle(set.overlayUnderlying); break;
    case IntradayCmd::OverlayRelated: Toggle(set.overlayRelated); break;
    case IntradayMenuCmd::ShowTitle: Toggle(set.showTitle); break;
    case IntradayMenuCmd::ShowBuySell: Toggle(set.showBuySellStrip); break;
    case IntradayMenuCmd::ShowQuote: Toggle(set.showQuotes); break;
    case IntradayMenuCmd::ShowLabels: Toggle(set.showTabs); break;
    case MiniRChartCmd::MovingAverageOther:
        ActivePropertyPage();
        set.mode = VQPRICE_RCHARTSET::Minutes;
        set.showMovingAverage = 1;
        break;
    // DrawMinuteChartPrice tests this flag before it centres the scale on the opening price.
    case MiniRChartCmd::NewListingScale: Toggle(set.reserved120); break;
    case IntradayCmd::NextMode:
        // The minutes and the ticks, which is all that this chart draws.
        set.mode = set.mode == VQPRICE_RCHARTSET::Minutes ? VQPRICE_RCHARTSET::Ticks : VQPRICE_RCHARTSET::Minutes;
        break;
    default:
        // The command ids in these ranges run in the order of the enum values, and the offset is
        // cast directly: Volume + 2 becomes sub chart 2. Inserting an id or an enum value on one
        // side only would shift the choice.
        if (command >= IntradayMenuCmd::Volume && command <= IntradayMenuCmd::RiseRatio) {
            set.subChart = static_cast<SubChart>(command - IntradayMenuCmd::Volume);
            break;
        }
        if (command >= MiniRChartCmd::FirstMode && command < MiniRChartCmd::FirstMode + 6) {
            set.mode = static_cast<VQPRICE_RCHARTSET::Mode>(command - MiniRChartCmd::FirstMode);
            break;
        }
        if (command >= IntradayMenuCmd::Minutes && command <= IntradayMenuCmd::PriceVolume) {
            set.mode = static_cast<VQPRICE_RCHARTSET::Mode>(command - IntradayMenuCmd::Minutes);
            break;
        }
        if (command >= MiniRChartCmd::MovingAverage5 && command < MiniRChartCmd::MovingAverageOther) {
            set.movingAverageMinutes =
                static_cast<std::int16_t>(kMovingAverageMinutes[command - MiniRChartCmd::MovingAverage5]);
            set.mode = VQPRICE_RCHARTSET::Minutes;
            set.showMovingAverage = 1;
            break;
        }
        if (command >= IntradayMenuCmd::ScaleAuto && command <= IntradayMenuCmd::ScaleCustom) {
            set.scale = static_cast<VQPRICE_RCHARTSET::Scale>(command - IntradayMenuCmd::ScaleAuto);
            break;
        }
        if (command >= IntradayMenuCmd::OneDay && command < IntradayMenuCmd::OneDay + kMaxMapDays) {
            // The first command means no earlier day; OneDay + 4 means four earlier days, five in
            // the picture.
            set.earlierDays = static_cast<std::uint8_t>(command - IntradayMenuCmd::OneDay);
            SetSynRChartDaysSet();
            break;
        }
        return false;
    }
    ResetRChart();
    return true;
}

// Takes its orders by name: set up, show a security, refresh the one on show, and apply changed
// properties. The answer is 1 also for a name that is not known.
CommandValue CVQWndRealChart_Mini::SetVQData(std::string_view name, CommandValue first, CommandValue second)
{
    if (name == "初始化") {
        InitilizeRealChartSet(&m_RChartFont, &m_RChartColor, &m_RChartSet);
        for (FontSetting* font : {&m_RChartFont.title, &m_RChartFont.quoteCaption, &m_RChartFont.quoteValue,
                                  &m_RChartFont.axisValue, &m_RChartFont.timeAxis, &m_RChartFont.dateAxis})
            font->bold = 0;
        m_RChartSet.showTitle = m_RChartSet.showBuySellStrip = m_RChartSet.showQuotes = 0;
        m_RChartSet.hideVolumePane = m_RChartSet.hidePriceLabels = m_RChartSet.hideTimeLabels = 0;
        m_RChartSet.showAverage = 1;
        m_RChartSet.showAuction = 1;
        // ReadRChartData reaches the quote through this pointer, so it must lead to a live quote
        // before the first paint.
        m_pStockHQ = &m_StockHQ;
        InvalidateRChart();
    } else if (name == "显示走势图" || name == "更新走势图") {
        // A null argument is turned into empty text, because a std::string must not be built from
        // a null pointer.
        const std::string code = name == "显示走势图"
                                     ? std::string(first.As<const char*>() ? first.As<const char*>() : "")
                                     : std::string(m_StockHQ.code.view());
        const std::string market = name == "显示走势图"
                                       ? std::string(second.As<const char*>() ? second.As<const char*>() : "")
                                       : std::string(m_StockHQ.market.view());
        if (const auto quote = quotes::GetQuoteByCode(code, market)) {
            // An update with the same tick count has nothing new to draw.
            if (name == "更新走势图" && quote->tickCount == m_nReadTickCount)
                return 1;
            m_StockHQ = *quote;
            m_pStockHQ = &m_StockHQ;
            InvalidateRChart();
        }
    } else if (name == "属性 - 更新设置") {
        ResetRChart();
        Invalidate();
    }
    return 1;
}

bool CVQWndRealChart_Mini::OnSetPropertyInfo(PropertyPages& pages)
{
    SetPropertyInfoData(pages.AddPage(Tr("走势图", TextGroup::IntradayMenu)));
    return true;
}

// The call auction and the leading options are inputs of the map's reading, so a change in them
// voids the reading mark. The other properties need only a reset.
void CVQWndRealChart_Mini::OnChangePropertyItemInfo(const PropertyChange&)
{
    SetSynRChartDaysSet();
    if (m_MinuteMap.callAuction != (m_RChartSet.showAuction != 0) || m_MinuteMap.leadingOptions != LeadingOptions())
        m_nReadStockPos = kNoPosition;
    ResetRChart();
    if (m_grid && m_grid->clicked)
        m_grid->clicked();
}

}  // namespace tt::charts

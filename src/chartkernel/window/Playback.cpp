// Replaying a recorded day in a chart, tick by tick.

#include "base/Calendar.h"
#include "chartkernel/window/ChartReader.h"
#include "chartkernel/window/PlayedQuote.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::chartkernel {
namespace {

constexpr int kOpeningTime = TimeToSeconds(93000);

bool IsToday(int date, const stock_hq& quote)
{
    return date == quotes::GetMarketDate(quote.market.view());
}

// The quote before the first trade: today's without the values that the ticks bring, or what was stored of a past
// day. Today's limit prices hold for the whole day, and the board shows them as it does live.
void StartQuote(const VQHistoryTickData_Head& day, stock_hq& quote)
{
    const bool today = IsToday(day.date, quote);
    if (!today && !day.quote.code.empty()) {
        quote = day.quote;
    } else {
        const double upper = quote[Field::UpperLimit], lower = quote[Field::LowerLimit];
        quote.values = {};
        if (today) {
            quote[Field::UpperLimit] = upper;
            quote[Field::LowerLimit] = lower;
        }
    }
    if (day.sessions.count > 0)
        quote.sessions = day.sessions;
    quote.time = quote.tickCount = quote.matchCount = 0;
    quote[Field::PreviousClose] = day.previousClose;
    quote[Field::VolumeRatioBase] = day.volumeRatioBase;
    quote.dataLevel = static_cast<std::uint8_t>(quotes::GetDataLevel(quote.market));
}

}  // namespace

void CVQWndPLXBaseChart::ReadHistoryTickData(int date, bool noRequest)
{
    const stock_hq& quote = *m_pStockHQ;
    m_pHistoryTick = std::make_unique<VQHistoryTickData_Head>();
    m_pHistoryTick->date = date;
    quotes::ReadHistoryTicks(quote.code, quote.market, *m_pHistoryTick);

    const bool today = IsToday(date, quote);
    if (today && quote.finance)
        m_pHistoryTick->shareBase = ToPixel((*quote.finance)[Field::CirculatingShares]);
    if (!noRequest && (today || m_pHistoryTick->ticks.empty()))
        m_reader->RequestTicks(date, today);
}

void CVQWndPLXBaseChart::ReadHistoryData(int date, std::string_view code, std::string_view market, bool reread,
                                         const PlaybackQueues& queues)
{
    m_bHistoryMode = true;
    // The quote shown can be the host's, which has often turned to the instrument already: the day held is that of
    // the chart's own copy.
    const auto names = [&](const stock_hq& quote) { return quote.code == code && quote.market == market; };
    const bool otherInstrument = !code.empty() && !(names(m_StockHQ) && names(*m_pStockHQ));
    if (otherInstrument) {
        const auto found = quotes::FindQuoteOrListing(code, market);
        *m_pStockHQ = found ? found->quote : stock_hq{.code = code, .market = market};
        m_StockHQ = *m_pStockHQ;
    }
    if (date != m_nHistoryDate || otherInstrument || reread || m_bQuoteChanged || !m_pHistoryTick) {
        m_bHistoryReload = true;
        ReadHistoryTickData(date, reread);
    }
    m_nHistoryDate = date;
    m_nLastStockKey = ReadMode::Full;
    ReadKData();
    // Other ticks are entered at the same time of day.
    if (m_bHistoryReload)
        PlayHistoryTime(date, m_nHistoryTickTime, queues);
    else
        PlayHistoryTick(date, m_nHistoryTick, queues);
    m_bQuoteChanged = false;
}

int CVQWndPLXBaseChart::PlayHistoryTick(int date, int& index, const PlaybackQueues& queues)
{
    if (!m_pHistoryTick)
        ReadHistoryData(date);
    const auto& ticks = m_pHistoryTick->ticks;
    const bool beforeFirst = index < 0;
    index = std::max(std::min<int>(index, std::ssize(ticks) - 1), 0);
    m_nHistoryTick = index;
    m_nHistoryTickTime = ticks.empty() ? kOpeningTime : ticks[index].seconds() & (beforeFirst ? ~1 : ~0);
    CalcHistoryStockHQ(date, index, queues);
    return m_nHistoryTickTime;
}

int CVQWndPLXBaseChart::PlayHistoryTime(int date, int time, const PlaybackQueues& queues)
{
    if (!m_pHistoryTick)
        ReadHistoryData(date);
    const auto& ticks = m_pHistoryTick->ticks;
    const auto later =
        std::ranges::find_if(ticks, [time](const auto& tick) { return time != -1 && tick.seconds() > time; });
    int index = static_cast<int>(later - ticks.begin()) - 1;
    const int reached = PlayHistoryTick(date, index, queues);
    if (ticks.empty())  // they are on their way, and are then entered at this time
        m_nHistoryTickTime = time;
    return time == -1 ? reached : time;
}

int CVQWndPLXBaseChart::PlayHistoryDate(int date)
{
    ReadHistoryData(date);
    return date;
}

void CVQWndPLXBaseChart::PlayHistoryCyc(int& date, int& time, int cycle)
{
    m_nHistoryTime = time;
    m_KChartCtrl.historyCycle = cycle;
    ReadHistoryData(date);
    if (m_KChartCtrl.count < 2)
        return;
    date = m_KChartCtrl.Bars().back().date;
    time = m_KChartCtrl.Bars().back().time;
    if (date != m_nHistoryDate)
        ReadHistoryData(date);
}

void CVQWndPLXBaseChart::CalcHistoryStockHQ(int date, int index, const PlaybackQueues& queues)
{
    const VQHistoryTickData_Head& day = *m_pHistoryTick;
    stock_hq& quote = *m_pStockHQ;
    StartQuote(day, quote);
    if (index > 0) {
        quote.time = m_nHistoryTickTime;
        FillQuoteFromTick(day, index, quotes::GetVolumeRatioTime(MarketOf(quote.position), quote) / 10000.0, quote);
        if (queues.current)
            *queues.current = QueuesAt(queues.packets, quote.time);
    }

    VQPRICE_KCHARTCTRL& ctrl = m_KChartCtrl;
    VQPRICE_KCHARTSTATUS& status = m_KChartStatus;
    const bool reloaded = std::exchange(m_bHistoryReload, false) && index > 0;
    const bool atEnd = status.cursorItem >= ctrl.LastItem();
    ctrl.historyDate = date;
    ctrl.historyTime = quote.time;
    ctrl.historyCycle = 0;
    Mb1900KDataPacket packet = ctrl.Packet();
    // Even the first tick is handed over: without any, the service gives the whole day.
    packet.playedTicks = std::span(day.ticks).first(day.ticks.empty() ? 0 : index + 1);
    m_reader->Fetch(packet);

    if (reloaded || (atEnd && status.firstItem + status.showItems < ctrl.count + status.rightBlank))
        MoveToEnd();
    if (reloaded || atEnd) {
        status.cursorItem = ctrl.LastItem();
        status.cursorValue = static_cast<float>(ctrl.Bar(status.cursorItem).close);
    }
    OnResetAllLines(false);
    Reflash();
}

}  // namespace tt::chartkernel

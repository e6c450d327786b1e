/*
 * Serves generated day bars, and quotes derived from them, through a table of command handlers.
 * Install registers the service, clears its records and fills it with AddBar; the constructor
 * builds the table, and ResourceData passes each command to it. The handlers read the public
 * members at the time of the call, so a test can change bars, ticks or flags between commands.
 * Quote takes its date and prices from the last bar, so adding a bar also moves the quote.
 */
#include "support/chart/SampleBars.h"

#include "base/Calendar.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::test {

using namespace quotes;

SampleBars& SampleBars::Install(int barCount)
{
    auto& service = static_cast<SampleBars&>(
        *RegistVQExtResource({100, std::string(kDataService), "", RuntimeClassOf<SampleBars>()}));
    service.bars.clear();
    service.ticks.clear();
    service.released.clear();
    service.tickRequests.clear();
    service.reads = service.partialReads = 0;
    // The bars were cleared above, so a second Install with the same count yields the same bars
    // again.
    while (std::ssize(service.bars) < barCount)
        service.AddBar();
    return service;
}

SampleBars::SampleBars()
{
    m_handlers = {
        TodayStreamOnDisk.Serve([this](StockPosition, StreamKind, int) { return streamsOnDisk; }),
        FillQuoteByCode.Serve([this](Code code, MarketText market, stock_hq* quote) {
            // The market is not checked here: any text but "SH" gets the "SZ" quote.
            // SearchHistoryCode below is stricter and finds nothing outside those two markets.
            if (code != "000001")
                return kNoPosition;
            const stock_hq current = Quote(market);
            // The caller may pass null when it needs only the position.
            if (quote)
                *quote = current;
            return current.position;
        }),
        SearchHistoryCode.Serve([this](Code code, MarketText market) -> std::optional<VQStockCode_Packet> {
            if (code != "000001" || (market != "SH" && market != "SZ"))
                return std::nullopt;
            const stock_hq quote = Quote(market);
            return VQStockCode_Packet{
                .position = quote.position, .code = quote.code, .name = quote.name, .market = quote.market};
        }),
        ReadKData.Serve([this](KDataRead read, Mb1900KDataPacket& packet) {
            {
                const std::scoped_lock lock(m_readMutex);
                ++reads;
                // The comparison adds 1 for a read of the newest bars and 0 for any other.
                partialReads += read == KDataRead::Newest;
                lastPeriod = packet.period;
                lastExRights = packet.exRights;
                lastMarket = packet.quote->market;
                // Without played ticks the whole history is held; with them, as many bars as
                // ticks, counted from the oldest. The packet gets the newest of those that fit.
                // With 500 bars and room for 200, it gets indices 300 to 499; with 30 played
                // ticks, indices 0 to 29. There must be no more played ticks than bars, as
                // std::span::first requires.
                const std::size_t held = packet.playedTicks.empty() ? bars.size() : packet.playedTicks.size();
                const auto given = std::span(bars).first(held).last(std::min(held, packet.bars.size()));
                std::ranges::copy(given, packet.bars.begin());
                packet.count = static_cast<int>(given.size());
            }
            // Outside the lock: a test's hook may hold a read behind while the window thread reads.
            if (onRead)
                onRead(packet);
            // Read after the hook, so a count that the hook changes is the one returned.
            return packet.count;
        }),
        TranslateKDataCycle.Serve([](int, Mb1900KDataPacket& packet) { return packet.count; }),
        ReadPasteKData.Serve([this](const VQLPARAM_KCHARTDATACOPY& stretch) {
            std::vector<analysisdata> copied;
            if (stretch.code == "000001")
                for (const analysisdata& bar : bars)
                    if (bar.date >= stretch.fromDate && bar.date <= stretch.toDate)
                        copied.push_back(bar);
            return copied;
        }),
        ReadHistoryTicks.Serve([this](Code, MarketText market, VQHistoryTickData_Head& day) {
            day.previousClose = 10;
            day.quote = Quote(market);
            day.ticks = ticks;
        }),
        FindMarketDate.Serve([this](MarketText, int) { return today; }),
        RequestKDataUpdate.Serve(
            [](HWND, RequestId, const Mb1900KDataPacket&, KDataRequestMode) { return KDataAnswer{1}; }),
        RequestTodayTicks.Serve([this](HWND, RequestId, const VQStockCode_Packet& code, bool) {
            // The request is recorded even when it is then refused. Ticks and dynamic data answer
            // with different ids, 2 and 3, so a test can tell them apart in `released`.
            todayRequests.push_back(quotes::DATA_REQ_TODAY_TICKS);
            tickRequests.push_back(code.code.str());
            return servesToday ? 2 : quotes::kNoRequest;
        }),
        RequestDynData.Serve([this](HWND, RequestId, const VQStockCode_Packet&, bool) {
            todayRequests.push_back(quotes::DATA_REQ_DYN_DATA);
            return servesToday ? 3 : quotes::kNoRequest;
        }),
        QueueRelease.Serve([this](HWND, RequestId request) { released.push_back(request); }),
    };
}

CommandValue SampleBars::ResourceData(const ResourceCommand& command)
{
    return ServeCommand(m_handlers, command);
}

stock_hq SampleBars::Quote(std::string_view market) const
{
    const bool index = market == "SH";
    stock_hq quote{.position = MakePosition(index ? Market::SH : Market::SZ, kFirstStockIndex),
                   .type = index ? SecurityType::Index : SecurityType::AShare,
                   .code = "000001",
                   .name = index ? "上证指数" : "平安银行",
                   .market = index ? "SH" : "SZ",
                   .decimals = 2,
                   .lotSize = 100};
    quote.bookLevels = kBookLevels;
    quote.sessions = {.count = 2, .starts = {570, 780}, .ends = {690, 900}};
    quote.tickCount = quote.matchCount = static_cast<int>(bars.size());
    // With no bars the quote keeps its default date and prices.
    if (!bars.empty()) {
        quote.date = bars.back().date;
        quote[Field::Last] = bars.back().close;
        quote[Field::PreviousClose] = bars.back().previousClose;
    }
    return quote;
}

void SampleBars::AddBar()
{
    const auto n = static_cast<double>(bars.size());
    analysisdata bar{.date = bars.empty() ? 20020101 : bars.back().date, .time = TimeToSeconds(150000)};
    // Steps at least one day, then on past the weekend. The first bar falls on 20020102, a
    // Wednesday; the bar after Friday 20020104 is dated 20020107.
    do
        bar.date = AddDays(bar.date, 1);
    while (IsWeekend(bar.date));
    // Three sine waves of the bar's index, so the prices vary but repeat from run to run. The sum
    // is in hundredths and rounded before the division, which gives two decimals. Bar 0 closes at
    // 20.00, and closes stay between 13.45 and 26.55.
    bar.close = std::round(2000 + 500 * std::sin(n / 90) + 120 * std::sin(n / 7) + 35 * std::sin(n * 2.3)) / 100;
    // The first bar has none before it and takes its own close.
    bar.previousClose = bars.empty() ? bar.close : bars.back().close;
    bar.open = bar.previousClose + std::round(12 * std::sin(n * 1.7)) / 100;
    // Widening past both open and close keeps low below and high above them: bar 0 opens and
    // closes at 20.00, with a high of 20.15 and a low of 19.88.
    bar.high = std::max(bar.open, bar.close) + 0.15;
    bar.low = std::min(bar.open, bar.close) - 0.12;
    bar.average = bar.valuationPrice = bar.close;
    bar.volume = std::round(60000 + 40000 * std::sin(n * 0.9) * std::cos(n / 11));
    bar.amount = bar.volume * bar.close / 100;
    bars.push_back(bar);
}

}  // namespace tt::test

/*
 * Runs the data readers, and the indicators that need more than their own bars, against a fake
 * quote service. The Readers fixture registers that service and installs handlers that answer from
 * its members, so a test changes `quote`, `bars` or `days` and the next read that reaches the
 * service sees it. The `reads` counter tells whether a result came from the service or from a
 * cache. The caches outlive a single test, so tests use codes of their own or reset an entry
 * first.
 */
#include "Fixtures.h"
#include "formula/api/DataReaders.h"
#include "formula/api/Dates.h"
#include "formula/api/DayReaders.h"
#include "formula/api/KData.h"
#include "formula/api/ResourceAccess.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>
#include <thread>

namespace tt::formula {
namespace {

using K = IndicatorKey;
using quotes::Code;
using quotes::MarketText;

/// A quote data service that answers with the handlers a test gives it.
struct FakeService : CVQResource {
    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(handlers, command); }

    std::map<std::uint32_t, CommandHandler> handlers;
};

class Readers : public testing::Test {
protected:
    Readers()
    {
        Answer(quotes::FillQuoteByCode, [this](Code code, MarketText, stock_hq* out) {
            *out = quote;
            return code == "unknown" ? kNoPosition : 2;
        });
        Answer(quotes::ReadKData, [this](quotes::KDataRead, Mb1900KDataPacket& packet) {
            ++reads;
            // Runs in the middle of a read, before the bars are copied, so that a test can reset
            // the cache while the read is still under way.
            duringRead();
            // A packet smaller than the history gets the newest bars, still in ascending order.
            const auto newest = std::span(bars).last(std::min(bars.size(), packet.bars.size()));
            std::ranges::copy(newest, packet.bars.begin());
            packet.days = days;
            return static_cast<int>(newest.size());
        });
        quote.market = "SH";
        quote.type = SecurityType::AShare;
    }
    // The handlers capture the fixture and locals of the test, while the service is merely
    // referenced here, so they must go before those objects do.
    ~Readers() override { service.handlers.clear(); }

    // Inserting into a map keeps an entry that is already there, so a second handler for the same
    // command would have no effect. Tests vary an answer through the variables its handler reads.
    void Answer(const auto& command, auto handler) { service.handlers.insert(command.Serve(handler)); }

    /// Whether reading goes to the service.
    bool Misses(const KDataRequest& request)
    {
        const int before = reads;
        // Also demands bars, so this helper does not fit reads that are expected to come back
        // empty.
        EXPECT_FALSE(read_KData(request).bars.empty());
        return reads != before;
    }

    /// A calculation against `bars`, with the parameters that follow the other instrument's code.
    static originalData Against(int key, std::vector<analysisdata> own, std::vector<int> parameters = {})
    {
        // Makes room for the code in front, so the given values start at parameter 1; the 0 is
        // overwritten with the code below.
        parameters.insert(parameters.begin(), 0);
        originalData data = Job(key, std::move(own), parameters);
        data.parameters[0].value.SysTableCellText("SH000300");
        return data;
    }

    FakeService& service = *static_cast<FakeService*>(
        RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<FakeService>()}));
    stock_hq quote;
    std::vector<analysisdata> bars = BarsOf(std::vector(500, 10.0));
    std::vector<analysisdata_ex> days;
    std::function<void()> duringRead = [] {};
    int reads = 0;
};

TEST_F(Readers, AnIndexIsServedFromTheCacheUntilATickOrAReset)
{
    const KDataRequest plain{"000001", "SH"};
    // Adjusted bars have an entry of their own: after the tick both requests miss once, and then
    // both are served from the cache.
    const KDataRequest adjusted{.code = "000001", .market = "SH", .readOption1 = 1};
    reset_KData_DataBuffer("000001", "SH", Period::Day);  // the cache outlives the tests that filled it
    EXPECT_TRUE(Misses(plain) && Misses(plain)) << "stocks are not cached";
    quote.type = SecurityType::Index;
    EXPECT_TRUE(Misses(plain));
    EXPECT_FALSE(Misses(plain));
    ++quote.tickCount;
    EXPECT_TRUE(Misses(plain) && Misses(adjusted));
    // Resetting a minute period leaves the day bars cached, while resetting the weeks drops them.
    reset_KData_DataBuffer("000001", "SH", Period::Minute30);
    EXPECT_FALSE(Misses(plain) || Misses(adjusted));
    reset_KData_DataBuffer("000001", "SH", Period::Week);
    EXPECT_TRUE(Misses(plain) && Misses(adjusted));
}

TEST_F(Readers, TheCacheNeverServesLessThanWasAskedOrWhatWentStale)
{
    quote.type = SecurityType::Index;
    // More is read than was asked for, 360 bars for 61, and a request for more than that goes back
    // to the service. The larger result then serves the plain request.
    EXPECT_EQ(read_KData({.code = "000002", .market = "SH", .count = 61}).bars.size(), 360u);
    EXPECT_EQ(read_KData({.code = "000002", .market = "SH", .count = 1000}).bars.size(), 500u);
    EXPECT_FALSE(Misses({"000002", "SH"}));
    EXPECT_TRUE(Misses({.code = "000002", .market = "SH", .withReports = true}));

    // A reset that arrives during a read must keep its result out of the cache, or the bars from
    // before the reset would be served later. Both reads therefore miss.
    duringRead = [] { reset_KData_DataBuffer("000003", "SH", Period::Day); };
    EXPECT_TRUE(Misses({"000003", "SH"}) && Misses({"000003", "SH"}));
    duringRead = [] {};
    // Thirty-six more codes push out 000002, while 100, the first of them, is still held.
    for (int code = 100; code < 136; ++code)
        Misses({std::to_string(code), "SH"});
    EXPECT_FALSE(Misses({"100", "SH"}));
    EXPECT_TRUE(Misses({"000002", "SH"}));
}

TEST_F(Readers, TheWindowThreadGetsItsLastReadWhileTodaysStreamIsReadInBehindAndTodaysOnceItIsIn)
{
    test::UiDriver windows;
    quote.position = 7;
    std::vector<std::pair<StockPosition, StreamKind>> asked;
    bool onDisk = false;
    Answer(quotes::TodayStreamOnDisk, [&](StockPosition position, StreamKind kind, int) {
        asked.emplace_back(position, kind);
        return onDisk;
    });
    const KDataRequest minutes{.code = "600001", .market = "SH", .period = Period::Minute5};
    // Read while nothing is on disk, so it reaches the service and leaves the value that is shown
    // again while reading is held back.
    const KData before = read_KData(minutes);
    ASSERT_EQ(reads, 1);
    EXPECT_FALSE(before.heldBack);
    EXPECT_THAT(asked, testing::ElementsAre(std::pair{StockPosition{7}, StreamKind::Matches}));

    // The trades are on disk, and the service's read would wait for them.
    const std::vector<analysisdata> today = BarsOf(std::vector(500, 11.0));
    bars = today;
    onDisk = true;
    const KData held = read_KData(minutes);
    EXPECT_EQ(reads, 1) << "the window thread read a stream on disk";
    EXPECT_TRUE(held.heldBack);
    EXPECT_EQ(held.bars.size(), before.bars.size());
    EXPECT_EQ(held.bars.back().close, before.bars.back().close) << "not the value shown before";
    EXPECT_TRUE(IsTodayReadHeldBack("600001", "SH"));
    // A series never read before has nothing to show yet; the ticks are asked after for the tick period.
    const KData first = read_KData({.code = "600001", .market = "SH", .period = Period::Tick});
    EXPECT_TRUE(first.heldBack && first.bars.empty());
    EXPECT_EQ(asked.back().second, StreamKind::Ticks);
    // Day bars and other threads read as they did.
    EXPECT_FALSE(read_KData({.code = "600001", .market = "SH"}).heldBack);
    // Joined at once, because `reads` is a plain int that both threads use. The count of 3 is made
    // up of the first read, the day bars and this one; the two held back did not reach the
    // service.
    std::thread([&] { EXPECT_FALSE(read_KData(minutes).heldBack); }).join();
    EXPECT_EQ(reads, 3);

    // Read in: today's bars, and the windows that hear of it all work their formulas out first.
    onDisk = false;
    const KData after = read_KData(minutes);
    EXPECT_FALSE(after.heldBack);
    EXPECT_EQ(after.bars.back().close, today.back().close);
    EXPECT_TRUE(IsTodayReadHeldBack("600001", "SH"));
    // The mark outlasts the read itself and goes once the waiting messages are handled, so windows
    // told of the new data in between still find it set.
    windows.Pump();
    EXPECT_FALSE(IsTodayReadHeldBack("600001", "SH"));
}

TEST_F(Readers, DelistedCodesAreReadFromTheHistoryTable)
{
    EXPECT_TRUE(read_KData({"unknown", "SH"}).bars.empty());
    Answer(quotes::SearchHistoryCode,
           [](Code, MarketText) { return VQStockCode_Packet{.name = "退市", .type = SecurityType::AShare}; });
    EXPECT_TRUE(Misses({"unknown", "SH"}));
    EXPECT_EQ(get_StockName("unknown", "SH"), "退市");
}

TEST_F(Readers, ATypedCommandAlsoAnswersItsRawForm)
{
    Answer(quotes::GetDataLevel, [](MarketText market) { return market == "SH" ? 2 : 0; });
    EXPECT_EQ(GetResourceData_Normal("ROZUVUver", {quotes::DATA_GET_DATA_LEVEL, "SH"}).Int(), 2);
    // Without a market the handler gets none to compare with SH and answers 0.
    EXPECT_EQ(GetResourceData_Normal("ROZUVUver", {quotes::DATA_GET_DATA_LEVEL}).Int(), 0);
    // No resource is registered under this name, so the call gives the fallback, its third value.
    EXPECT_EQ((TypedCommand<int()>{"absent", 1, -1}()), -1);
}

TEST_F(Readers, NothingIsReadAfterTheRelease)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The release happens in the child process of the death test, so the buffers of this process
    // stay usable for other tests. The child reports an empty read as exit code 0.
    EXPECT_EXIT((ReleaseKBuffer(), std::_Exit(read_KData({"600000", "SH"}).bars.empty() ? 0 : 1)),
                testing::ExitedWithCode(0), "");
}

TEST_F(Readers, BarsAreReadAgainWhenTheResourcesStartAfterARelease)
{
    ASSERT_FALSE(read_KData({"600000", "SH"}).bars.empty());
    ReleaseKBuffer();
    EXPECT_TRUE(read_KData({"600000", "SH"}).bars.empty());
    // Needed for later tests as well, since reads stay empty after a release until this call.
    OpenKBuffer();
    EXPECT_FALSE(read_KData({"600000", "SH"}).bars.empty());
}

TEST_F(Readers, SeriesAreAlignedToTheBaseBars)
{
    const KData other{{{.date = 20240102, .close = 1}, {.date = 20240103, .close = 2}, {.date = 20240116, .close = 3}}};
    const std::vector<analysisdata> weeks{{20240105}, {20240112}, {20240119}, {20240126}};
    const KData aligned = synch_KData(Period::Week, weeks, other);
    const auto bar = [](int date, double close) {
        return testing::AllOf(testing::Field(&analysisdata::date, date), testing::Field(&analysisdata::close, close));
    };
    // Each week takes the first bar that falls into it, so 1 wins over 2. The second week has none
    // and gets an empty bar without a date; the last lies after the other series and keeps its own
    // date with a close of 0.
    EXPECT_THAT(aligned.bars, testing::ElementsAre(bar(20240102, 1), bar(0, 0), bar(20240116, 3), bar(20240126, 0)));
}

TEST_F(Readers, TicksWithoutAPriceAreLeftOut)
{
    Answer(quotes::ReadTickFile, [](Code, MarketText, int) {
        return DayRecords<VQTickData_Packet>{
            .previousClose = 95000,
            .records = {{1, 0}, {2 | TimeWord::Buy, 100000, 30}, {3 | TimeWord::Sell, 99000, 40}}};
    });
    const auto day = read_TickData("600000", "SH", 20240102);
    EXPECT_EQ(day.referencePrice, 9.5);
    ASSERT_EQ(day.records.size(), 2u);
    // Prices come in ten-thousandths, 95000 being 9.5. Volumes are running totals: of 40 traded,
    // 30 were bought, hence a share of 0.75.
    EXPECT_EQ(std::tuple(day.records[1].time, day.records[1].direction, day.records[1].buyShare),
              std::tuple(3, 'S', 0.75f));
}

TEST_F(Readers, SessionsGiveTheIntradayVolumeRatio)
{
    Answer(quotes::GetExchangeTimeByCode, [](Code code, MarketText market) {
        return code == "600000" && market == "SH" ? exchange_time{2, 1, {570, 780}, {690, 900}} : exchange_time{};
    });
    EXPECT_THAT(get_ExchangeTimeTable(1, "600000").sessionEnd, testing::ElementsAre(690, 900, -1, -1));
    // The sessions of 120 minutes each make 241 points with the opening, so the reference volume
    // of 2410 is 10 a minute. The ratios are 20 / 10, the same again for the minute without
    // volume, and (20 + 10) / 2 / 10 = 1.5. The second date has no reference and gives 0.
    originalData data =
        Job(K::RVOL, {{.date = 1, .volume = 20}, {.date = 1}, {.date = 1, .volume = 10}, {.date = 2, .volume = 5}});
    data.period = Period::MinuteMap;
    data.barsEx = {{.date = 1, .referenceVolume = 2410}};
    ExpectLine(Computed(data), 0, 0, {2, 2, 1.5, 0});
}

TEST_F(Readers, SharesFallBackOnTheChangesOfCapital)
{
    Answer(quotes::ReadDividends, [](Code, MarketText, int) {
        return std::vector<BaseData_FP>{{.date = 20240102, .circulatingShares = 10},
                                        {.date = 20240103, .circulatingShares = 50}};
    });
    // The first bar lies before the earliest change of capital and takes that one's 10 shares;
    // from the third bar on there are 50, which cuts the turnover to a fifth.
    ExpectLine(Computed(Job(K::Turnover, BarsOf({1, 1, 1}), {1})), 0, 0, {10, 10, 2});
}

TEST_F(Readers, AlphaAndBetaHoldInAFallingMarket)
{
    // The stock falls twice as far as the index, less one percent.
    std::vector<double> index{100}, stock{100};
    // For a fall of 3 the stock loses 5 percent, and -5 = 2 * -3 + 1 gives beta 2 and alpha 1.
    // Neighbouring falls differ, so two returns already fix the slope.
    for (const double fall : {1, 3, 2, 5, 1, 4}) {
        index.push_back(index.back() * (1 - fall / 100));
        stock.push_back(stock.back() * (1 - (2 * fall - 1) / 100));
    }
    bars = BarsOf(index);
    ExpectLine(Computed(Against(K::Beta, BarsOf(stock), {2})), 0, 5, {2, 2});
    ExpectLine(Computed(Against(K::Alpha, BarsOf(stock), {2})), 0, 5, {1, 1});
}

TEST_F(Readers, ComparisonsBridgeTheDaysThatTheOtherMisses)
{
    const auto own = BarsOf({10, 20, 30, 40, 60}, {1, 2, 3, 4, 5});
    bars = BarsOf({0, 5, 0, 20}, {0, 10, 0, 40});
    std::erase_if(bars, [](const analysisdata& bar) { return bar.close == 0; });
    // Both series are taken relative to 20240102: at the fourth bar (40 / 20) / (20 / 5) = 0.5. On
    // the day the other lacks, the price ratio repeats, the volume ratio is 0, and the difference
    // uses the last known close, 30 - 5 = 25.
    ExpectLine(Computed(Against(K::PriceRatio, own, {20240102})), 0, 1, {1, 1, 0.5, 0.75});
    ExpectLine(Computed(Against(K::VolumeRatioLine, own, {20240102})), 0, 1, {1, 0, 0.5, 0});
    ExpectLine(Computed(Against(K::PriceDifference, own)), 0, 1, {15, 25, 20, 40});
}

TEST_F(Readers, AnIntradayDifferenceStartsFromThePreviousClose)
{
    bars = {{.date = 20240102, .time = 180, .close = 7}};
    days = {{.date = 20240102, .referencePrice = 50000}};
    originalData data = Against(K::PriceDifference, {{.date = 20240102, .time = 60, .close = 10},
                                                     {.date = 20240102, .time = 120, .close = 11},
                                                     {.date = 20240102, .time = 180, .close = 12}});
    data.period = Period::MinuteMap;
    // Until the other has a bar at 180, its reference price of 5 stands in: 10 - 5, 11 - 5, then
    // 12 - 7.
    ExpectLine(Computed(data), 0, 0, {5, 6, 5});
}

TEST_F(Readers, IndexFuturesAreSetAgainstTheirUnderlying)
{
    bars = BarsOf({1000});
    originalData band = Against(K::NoArbitrageBand, BarsOf({1100}));
    // Parameter 0 holds the code of the index, so the numbers start at 1.
    for (int k = 1; const double value : {10, 50, 2, 0})
        band.parameters[k++].value.SysTableCellDouble(value);
    // The quote is still that of a share here, and the band stays empty until it becomes an index
    // future.
    EXPECT_EQ(Computed(band).series[0].end, -1);

    quote.type = SecurityType::IndexFuture;
    // 73 days after the bar are a fifth of a 365-day year, the division by 5 in the expected
    // values.
    quote[Field::MaturityDate] = AddDays(20240101, 73);
    quote.contract = {.tradeCode = "SH000300"};
    ExpectLine(Computed(band), 1, 0, {1002 + 1551 * 0.1 / 5});
    ExpectLine(Computed(band), 3, 0, {9800. / 1601});
    ExpectLine(Computed(Job(K::FuturesPressure, BarsOf({1100}))), 0, 0,
               {(1.1 * 0.0002 + 1.002 + 1.33 * 4 * 73 / 27400) * 1000});
}

}  // namespace
}  // namespace tt::formula

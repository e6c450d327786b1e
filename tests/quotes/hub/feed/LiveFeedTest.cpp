// The feed against the practice server, over TCP.

#include "FeedTesting.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Process.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/alarms/AlarmDocument.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/feed/client/MarketSync.h"
#include "quotes/hub/service/MarketLevels.h"
#include "support/saves/HeldFile.h"

#include <csignal>
#include <future>

namespace tt::quotes {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::StartsWith;

std::string MarketOptions(int level, int speed)
{
    return Format("--stocks 200 --start 20240612100000 --level %d --speed %d", level, speed);
}

class LiveFeed : public FeedTest {
protected:
    /// Connects, and picks a share that has traded.
    void Connect(int level, int speed = 10, std::string markets = {})
    {
        Start({.markets = std::move(markets), .marketOptions = MarketOptions(level, speed)});
        ASSERT_TRUE(WaitForSteady()) << Site().StatusText();
        PickStock(Market::SZ);
    }

    KrvDynamicData_Packet Record() const { return *Engine().GetDynRecord(m_stock.position); }

    /// Each tick adds its own volume to the one before, up to the quote's.
    void ExpectWholeDayOfTicks()
    {
        const auto ticks = WholeDay(GetTodayTicks, m_stock.position);
        ASSERT_GT(ticks.size(), 20u);
        EXPECT_LT(ticks.front().seconds(), TimeToSeconds(93200));
        for (std::size_t n = 1; n < ticks.size(); ++n) {
            ASSERT_GE(ticks[n].seconds(), ticks[n - 1].seconds()) << n;
            const double traded = ticks[n].volume - ticks[n - 1].volume;
            ASSERT_TRUE(traded == 0 || traded == ticks[n].lastVolume) << n;
        }
        EXPECT_TRUE(
            WaitUntil([&] { return WholeDay(GetTodayTicks, m_stock.position).back().volume == Record().volume; }));
    }

    Listener m_window;
};

class EveryLevel : public LiveFeed, public testing::WithParamInterface<int> {};

TEST_P(EveryLevel, QuotesMoveAndAChartGetsItsDayAndItsHistory)
{
    ASSERT_NO_FATAL_FAILURE(Connect(GetParam()));
    EXPECT_EQ(GetDataLevel("SZ"), GetParam());
    EXPECT_EQ(GetMarketDate("SH"), 20240612);
    const std::int64_t volume = Record().volume;
    EXPECT_TRUE(WaitUntil([&] { return Record().volume > volume; }));

    const RequestId ticks = RequestTodayTicks(m_window, kNoRequest, m_stock, false);
    ASSERT_TRUE(WaitFor(m_window));
    EXPECT_EQ(m_window.Last().request, ticks);
    EXPECT_EQ(m_window.Last().code, m_stock.code);
    ExpectWholeDayOfTicks();

    Listener chart;
    ASSERT_TRUE(RequestDynData(chart, kNoRequest, m_stock, false) == kNoRequest || WaitFor(chart));
    EXPECT_GE(Engine().GetVQDynMinuteData(m_stock.position).size(), 25u);

    Listener bars;
    const stock_hq quote = *GetQuoteByCode(m_stock.code, "SZ");
    const Mb1900KDataPacket packet{.quote = &quote};
    const KDataAnswer first = RequestKDataUpdate(bars, kNoRequest, packet, KDataRequestMode::First);
    ASSERT_TRUE(WaitFor(bars));
    EXPECT_GT(Engine().ReadVQKData_Day(m_stock.code, "SZ").size(), 200u);
    EXPECT_TRUE(RequestKDataUpdate(bars, first.request, packet, KDataRequestMode::FollowUp).upToDate);
    EXPECT_FALSE(Engine().ReadBaseData_FPFA(m_stock.code, "SZ").empty());
    EXPECT_FALSE(Engine().ReadBaseData_All(m_stock.code, "SZ").empty());
    EXPECT_NE(Engine().GetBaseData_HZ(m_stock.code, "SZ"), nullptr);

    // Each answer brings one missing day, until none is left.
    Listener days;
    RequestId request = kNoRequest;
    for (int answers = 0; answers < 5 && (days.notices.empty() || !days.Last().complete); ++answers) {
        request = RequestHistoryMinutes(days, request, m_stock, -3);
        ASSERT_TRUE(WaitFor(days));
    }
    EXPECT_EQ(days.Last().text, m_stock.code.str() + "(完毕)");
    EXPECT_GT(ReadOneMinute(m_stock.code, "SZ", 20240611).records.size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Level, EveryLevel, testing::Values(0, 1, 2));

// The code tables' handler runs on the window thread, which hands the saves of the days, the code tables and the
// settings over and goes on while the disk takes them.
TEST_F(LiveFeed, TheCodeTablesHandlerLeavesItsSavesBehind)
{
    Connect(0);
    Feed().Stores().Finish();
    const Path settings = ResolvePath(Engine().Root(), "vqconfig\\VQKrvSet.set").value();
    // The settings' write waits, as one that waits for a busy disk would, for two seconds.
    test::HeldFile held(settings);
    auto letGo = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(2s);
        held.Release();
    });
    Level2CodeTable table = Engine().MakeCodeTable(Market::SZ);
    table.writeMarketFile = true;
    const std::int32_t count = Engine().GetDynDataHead(Market::SZ)->count;
    const auto began = std::chrono::steady_clock::now();
    ApplyMarketCodeTables({{Market::SZ, table}});
    const auto took = std::chrono::steady_clock::now() - began;
    letGo.wait();
    Feed().Stores().Finish();
    WriteBehind::Shared().Flush();
    EXPECT_LT(took, 1s);
    EXPECT_TRUE(FileExists(settings) && !std::filesystem::is_directory(settings));
    EXPECT_EQ(Engine().ReadStoredHead(Market::SZ)->count, count);
}

TEST_F(LiveFeed, Level2GivesTenLevelsQueuesStepsAndOrders)
{
    ASSERT_NO_FATAL_FAILURE(Connect(2));
    for (const TodayRequest& request : {RequestTodaySteps, RequestTodayQueues, RequestTodayOrders}) {
        Listener list;
        request(list, kNoRequest, m_stock, false);
        ASSERT_TRUE(WaitFor(list));
    }
    EXPECT_FALSE(WholeDay(GetTodaySteps, m_stock.position).empty());
    EXPECT_FALSE(WholeDay(GetTodayQueues, m_stock.position).empty());
    EXPECT_FALSE(WholeDay(GetTodayOrders, m_stock.position).empty());
    EXPECT_GT(Record().book.bid.prices[9], 0);
}

TEST_F(LiveFeed, ASecondLoginFetchesNoTablesAndOnlyMissingBars)
{
    Start({.marketOptions = MarketOptions(1, 0)});
    std::vector<std::string> shown;
    const auto watchLogin = [&] {
        shown.clear();
        return WaitUntil([&] { return shown.emplace_back(Site().StatusText()).starts_with("已连接"); }, 60000);
    };
    ASSERT_TRUE(watchLogin());
    EXPECT_THAT(shown, Contains("接收代码表..."));
    EXPECT_EQ(shown.back(), "已连接: 0秒");
    ASSERT_NO_FATAL_FAILURE(PickStock(Market::SH));
    RequestKDataList(m_window, kNoRequest, m_stock, Period::Day);
    ASSERT_TRUE(WaitFor(m_window));
    EXPECT_TRUE(m_window.Got(FEED_NOTICE_PARTIAL));

    m_terminal->Restart();
    ASSERT_TRUE(watchLogin());
    EXPECT_THAT(shown, testing::Not(Contains("接收代码表...")));
    EXPECT_GE(RequestKDataList(m_window, kNoRequest, m_stock, Period::Day), 0);
    ASSERT_TRUE(WaitFor(m_window));
    EXPECT_FALSE(m_window.Got(FEED_NOTICE_PARTIAL));
}

TEST_F(LiveFeed, TheServerSortsAPageAndSendsHeadlines)
{
    ASSERT_NO_FATAL_FAILURE(Connect(1, 0));
    winInformation list;
    const auto shares = Engine().GetStockSystemClassTable(1).front();
    list.classType = {shares.id, SystemClassPosition(shares.number), shares.markets};
    list.visibleLines = 10;
    const RequestId request = RequestPriceTable(m_window, kNoRequest, list, 0);
    EXPECT_FALSE(GetPriceTableRows(list, request));
    ASSERT_TRUE(WaitFor(m_window));
    const auto rows = GetPriceTableRows(list, request);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->front().position, GetPriceTable(list).front().position);

    const Path file = DataPath("news\\lastnews.hti");
    std::vector<std::uint64_t> sizes;
    for (int round = 0; round < 2; ++round) {
        Listener news;
        RequestTitleFile(news, kNoRequest, "..\\news\\lastnews.hti");
        ASSERT_TRUE(WaitUntil([&] { return !news.notices.empty() && news.Last().complete; }));
        sizes.push_back(FileSize(file).value_or(0));
    }
    EXPECT_GT(sizes[0], 108u);
    EXPECT_EQ(sizes[1], sizes[0]);

    // Two requests made before either is answered are both answered with every headline: the file takes them once.
    ASSERT_TRUE(RemoveFile(file));
    Listener first, second;
    RequestTitleFile(first, kNoRequest, "..\\news\\lastnews.hti");
    RequestTitleFile(second, kNoRequest, "..\\news\\lastnews.hti");
    ASSERT_TRUE(WaitUntil([&] {
        return !first.notices.empty() && first.Last().complete && !second.notices.empty() && second.Last().complete;
    }));
    EXPECT_EQ(FileSize(file).value_or(0), sizes[0]);
}

// A new installation names no markets of its own: the practice market offers Hong Kong all the same.
TEST_F(LiveFeed, HongKongComesOverAConnectionOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(Connect(2, 10));
    ASSERT_TRUE(WaitForSteady(1));
    EXPECT_EQ(GetMarketLevelFromList("HK", GetPrivateProfileString_UserDef("Markets")), 2);
    // The brokers' queues are those of the exchange's own shares, which have numbers for codes: the American shares
    // and depositary receipts that the market quotes beside them stand in none, and may be the first to have traded.
    ASSERT_NO_FATAL_FAILURE(
        PickStock(Market::HK, [](const VQStockCode_Packet& code) { return IsDigits(code.code.view()); }));
    EXPECT_GE(RequestTodayTicks(m_window, kNoRequest, m_stock, false), feed::RequestIdsPerConnection);
    ASSERT_TRUE(WaitFor(m_window));
    EXPECT_TRUE(
        WaitUntil([&] { return Record().brokerQueue.bid.count > 0 && !Engine().GetHKBrokerTable().empty(); }, 30000))
        << m_stock.code.view();
}

// A terminal whose servers serve the mainland alone, as a relay may: the Hong Kong shares and their futures, which a
// window of the desk shows all the same, are not live, while the markets that the terminal makes itself are.
TEST_F(LiveFeed, AMarketThatNoServerServesIsNotLive)
{
    ASSERT_NO_FATAL_FAILURE(Connect(1, 10, "SZ1;SH1;"));
    for (const std::string_view market : {"SZ", "SH"})
        EXPECT_EQ(GetQuoteStanding(market), QuoteStanding::Live) << market;
    for (const std::string_view market : {"HK", "HKF"})
        EXPECT_EQ(GetQuoteStanding(market), QuoteStanding::LinkLost) << market;
    EXPECT_EQ(GetQuoteStanding("SL"), QuoteStanding::Live) << "the user's own market";
}

/// A practice server of our own, and the port that it took.
std::pair<Process, int> StartServer(int port, std::string start)
{
    auto server = Process::Start(
        ProgramFolder() / "PracticeServer",
        {.arguments = {"--stocks", "200", "--speed", "10", "--port", std::to_string(port), "--start", start},
         .piped = true});
    const int chosen = ToInt(server->ReadLine(30s).value_or("port 0").substr(5));
    return std::pair(std::move(*server), chosen);
}

TEST_F(LiveFeed, AServerThatIsKilledAndComesBackLeavesNoGap)
{
    const auto startServer = StartServer;
    auto [first, port] = startServer(0, "20240612100000");
    Start({.quoteServer = Format("127.0.0.1:%d", port)});
    ASSERT_TRUE(WaitForSteady());
    ASSERT_NO_FATAL_FAILURE(PickStock(Market::SZ));
    const RequestId request = RequestTodayTicks(m_window, kNoRequest, m_stock, false);
    ASSERT_TRUE(WaitFor(m_window));

    first.Kill();
    ASSERT_TRUE(WaitFor(m_window, FEED_NOTICE_CLOSED));
    EXPECT_FALSE(CanRefresh());
    ASSERT_TRUE(WaitUntil([&] { return std::ranges::count(Notices(), "行情服务器连接失败!") > 0; }));

    auto [second, samePort] = startServer(port, "20240612103000");
    ASSERT_TRUE(WaitForSteady());
    ASSERT_TRUE(WaitUntil([&] { return Record().time >= TimeToSeconds(102500); }));
    RequestTodayTicks(m_window, request, m_stock, false);
    ASSERT_TRUE(WaitFor(m_window));
    ExpectWholeDayOfTicks();
    m_terminal.reset();
    second.Kill();
}

TEST_F(LiveFeed, AlarmsAreSubscribedAgainOnceTheLinkComesBack)
{
    constexpr int kViewId = 7000;
    auto [first, port] = StartServer(0, "20240612100000");
    Start({.quoteServer = Format("127.0.0.1:%d", port)});
    ASSERT_TRUE(WaitForSteady());
    LoadDockView({kViewId, "动态报警", RuntimeClassOf<alarms::CVQViewSysAlarm>(), DockPlace::Tab});
    auto& view = static_cast<alarms::CVQViewSysAlarm&>(*ActiveVQView(kViewId));
    view.TakeContent(alarms::DefaultAlarmContent());
    EXPECT_NE(view.SubscribedMarkets(), 0u);

    // Settings taken while the link is down reach no server; the next link is told them.
    first.Kill();
    ASSERT_TRUE(WaitUntil([] { return Feed().ReadyClients().empty(); }));
    view.TakeContent(alarms::DefaultAlarmContent());
    EXPECT_EQ(view.SubscribedMarkets(), 0u);
    auto [second, samePort] = StartServer(port, "20240612103000");
    ASSERT_TRUE(WaitForSteady());
    EXPECT_TRUE(WaitUntil([&] { return view.SubscribedMarkets() != 0; }));
    m_terminal.reset();
    second.Kill();
}

TEST_F(LiveFeed, AServerThatStallsNeverFreezesAWindow)
{
    auto [server, port] = StartServer(0, "20240612100000");
    Start({.quoteServer = Format("127.0.0.1:%d", port)});
    ASSERT_TRUE(WaitForSteady());
    ASSERT_NO_FATAL_FAILURE(PickStock(Market::SZ));

    // The server stops reading, so that what the terminal asks for piles up, far past what the sockets hold.
    ASSERT_EQ(kill(server.Id(), SIGSTOP), 0);
    winInformation list{.visibleLines = 10};
    const auto shares = Engine().GetStockSystemClassTable(1).front();
    list.classType = {shares.id, SystemClassPosition(shares.number), shares.markets};
    for (const VQStockCode_Packet& code : GetDynCodes(Market::SZ))
        list.feedList.push_back(code.position);
    RequestId request = kNoRequest;
    const std::uint64_t sentBefore = Feed().GetTraffic().sent;
    auto slowest = 0ms;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < 30000; ++n) {
        const auto before = std::chrono::steady_clock::now();
        // A new version of the list goes whole.
        ++list.feedListVersion;
        request = RequestPriceTable(m_window, request, list, -1);
        slowest =
            std::max(slowest, std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before));
        if (n % 1000 == 0)
            Pump();
    }
    EXPECT_GT(Feed().GetTraffic().sent - sentBefore, 16u << 20);
    EXPECT_LT(slowest, 200ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    EXPECT_EQ(Site().GetState(), CVQHqServerEntry::State::Steady);

    // Once it goes on, the link catches up and answers again.
    ASSERT_EQ(kill(server.Id(), SIGCONT), 0);
    const int time = Record().time;
    EXPECT_TRUE(WaitUntil([&] { return Record().time > time; }, 60000));
    RequestTodayTicks(m_window, kNoRequest, m_stock, false);
    EXPECT_TRUE(WaitFor(m_window));
    m_terminal.reset();
    server.Kill();
}

}  // namespace
}  // namespace tt::quotes

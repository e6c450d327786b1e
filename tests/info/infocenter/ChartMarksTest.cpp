// Placing the information marks on the visible bars.

#include "info/infocenter/overlays/ChartInfo.h"

#include "base/Bytes.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "info/infocenter/Settings.h"
#include "quotes/feedwire/api/TitleFile.h"
#include "support/ui/UiTest.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tt::info {
namespace {

std::vector<analysisdata> Bars(std::initializer_list<int> dates)
{
    std::vector<analysisdata> bars;
    for (const int date : dates)
        bars.push_back({.date = date, .high = 10});
    return bars;
}

chartkernel::ExternDrawPane Pane(const std::vector<analysisdata>& bars, int first, int end)
{
    return {.mainPane = true,
            .chart = {0, 0, 400, 200},
            .bars = bars,
            .firstItem = first,
            .endItem = end,
            .xOfItem = [](int item) { return item * 10; },
            .yOfPrice = [](double price) { return static_cast<int>(200 - price * 10); }};
}

TEST(ChartMarks, EachItemGoesToTheFirstVisibleBarOfItsDateOrAfter)
{
    // Friday 5th, Monday 8th, Tuesday 9th; an item of Saturday the 6th belongs to Monday.
    const auto bars = Bars({20240104, 20240105, 20240108, 20240109});
    const std::vector<ChartInfoItem> items = {
        {.date = 20240103}, {.date = 20240105}, {.date = 20240106}, {.date = 20240108}, {.date = 20240120}};
    std::vector<ChartMarkHit> hits;
    PlaceChartMarks(items, Pane(bars, 1, 4), hits);
    // The item of the 3rd belongs to the hidden bar of the 4th; the one after the last bar stands after it.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].first, 1u);
    EXPECT_EQ(hits[0].count, 1u);
    EXPECT_EQ(hits[0].area.CenterPoint().x, 10);
    EXPECT_EQ(hits[1].first, 2u);
    EXPECT_EQ(hits[1].count, 2u);
    EXPECT_EQ(hits[1].area.CenterPoint().x, 20);
    // Marks stand along the bottom of the pane.
    EXPECT_EQ(hits[1].area.bottom, 198);
    EXPECT_EQ(hits[2].first, 4u);
    EXPECT_EQ(hits[2].bar, 4);
    EXPECT_EQ(hits[2].area.CenterPoint().x, 40);
    // Until the last bar is on the screen, nothing stands after it.
    PlaceChartMarks(items, Pane(bars, 1, 3), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits.back().bar, 2);

    PlaceChartMarks(items, Pane(bars, 0, 0), hits);
    EXPECT_TRUE(hits.empty());
    PlaceChartMarks({}, Pane(bars, 0, 4), hits);
    EXPECT_TRUE(hits.empty());
}

/// Minute bars of a day, each ending at its minute: the morning from 9:31 to 11:30, the afternoon from 13:01 to 15:00.
void AddSession(std::vector<analysisdata>& bars, int date)
{
    for (const auto& [from, to] : {std::pair{9 * 60 + 31, 11 * 60 + 30}, std::pair{13 * 60 + 1, 15 * 60}})
        for (int minute = from; minute <= to; ++minute)
            bars.push_back({.date = date, .time = minute * 60, .high = 10});
}

TEST(ChartMarks, IntradayItemsGoToTheFirstBarThatEndsAtOrAfterThem)
{
    // Friday the 5th and Monday the 8th, 240 bars each.
    std::vector<analysisdata> bars;
    AddSession(bars, 20240105);
    AddSession(bars, 20240108);
    const int mondayOpen = 240, mondayAfternoon = 360;
    struct Case {
        int date, time;
        int bar;  ///< -1: not drawn
    };
    const Case cases[] = {
        {20240103, 160000, -1},               // before the session before the chart
        {20240104, 100000, -1},               // in that session
        {20240104, 160000, 0},                // after it closed: Friday's open
        {20240105, 93000, 0},                 // before Friday's open: its first bar
        {20240105, 103015, 59},               // in the session: the bar that ends at 10:31
        {20240105, 160000, mondayOpen},       // after Friday's close: Monday's open
        {20240106, 101000, mondayOpen},       // Saturday's
        {20240108, 120000, mondayAfternoon},  // the midday break: the afternoon's first bar
        {20240108, 130000, mondayAfternoon},
        {20240108, 170000, 479},  // after the last bar: on it
    };
    for (const Case& each : cases) {
        const std::vector<ChartInfoItem> items = {{.date = each.date, .time = each.time}};
        std::vector<ChartMarkHit> hits;
        PlaceIntradayMarks(items, Pane(bars, 0, static_cast<int>(bars.size())), hits);
        SCOPED_TRACE(testing::Message() << each.date << " " << each.time);
        if (each.bar < 0) {
            EXPECT_TRUE(hits.empty());
            continue;
        }
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].bar, each.bar);
        EXPECT_EQ(hits[0].count, 1u);
    }

    // A chart of Monday alone: what Friday published in its session is not Monday's.
    const std::vector<analysisdata> monday(bars.begin() + mondayOpen, bars.end());
    const std::vector<ChartInfoItem> items = {{.date = 20240105, .time = 100000},
                                              {.date = 20240105, .time = 153000},
                                              {.date = 20240107, .time = 90000},
                                              {.date = 20240108, .time = 93500}};
    std::vector<ChartMarkHit> hits;
    PlaceIntradayMarks(items, Pane(monday, 0, static_cast<int>(monday.size())), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].bar, 0);
    EXPECT_EQ(hits[0].first, 1u);
    EXPECT_EQ(hits[0].count, 2u);
    EXPECT_EQ(hits[1].bar, 4);
    // Scrolled on, the bars off the screen keep theirs.
    PlaceIntradayMarks(items, Pane(monday, 2, static_cast<int>(monday.size())), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, 3u);
}

/// The small intraday chart of the days given, with the sessions 9:30 to 11:30 and 13:00 to 15:00; a day's column
/// is 1000 times its position plus the minute.
chartkernel::ExternDrawMinutePane MinutePane(const std::vector<std::int32_t>& dates)
{
    chartkernel::ExternDrawMinutePane pane{.chart = {0, 0, 4000, 200}, .dates = dates};
    pane.sessions = {.count = 2, .opens = {570, 780}, .closes = {690, 900}};
    pane.xOfMinute = [dates](int date, int minute) {
        return static_cast<int>(std::ranges::find(dates, date) - dates.begin()) * 1000 + minute;
    };
    return pane;
}

TEST(ChartMarks, TheChartDrawnByMinutePlacesItemsAtTheirDayAndMinute)
{
    struct Case {
        std::vector<std::int32_t> dates;
        int date, time;
        int x;  ///< -1: not drawn
    };
    const std::vector<std::int32_t> fridayMonday = {20240105, 20240108};
    // Wednesday the 3rd and Tuesday the 9th, with a holiday between them.
    const std::vector<std::int32_t> overHoliday = {20240103, 20240105};
    const Case cases[] = {
        {fridayMonday, 20240104, 100000, -1},   // in the session before the chart
        {fridayMonday, 20240104, 160000, 570},  // after it closed: Friday's open
        {fridayMonday, 20240105, 90000, 570},   // before the open: at it
        {fridayMonday, 20240105, 103015, 630},
        {fridayMonday, 20240105, 120000, 720},   // in the break, where the chart puts it
        {fridayMonday, 20240106, 101000, 1570},  // Saturday's: Monday's open
        {fridayMonday, 20240108, 170000, 1900},  // after the close: at it
        {fridayMonday, 20240109, 100000, -1},    // after the last day shown
        {overHoliday, 20240104, 160000, 1570},   // after the close of a day not shown: the next day's open
        {overHoliday, 20240104, 100000, -1},
    };
    for (const Case& each : cases) {
        const std::vector<ChartInfoItem> items = {{.date = each.date, .time = each.time}};
        std::vector<ChartMarkHit> hits;
        PlaceMinuteMarks(items, MinutePane(each.dates), hits);
        SCOPED_TRACE(testing::Message() << each.date << " " << each.time);
        if (each.x < 0) {
            EXPECT_TRUE(hits.empty());
            continue;
        }
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].area.CenterPoint().x, each.x);
    }

    // Items at one column share a mark; the walk goes on where it left.
    const std::vector<ChartInfoItem> items = {{.date = 20240104, .time = 160000},
                                              {.date = 20240105, .time = 91500},
                                              {.date = 20240105, .time = 100000},
                                              {.date = 20240108, .time = 100000}};
    std::vector<ChartMarkHit> hits;
    PlaceMinuteMarks(items, MinutePane(fridayMonday), hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].count, 2u);
    EXPECT_EQ(hits[1].first, 2u);
    EXPECT_EQ(hits[2].bar, 1);
    PlaceMinuteMarks(items, MinutePane({}), hits);
    EXPECT_TRUE(hits.empty());
}

TEST(ChartMarks, TheCursorOfTheChartDrawnByMinuteListsTheItemsOfItsMinute)
{
    const std::vector<ChartInfoItem> items = {
        {.date = 20240105, .time = 100000},  // 0: Friday in the session
        {.date = 20240106, .time = 100000},  // 1: Saturday
        {.date = 20240108, .time = 91000},   // 2: Monday before the open
        {.date = 20240108, .time = 100100},  // 3
        {.date = 20240108, .time = 120000},  // 4: the midday break
        {.date = 20240108, .time = 153000},  // 5: after the close
    };
    // The pane only sees its dates, which must outlive it.
    const std::vector<std::int32_t> fridayMonday = {20240105, 20240108};
    const auto pane = MinutePane(fridayMonday);
    using Chosen = std::vector<std::size_t>;
    EXPECT_EQ(MinuteCursorItems(items, pane, 20240108, 570), (Chosen{1, 2}));
    EXPECT_EQ(MinuteCursorItems(items, pane, 20240108, 599), (Chosen{3}));
    EXPECT_EQ(MinuteCursorItems(items, pane, 20240108, 780), (Chosen{4}));
    EXPECT_EQ(MinuteCursorItems(items, pane, 20240108, 900), (Chosen{5}));
    EXPECT_EQ(MinuteCursorItems(items, pane, 20240108, 700), Chosen{});
    EXPECT_EQ(MinuteCursorItems(items, pane, 20240105, 601), (Chosen{0}));
}

TEST(ChartMarks, AnIntradayChartReadsItsItemsAgainAfterTenMinutesOnTheSameSecurity)
{
    Clock::Freeze({20240108, 100000});
    const auto switches = [] { return 0u; };
    CVQKChartInfo intraday(true, switches), kLine(false, switches);
    for (CVQKChartInfo* overlay : {&intraday, &kLine})
        overlay->ExternDraw_SetSecurity({.market = "SZ", .code = "000001"});
    Clock::Advance(std::chrono::minutes(10));
    EXPECT_FALSE(intraday.IsStale());
    Clock::Advance(std::chrono::seconds(1));
    EXPECT_TRUE(intraday.IsStale());
    EXPECT_FALSE(kLine.IsStale());
    intraday.ExternDraw_SetSecurity({.market = "SZ", .code = "000001"});
    EXPECT_FALSE(intraday.IsStale());
    Clock::Reset();
}

TEST(ChartMarks, ExRightsItemsTellThePlanAndTheCirculatingSharesBeforeAndAfter)
{
    std::vector<BaseData_FP> events(2);
    events[0] = {.date = 20230601, .circulatingShares = 1000, .ratio = 0.5f, .plan = "10派2.5送3  "};
    events[1] = {.date = 20240601, .circulatingShares = 1500, .ratio = 0, .plan = "股本变动"};
    const auto items = ExRightsItems(events);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "分配方案:10派2.5送3 流通股本:0→1000");
    EXPECT_EQ(items[1].title, "变更内容:股本变动 流通股本:1000→1500");
    EXPECT_EQ(ChartInfoTip(items[0]), "除权日期:20230601\n分配方案:10派2.5送3 流通股本:0→1000");
    EXPECT_EQ(ChartInfoTip({.kind = MarkKind::Diary, .date = 20240105, .title = "中报"}), "日志:20240105\n标题:中报");
}

/// A security's title file of one announcement, in the folder `info_sz`, `link_sh` and so on.
Path SecurityTitleFile(std::string_view folder, std::string_view name, std::string_view title)
{
    const Path path = DataPath(Format("basedata\\info\\%s\\%s", folder, name));
    EXPECT_TRUE(CreateFolder(path.parent_path()));
    std::filesystem::remove(path);
    if (title.empty())
        return path;
    const feed::TitleRecord record{.date = 20240105, .time = 93000, .title = title, .file = "a.txt", .folder = 1};
    const std::vector<feed::TitleDirEntry> folders{{1, "x\\"}};
    ByteWriter out;
    out.Write(feed::TitleFileHead{
        .recordSize = sizeof record, .recordCount = 1, .directoryCount = 1, .directoryCapacity = 1});
    out.WriteArray(folders);
    out.Write(record);
    EXPECT_TRUE(ReplaceFile(path, out.Take()));
    return path;
}

// Whether a thread of this process waits in the opening of a pipe, for a writer.
bool WaitsForAPipe()
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream wchan(task.path() / "wchan");
        if (std::string where; std::getline(wchan, where) && where == "wait_for_partner")
            return true;
    }
    return false;
}

class ChartMarksBehind : public test::UiTest {};

TEST_F(ChartMarksBehind, ASecuritysFilesAreReadAndAskedForBehindTheWindowAndOnlyTheLastSecuritysShown)
{
    using namespace std::chrono_literals;
    SecurityTitleFile("info_sz", "SZ000917.hti", "银行公告");
    SecurityTitleFile("info_sh", "SH600917.hti", "钢铁公告");
    // The bank's links are a pipe: a read of them waits for a writer, as a read waits for a busy disk.
    const Path links = SecurityTitleFile("link_sz", "SZ000917.hlk", "");
    ASSERT_EQ(mkfifo(links.c_str(), 0600), 0);
    std::promise<void> go;
    std::jthread writer([&links, let = go.get_future()] {
        // At the latest after a while, so that a read on the window thread ends too.
        let.wait_for(2s);
        for (int tries = 0; tries < 500; ++tries) {
            if (const int pipe = open(links.c_str(), O_WRONLY | O_NONBLOCK); pipe >= 0)
                return (void)close(pipe);
            std::this_thread::sleep_for(10ms);
        }
    });

    // The request for a file looks it up and reads it where it is made: it waits for the read behind the window.
    std::vector<std::string> requested;
    CVQKChartInfo overlay(
        false, [] { return std::uint32_t{1u << KLineNotices | 1u << KLineOtherInfo}; },
        [&](std::string_view path) { requested.emplace_back(path); });
    int repaints = 0;
    const auto repaint = [&] { ++repaints; };
    const auto asked = std::chrono::steady_clock::now();
    overlay.ExternDraw_SetSecurity({.market = "SZ", .code = "000917", .repaint = repaint});
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window waited for the file";
    EXPECT_TRUE(overlay.Items().empty());
    ASSERT_TRUE(WaitUntil(WaitsForAPipe, 5000));
    // Another security while the bank's read is out: the bank's answer is not shown, nor are its files asked for.
    overlay.ExternDraw_SetSecurity({.market = "SH", .code = "600917", .repaint = repaint});
    EXPECT_THAT(requested, testing::IsEmpty()) << "asked for before the files were read in";
    go.set_value();
    ASSERT_TRUE(WaitUntil([&] { return !overlay.Items().empty(); }, 5000));
    Pump();
    ASSERT_EQ(overlay.Items().size(), 1u);
    EXPECT_EQ(overlay.Items().front().title, "钢铁公告");
    EXPECT_EQ(repaints, 1);
    EXPECT_THAT(requested, testing::ElementsAre("..\\basedata\\info\\info_sh\\SH600917.hti",
                                                "..\\basedata\\info\\link_sh\\SH600917.hlk"));

    // Read again for the same security: its marks stay while its files are read.
    overlay.ExternDraw_SetSecurity({.market = "SH", .code = "600917", .repaint = repaint});
    EXPECT_EQ(overlay.Items().size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return repaints == 2; }, 5000));
    EXPECT_EQ(overlay.Items().size(), 1u);
    writer.join();
    std::filesystem::remove(links);
}

}  // namespace
}  // namespace tt::info

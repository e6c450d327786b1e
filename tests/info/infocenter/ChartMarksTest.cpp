// Placing the information marks on the visible bars.

#include "info/infocenter/overlays/ChartInfo.h"

#include "base/Clock.h"

#include <gmock/gmock.h>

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
    // The item of the 3rd belongs to the hidden bar of the 4th; the one after the last bar has none yet.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].first, 1u);
    EXPECT_EQ(hits[0].count, 1u);
    EXPECT_EQ(hits[0].area.CenterPoint().x, 10);
    EXPECT_EQ(hits[1].first, 2u);
    EXPECT_EQ(hits[1].count, 2u);
    EXPECT_EQ(hits[1].area.CenterPoint().x, 20);
    // Marks stand along the bottom of the pane.
    EXPECT_EQ(hits[1].area.bottom, 198);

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

}  // namespace
}  // namespace tt::info

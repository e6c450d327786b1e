/*
 * Checks the wording of system alarms and the window that lists them. The window takes its alarms
 * from the installed feed, whose serial number tells it whether the array is new, and picks the
 * set to ask for by the quote's market.
 */
#include "charts/analysis/api/DynAlarmList.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

using quotes::VQSystemAlarm_Result;

// The price is in ten-thousandths, so 123450 is shown as 12.345; the time is in seconds of the
// day, 34200 being 9:30:00.
VQSystemAlarm_Result Alarm(int kind, std::int32_t value = 0, std::int32_t flags = 0)
{
    return {
        .kind = kind, .time = 34200, .price = 123450, .value = value, .code = "600000", .market = "SH", .flags = flags};
}

TEST(DynAlarms, NamesEveryKind)
{
    // The value is read by kind: as it stands for 1 and 2, in hundredths of a percent for 3 and 4,
    // so 523 gives 5.23%. Kind 20 has no wording of its own and gives an empty text.
    const std::pair<VQSystemAlarm_Result, std::string_view> cases[] = {
        {Alarm(1, 5000), "大单 5000"},
        {Alarm(2, 1234), "大额 1234万"},
        {Alarm(3, 523), "快速上涨 5.23%"},
        {Alarm(4, 100), "快速下跌 1.00%"},
        {Alarm(5), "涨停"},
        {Alarm(6), "封涨停"},
        {Alarm(7), "打开涨停"},
        {Alarm(8), "跌停"},
        {Alarm(9), "封跌停"},
        {Alarm(10), "打开跌停"},
        {Alarm(11), "创历史新高"},
        {Alarm(12), "创历史新低"},
        {Alarm(13), "创历史天量"},
        {Alarm(14), "异常拉高"},
        {Alarm(15), "异常打压"},
        {Alarm(20), ""},
    };
    for (const auto& [alarm, text] : cases)
        EXPECT_EQ(FormatAlarmKindText(alarm), text) << alarm.kind;
}

using DynAlarmWindow = test::UiTest;

TEST_F(DynAlarmWindow, TakesANewArrayOnlyWhenItsSerialChanges)
{
    test::DetailFeed& feed = test::DetailFeed::Install();
    feed.quote = stock_hq{.code = "600000", .name = "浦发银行"};
    feed.alarms[0] = {Alarm(2, 1234, 0x90), Alarm(3, 523, 0x60), Alarm(20)};
    feed.alarmSerials[0] = 7;
    // Fills the gap for kind 20: the window shows the feed's name where the formatter has none.
    feed.alarmNames[20] = "主力买入";
    DynAlarmColors colors;
    stock_hq quote{.position = 1 << 16};
    auto window = MakeWnd<CVQWndDynAlarmList>();
    window->Create("报警", &Host(), -1, {0, 0, 300, 200});
    window->SetAlarmSet(nullptr, nullptr, nullptr, &colors);
    window->SetStockHQ(&quote);
    window->ShowWindow();
    window->TimerReflash();
    Pump();
    EXPECT_EQ(window->GetRecordCount(), 3);
    EXPECT_EQ(window->GetCursorLine(), 2);
    EXPECT_TRUE(Shows(*window, " 9:30:00"));
    EXPECT_TRUE(Shows(*window, "浦发银行"));
    EXPECT_TRUE(Shows(*window, "主力买入"));
    ASSERT_TRUE(Shows(*window, "大额 1234万"));
    EXPECT_EQ(FindText(*window, "大额 1234万")->color, colors.kinds[2]);
    EXPECT_EQ(FindText(*window, "12.345")->color, colors.prices[DynAlarmColors::Rise]);

    // The same serial keeps the lines and the cursor.
    window->SetCursorLine(0, false);
    window->TimerReflash();
    EXPECT_EQ(window->GetCursorLine(), 0);

    // Hong Kong securities ask for their own set.
    quote.position = 6 << 16;
    window->TimerReflash();
    // The last set asked for counts here, as the earlier refreshes asked too.
    EXPECT_EQ(feed.alarmSetsAsked.back(), 1);
}

}  // namespace
}  // namespace tt::charts

/*
 * Checks the arithmetic behind a chart window on hand-built data: how panes share a rectangle, how
 * periods are named and stepped through, how slots after the last bar get their times, and how
 * averages and earnings are worked out. The slot tests fill a VQPRICE_KCHARTCTRL, let
 * DateFutureSlots write into the spare entries of its bars, and read them back through Bar. Bars
 * are laid out before the time scale is built.
 */
#include "chartkernel/api/Periods.h"
#include "chartkernel/axes/BarLayout.h"
#include "chartkernel/axes/TimeScale.h"
#include "chartkernel/window/ChartReader.h"
#include "chartkernel/window/PaneLayout.h"
#include "chartkernel/window/Summary.h"

#include <gmock/gmock.h>

namespace tt::chartkernel {
namespace {

PaneLayout Layout(int count, bool twoColumns)
{
    return {{0, 0, 801, 1000}, VQPRICE_KCHARTPARAMSET::Defaults().proportions[count], count, 1, twoColumns};
}

TEST(PaneLayout, EveryPaneCountFillsItsColumnsWithoutEmptyPanes)
{
    for (bool twoColumns : {false, true}) {
        for (int count = 3; count <= kMaxPanes; ++count) {
            const PaneLayout layout = Layout(count, twoColumns);
            for (int pane = 0; pane < count; ++pane) {
                const CRect rect = layout.Pane(pane);
                // The first pane of the second column has another left edge than the pane before
                // it, so it must start at 0 again. Within a column each pane begins one pixel
                // below the last one's bottom.
                const bool below = pane > 0 && layout.Pane(pane - 1).left == rect.left;
                EXPECT_GE(rect.Height(), 60) << count << " " << pane;
                EXPECT_EQ(rect.top, below ? layout.Pane(pane - 1).bottom + 1 : 0);
            }
            EXPECT_EQ(layout.Pane(count - 1).bottom, 1000);
        }
    }
    EXPECT_EQ(Layout(8, true).Pane(2).BottomRight(), (CPoint{400, 1000}));
    EXPECT_EQ(Layout(8, true).Pane(3).TopLeft(), (CPoint{401, 0}));
}

TEST(PaneLayout, ADraggedSplitterFollowsTheMouseInEitherColumnButSparesItsNeighbours)
{
    for (const auto& [pane, x] : {std::pair{1, 100}, {3, 600}, {5, 600}}) {
        const PaneLayout before = Layout(8, true);
        const int y = before.Pane(pane).bottom;
        ASSERT_EQ(before.SplitterAt({x, y}), pane);
        const auto draggedTo = [&](int to) {
            auto row = VQPRICE_KCHARTPARAMSET::Defaults().proportions[8];
            // ProportionAt turns a mouse height into the value stored for this pane alone.
            // Building a second layout from the changed row proves the way back to pixels.
            row[pane] = before.ProportionAt(pane, to);
            return PaneLayout({0, 0, 801, 1000}, row, 8, 1, true).Pane(pane).bottom;
        };
        EXPECT_EQ(draggedTo(y + 37), y + 37);
        EXPECT_EQ(draggedTo(5000), before.Pane(pane + 1).bottom - 16);
        // At least 16 pixels stay between neighbouring edges. Pane 3 is the first of the right
        // column, so its limit counts from 0 and not from pane 2, which ends the left one.
        EXPECT_EQ(draggedTo(-50), pane == 3 ? 16 : before.Pane(pane - 1).bottom + 16);
    }
}

TEST(Periods, NamesAndStepping)
{
    EXPECT_EQ(GetPeriodName(Period::NMinutes, 120), "120分钟");
    EXPECT_EQ(GetPeriodName(Period::NMinutes), "X分钟");
    EXPECT_EQ(GetPeriodName(-100), "");
    EXPECT_EQ(StepPeriod(Period::Year, true, 0), Period::NMinutes);
    EXPECT_EQ(StepPeriod(Period::NMonths, true, 0), Period::Tick);
    // The last argument is a bit mask of periods to pass over: without Week, the step back from
    // Month lands on Day. If the mask leaves nothing to step to, the result is nullopt.
    EXPECT_EQ(StepPeriod(Period::Month, false, 1 << Period::Week), Period::Day);
    EXPECT_EQ(StepPeriod(Period::Day, true, 0xFFFF), std::nullopt);
}

TEST(FutureSlots, SkipTheLunchBreakAndTheWeekend)
{
    VQPRICE_KCHARTPARAMSET set{.period = Period::Minute60};
    stock_hq quote;
    quote.sessions = {.count = 2, .starts = {570, 780}, .ends = {690, 900}};
    VQPRICE_KCHARTCTRL ctrl{.paramSet = &set, .quote = &quote};
    // Sessions are in minutes after midnight, bar times in seconds. The traded bar ends Friday
    // morning at 11:30; the three empty entries are room for 14:00, 15:00 and Monday's 10:30.
    ctrl.bars = {{.date = 20240308, .time = 690 * 60}, {}, {}, {}};
    ctrl.count = 1;
    DateFutureSlots(ctrl);
    EXPECT_EQ(ctrl.extraCount, 3);
    EXPECT_EQ(ctrl.Bar(1).time, 840 * 60);
    EXPECT_EQ(std::pair(ctrl.Bar(3).date, ctrl.Bar(3).time), std::pair(20240311, 630 * 60));
    // An index outside the slots yields a bar with date 0.
    EXPECT_EQ(ctrl.Bar(-1).date + ctrl.Bar(4).date, 0);
}

TEST(FutureSlots, TheMinuteMapRunsToTheCloseAndItsHoursAreMarked)
{
    VQPRICE_KCHARTPARAMSET set{.period = Period::MinuteMap};
    VQPRICE_KCHARTSTATUS view;
    stock_hq quote;
    quote.date = 20240308;
    quote.sessions = {.count = 2, .starts = {570, 780}, .ends = {690, 900}};
    VQPRICE_KCHARTCTRL ctrl{.status = &view, .paramSet = &set, .quote = &quote};
    // The morning's first hour has traded.
    ctrl.bars.resize(300);
    ctrl.count = 60;
    for (int item = 0; item < ctrl.count; ++item)
        ctrl.bars[item] = {.date = quote.date, .time = (571 + item) * 60, .close = 10};
    ctrl.intradayItems = 241;
    DateFutureSlots(ctrl);
    // The first minute is stamped 571, its end, so two sessions of 120 minutes make 240 slots.
    // With 60 traded, 180 are added, and filling stops at the close although the array has 300
    // entries.
    EXPECT_EQ(ctrl.extraCount, 180);
    EXPECT_EQ(ctrl.Bar(ctrl.count + ctrl.extraCount - 1).time, 900 * 60);

    LayOutBars(ctrl, 800, false);
    std::vector<std::string> labels;
    for (const auto& label : BuildTimeScale(ctrl, {0, 0, 800, 20}, 7, false).labels)
        labels.push_back(label.text);
    EXPECT_THAT(labels, testing::IsSupersetOf({"10:00", "11:00", "13:00", "14:00", "15:00"}));
}

TEST(DayAverages, TheMinuteMapsAverageIsTheDaysAmountOverItsVolumeInEveryUnit)
{
    struct Case {
        const char* what;
        std::string_view market;
        std::int32_t lotSize;
        bool rawUnits;
        double scale;  ///< a minute's amount per volume times this is its price
    };
    // The same prices in three unit systems must give the same averages. For example, 300 lots at
    // 10 yuan are 300,000 yuan, stored as 30, which is 300 x 10 x 0.01.
    for (const Case& c : {Case{"shares in lots, 10,000 yuan", "SZ", 100, false, 0.01},
                          Case{"Hong Kong: shares, 10,000 dollars", "HK", 500, false, 0.0001},
                          Case{"a raw read: shares and yuan", "SZ", 100, true, 1}}) {
        stock_hq quote;
        quote.market = c.market;
        quote.type = SecurityType::AShare;
        quote.lotSize = c.lotSize;
        const auto minute = [&](int date, double low, double high, double close, double volume, double price) {
            return analysisdata{.date = date,
                                .high = high,
                                .low = low,
                                .close = close,
                                .volume = volume,
                                .amount = volume * price * c.scale};
        };
        std::vector<analysisdata> bars{minute(20240308, 10, 10, 10, 300, 10), minute(20240308, 10, 12, 12, 100, 11.5),
                                       // An amount that does not fit its minute's prices: its close stands in.
                                       minute(20240308, 11, 12, 11, 100, 20),
                                       // The next day starts afresh.
                                       minute(20240311, 9, 9, 9, 50, 9)};
        SetDayAverages(bars, quote, c.rawUnits);
        EXPECT_DOUBLE_EQ(bars[0].average, 10) << c.what;
        EXPECT_DOUBLE_EQ(bars[1].average, (3000 + 1150) / 400.0) << c.what;
        // The third minute claims a price of 20, outside its range of 11 to 12, so 100 x 11 is
        // added instead: 5250 over 500 gives 10.5.
        EXPECT_DOUBLE_EQ(bars[2].average, (3000 + 1150 + 1100) / 500.0) << c.what;
        EXPECT_DOUBLE_EQ(bars[3].average, 9) << c.what;
    }
}

TEST(Summary, EarningsAreAlsoGivenOnThePresentShares)
{
    BaseData_HZ company;
    company.item(Field::ReportDate) = 20240930;
    company.item(Field::TotalShares) = 200;
    company.item(Field::LatestEarnings) = 0.3;
    company.reports[0] = {.shares = 200, .netProfit = 60};
    // Entry 3 belongs to the fourth date passed below, the year's end. Its 50 over 100 shares is
    // 0.500; over the present 200 shares it is 0.250, given in brackets. The latest report already
    // has 200 shares and needs no second figure.
    company.reports[3] = {.shares = 100, .netProfit = 50};
    const auto [assets, lastYear, latest] = Fundamentals(&company, {20240930, 20240630, 20240331, 20231231});
    EXPECT_EQ(lastYear.label + lastYear.value, "23年收益:0.500(0.250)");
    EXPECT_EQ(latest.label + latest.value, "24年3季收益:0.300");
    EXPECT_EQ(Fundamentals(nullptr, {})[1].label, "");
}

}  // namespace
}  // namespace tt::chartkernel

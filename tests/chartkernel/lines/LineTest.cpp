/*
 * Checks the numbers behind a chart's lines: the mapping between values and rows, ranges, grids,
 * hits, and the results of averages, compared instruments, formulas and server indicators. Tests
 * on the fixture change the chart's bars or settings, then call Calculate and read the line's
 * results. Calculate follows the view, but computes the series again only after a cause such as
 * MarkForRecalculation or a matching notice, so several tests turn on the order of change, mark
 * and calculation. FakeService answers formula and server calls through handlers the test inserts.
 * The remaining tests feed small hand-made data straight to helper functions.
 */
#include "BareChart.h"
#include "base/Format.h"
#include "chartkernel/api/ServerIndicators.h"
#include "chartkernel/lines/LineHelpers.h"
#include "chartkernel/lines/SubSeries.h"
#include "formula/api/FormulaStore.h"

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;
using Lines = BareChart;
using testing::ElementsAre;

/// A resource whose commands a test serves.
struct FakeService : CVQResource {
    // Handlers may capture a test's locals by reference, so they are emptied here: none may carry
    // over into a later test that asks for the same name.
    static FakeService& Named(std::string_view name)
    {
        auto& service =
            dynamic_cast<FakeService&>(*RegistVQExtResource({0, std::string(name), "", RuntimeClassOf<FakeService>()}));
        service.handlers.clear();
        return service;
    }
    CommandValue ResourceData(const ResourceCommand& command) override
    {
        return handlers.contains(command.id) ? handlers[command.id](command) : CommandValue(0);
    }
    std::map<std::uint32_t, CommandHandler> handlers;
};

std::vector<analysisdata> Closes(std::initializer_list<double> closes)
{
    std::vector<analysisdata> bars;
    for (const double close : closes)
        bars.push_back({.date = 20200101 + static_cast<int>(bars.size()),
                        .open = close,
                        .high = close,
                        .low = close,
                        .close = close});
    return bars;
}

TEST(Mapping, ValuesGoToRowsAndBack)
{
    struct Case {
        ValueRange range;
        ValueScale::Options options;
        double price;
        int row;
    };
    // Rows run from 0 at the top value to 100 at the bottom. 17.5 in 20 to 10 lies 2.5 of 10 down,
    // row 25; reversed, 12 lies 2 of 10 from the top, row 20. With base 10, 10.5 is +5 %, a
    // quarter of the way from +10 to -10. In the last case 0 to 300 % means prices 10 to 40, and
    // 20 is their middle on a logarithmic scale, whichever way up.
    for (const auto& [range, options, price, row] :
         {Case{{20, 10}, {}, 17.5, 25}, Case{{20, 10}, {.reversed = true}, 12, 20},
          Case{{100, 1}, {.logarithmic = true}, 10, 50}, Case{{10, -10, 10}, {.percent = true}, 10.5, 25},
          Case{{300, 0, 10}, {true, true, true}, 20, 50}}) {
        const ValueScale scale(range, 0, 100, options);
        EXPECT_EQ(scale.Y(price), row);
        EXPECT_NEAR(scale.Value(row), price, 1e-9);
    }
    // In scale units the percentage itself is passed: 5 meets the same row as the price 10.5
    // above.
    EXPECT_EQ(ValueScale({10, -10, 10}, 0, 100, {.percent = true}).Y(5, ValueUnits::Scale), 25);
    EXPECT_EQ(ValueScale({100, 1}, 0, 100, {.logarithmic = true}).Y(0), kOffScaleRow);
    EXPECT_EQ(ValueScale({5, 5}, 0, 100, {}).Y(7), 50);
}

TEST_F(Lines, BarsArePlacedEvenlyOrByTheirWeight)
{
    chart.m_KChartStatus.firstItem = 0;
    data.barGap = 1;
    const auto line = Line(K::KLine);
    const ItemSpan first = line->GetItemSpan(0);
    // A place is 5 + 1 pixels, so centres lie 6 apart, at 4 and 10; the body covers 2 to 7.
    EXPECT_EQ(std::tuple(first.center, first.left, first.right, line->GetXFromItem(1)), std::tuple(4, 2, 7, 10));
    EXPECT_EQ(line->GetItemFromX(-50), 0);
    EXPECT_EQ(line->GetItemFromX(99999), kBars - 1);

    chart.m_KChartParamSet.barSpacing = BarSpacing::ByVolume;
    data.averageWidth = 2;
    // Cumulative volumes 2, 4, 6, 12, 14 give bar 3 a volume of 6 against 2 for the others, so it
    // becomes wider. The trip from item to x and back is then tried before, at, just after and
    // well past it.
    for (int i = 0; i < kBars; ++i)
        data.bars[i].cumulativeVolume = 2 * (i + 1) + (i >= 3 ? 4 : 0);
    EXPECT_FLOAT_EQ(line->GetItemSpan(3).width, 17.5);
    for (const int item : {0, 3, 4, 40})
        EXPECT_EQ(line->GetItemFromX(line->GetXFromItem(item)), item);
}

TEST_F(Lines, TheRangeFollowsTheViewWithoutComputingAgain)
{
    const auto line = Line(K::MA);
    const ValueRange late = Calculate(*line);
    const double average = line->Results().series[0].values[20];
    // Bar 20 is outside the view when its close changes. Scrolling to bar 10 brings it in and
    // moves the range, yet the stored average must stay until the mark has the series computed
    // again. With five bars in the average, 100 more on one close then adds 100 / 5 = 20.
    data.bars[20].close += 100;
    chart.m_KChartStatus.firstItem = 10;
    EXPECT_NE(Calculate(*line).top, late.top);
    EXPECT_EQ(line->Results().series[0].values[20], average);
    line->MarkForRecalculation();
    Calculate(*line);
    EXPECT_NEAR(line->Results().series[0].values[20], average + 20, 1e-6);
    EXPECT_THAT(line->GetItemTexts(-1)[0], "MA(5)");
    EXPECT_EQ(line->GetItemTexts(20)[0], line->FormatValue(average + 20));

    // Once stretched, the range no longer follows the view, so the scroll to bar 100 leaves its
    // top alone.
    line->ScaleValueRange(-20, true);
    const double stretched = line->GetValueRange().top;
    chart.m_KChartStatus.firstItem = 100;
    EXPECT_EQ(Calculate(*line).top, stretched);
}

TEST_F(Lines, FixedRangesStandUprightAndTheGridTakesRoundSteps)
{
    const ValueRange oscillator = Calculate(*Line(K::KD));
    EXPECT_GT(oscillator.top, oscillator.bottom);

    const auto line = Line(K::KLine);
    store.m_fonts.valueAxis.size = 12;
    line->SetDrawRect({0, 0, 320, 200});
    // Assigning the whole base part also resets the scale fields not named here. From 12 down to
    // 10 over 200 rows, a step of 0.5 puts 11.5, 11 and 10.5 on rows 50, 100 and 150; the two ends
    // get no line.
    static_cast<analysis_Scale&>(*line) = {
        .m_cRangeMode = RangeMode::Fixed, .m_cTopMargin = 0, .m_fFixedBottom = 10, .m_fFixedTop = 12};
    Paint(*line);
    std::vector<int> rows;
    for (const GridLine& level : line->Grid().lines)
        rows.push_back(level.y);
    EXPECT_THAT(rows, ElementsAre(50, 100, 150));

    // A short pane whose range holds no multiple of the step that fits two labels still shows one value.
    const auto turnover = Line(K::Turnover);
    turnover->SetDrawRect({0, 0, 320, 44});
    static_cast<analysis_Scale&>(*turnover) = {
        .m_cRangeMode = RangeMode::Fixed, .m_cTopMargin = 0, .m_fFixedBottom = 20.2f, .m_fFixedTop = 21.8f};
    Paint(*turnover);
    ASSERT_FALSE(turnover->Grid().lines.empty());
    EXPECT_NEAR(turnover->Grid().lines.front().value, 21, 1e-9);
}

TEST_F(Lines, APercentScaleTakesTheChosenBase)
{
    const auto line = Line(K::KLine);
    line->m_ScaleSet.m_cCoordMode = CoordMode::Percentage;
    line->m_ScaleSet.m_nBaseDateSet = data.bars[40].date;
    const Extremes view = BarExtremes(data.Bars(), VisibleItems(*line));
    // The base is the price that counts as 0 %, so it must land on the row of scale value 0. Bar
    // 257 is the first in view, and bar 300 - 63 = 237 is the one DaysBack reaches with its
    // setting left as it is.
    for (const auto& [choice, base] : {std::pair(BaseChoice::Date, data.bars[40].close),
                                       {BaseChoice::DaysBack, data.bars[kBars - 63].close},
                                       {BaseChoice::FirstVisible, data.bars[257].close},
                                       {BaseChoice::FirstBar, data.bars[0].close},
                                       {BaseChoice::HighestVisible, view.high},
                                       {BaseChoice::LowestVisible, view.low}}) {
        line->m_ScaleSet.m_cBaseChoice = choice;
        EXPECT_EQ(Calculate(*line).base, base);
        EXPECT_EQ(line->GetYFromValue(base), line->GetYFromValue(0, ValueUnits::Scale));
        EXPECT_TRUE(kPane.PtInRect({1, line->GetYFromValue(view.high)}));
    }

    // A scroll moves the base with the first bar in view.
    line->m_ScaleSet.m_cBaseChoice = BaseChoice::FirstVisible;
    chart.m_KChartStatus.firstItem = 200;
    const ValueRange scrolled = Calculate(*line);
    EXPECT_EQ(std::pair(scrolled.base, scrolled.baseDate), std::pair(data.bars[200].close, data.bars[200].date));
    EXPECT_EQ(line->GetYFromValue(data.bars[200].close), line->GetYFromValue(0, ValueUnits::Scale));
}

TEST_F(Lines, TheMinuteMapIsSymmetricAboutThePreviousClose)
{
    chart.m_KChartParamSet.period = Period::MinuteMap;
    chart.m_KChartStatus.firstItem = 0;
    // With the quote's upper limit at 0, the range for All follows the name: 10 % for A, 5 % for
    // ST. The reference price of 100000 stands for a previous close of 10.
    chart.m_StockHQ[Field::UpperLimit] = 0;
    data.bars = Closes({10.1, 10.26});
    data.count = data.realCount = 2;
    data.days = {{.date = 20200101, .referencePrice = 100000}};
    const auto line = Line(K::MinuteMap);
    line->m_fFixedBottom = 7;
    // Top and bottom lie equally far from 10, so they add up to 20. The largest move is 0.26:
    // Visible takes it as it is, Default widens it to 0.3, and Fixed reads the 7 as percent, 0.7
    // on 10.
    for (const auto& [mode, name, top] : {std::tuple(RangeMode::Default, "A", 10.3),
                                          {RangeMode::Visible, "A", 10.26},
                                          {RangeMode::Fixed, "A", 10.7},
                                          {RangeMode::All, "A", 11},
                                          {RangeMode::All, "ST", 10.5}}) {
        line->m_cRangeMode = mode;
        chart.m_StockHQ.name = name;
        const ValueRange range = Calculate(*line);
        EXPECT_NEAR(range.top, top, 1e-6);
        EXPECT_NEAR(range.bottom, 20 - top, 1e-6);
    }

    // A quiet day in a tall pane: no two levels closer than a cent.
    data.bars = Closes({10.01, 10.02});
    data.decimals = 2;
    line->m_cRangeMode = RangeMode::Visible;
    line->SetDrawRect({0, 0, 320, 500});
    Paint(*line);
    std::vector<std::string> labels;
    for (const GridLine& level : line->Grid().lines)
        labels.push_back(Format("%4.2f", level.value));
    EXPECT_THAT(labels, ElementsAre("10.02", "10.01", "10.00", "9.99", "9.98"));

    // A livelier day: every level at a price, evenly spaced, and as many as fit in the pane.
    data.bars = Closes({10.1, 10.26});
    line->m_cRangeMode = RangeMode::Default;
    for (const int height : {120, 300, 500, 900}) {
        SCOPED_TRACE(height);
        line->SetDrawRect({0, 0, 320, height});
        Paint(*line);
        const std::vector<GridLine>& levels = line->Grid().lines;
        ASSERT_GE(levels.size(), 3u);
        const double step = levels[0].value - levels[1].value;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_NEAR(levels[i].value * 100, std::round(levels[i].value * 100), 1e-6) << levels[i].value;
            EXPECT_NEAR(levels[0].value - levels[i].value, step * i, 1e-9);
        }
        // The range ends at 10.3, so one more level above the first would lie beyond it.
        // Neighbouring levels also stay at least the label's font size plus 4 rows apart.
        EXPECT_GT(levels.front().value + step, 10.3 + 1e-9);
        EXPECT_GE(std::abs(levels[0].y - levels[1].y), store.m_fonts.valueAxis.size + 4);
    }
}

TEST_F(Lines, AComparedInstrumentIsLaidOnTheChartsDates)
{
    // The compared instrument now lacks the day of chart bar 280. That bar falls back to item 279,
    // the one before the gap, while chart bar 281 must find its value by date in item 280, not by
    // its own index.
    market->bars.erase(market->bars.begin() + 280);
    const auto line = Line(K::PriceComparison);
    line->SetLineName("SH000001");
    Calculate(*line);
    EXPECT_EQ(market->lastMarket, "SH");
    EXPECT_EQ(line->FindDateItem(280), 279);
    EXPECT_EQ(line->Results().series[0].values[281], data.bars[281].close);
}

TEST_F(Lines, AComparedInstrumentIsReadOnceUntilItsNoticeOfAChange)
{
    const auto line = Line(K::PriceComparison);
    line->SetLineName("SH000001");
    Calculate(*line);
    const int reads = market->reads;
    // The chart's own ticks calculate it again and again.
    for (int tick = 0; tick < 3; ++tick) {
        line->MarkForRecalculation();
        Calculate(*line);
    }
    EXPECT_EQ(market->reads, reads);

    // The changed bar stays unread until the right notice comes: the same code in another market
    // does not match, and the SH notice makes the next Calculate read once more.
    market->bars.back().close += 1;
    quotes::AnswerNotice notice{.code = "000001", .market = "SZ"};
    line->MatchStock(notice);
    Calculate(*line);
    EXPECT_EQ(market->reads, reads) << "another instrument's notice";
    notice.market = "SH";
    EXPECT_TRUE(line->MatchStock(notice));
    Calculate(*line);
    EXPECT_EQ(market->reads, reads + 1);
    EXPECT_EQ(line->Results().series[0].values[kBars - 1], market->bars.back().close);

    // The bars were read under another ex-rights setting, so here a plain mark is enough to have
    // them read again.
    chart.m_KChartParamSet.exRights = static_cast<std::uint8_t>(ExRightsMode::Forward);
    line->MarkForRecalculation();
    Calculate(*line);
    EXPECT_EQ(market->reads, reads + 2) << "bars of another kind";
}

TEST_F(Lines, AComparedInstrumentsDayThatLiesOnDiskIsReadOnceItIsInAndItsLastReadShownMeanwhile)
{
    // Minute bars are made from the day's trades, and ticks from its ticks.
    for (const int period : {Period::Minute5, Period::Tick}) {
        chart.m_KChartParamSet.period = static_cast<std::int16_t>(period);
        const auto line = Line(K::PriceComparison);
        line->SetLineName("SH000001");
        Calculate(*line);
        const int reads = market->reads;
        const double shown = line->Results().series[0].values[kBars - 1];
        quotes::AnswerNotice notice{.code = "000001", .market = "SH", .period = -1};

        // With the day still on disk, a notice must not start a read; the line keeps the values of
        // its last read, which is why `shown` is taken before the change.
        market->streamsOnDisk = true;
        market->bars.back().close += 1;
        line->MatchStock(notice);
        Calculate(*line);
        EXPECT_EQ(market->reads, reads) << period << ": the day read on the window thread";
        EXPECT_EQ(line->Results().series[0].values[kBars - 1], shown);
        // Nothing of the index under another instrument's name.
        line->SetLineName("SZ000001");
        Calculate(*line);
        EXPECT_EQ(line->Results().outputLineCount, 0);
        line->SetLineName("SH000001");

        // The index's notice once its day is in.
        market->streamsOnDisk = false;
        line->MatchStock(notice);
        Calculate(*line);
        // One more read in all, so the calculation under the SZ name read nothing either.
        EXPECT_EQ(market->reads, reads + 1);
        EXPECT_EQ(line->Results().series[0].values[kBars - 1], market->bars.back().close);
    }
}

TEST_F(Lines, AComparedInstrumentFollowsItsTicksOnlyOnATickChart)
{
    for (const auto& [period, request] : {std::pair(Period::Tick, quotes::DATA_REQ_TODAY_TICKS),
                                          {Period::MinuteMap, quotes::DATA_REQ_DYN_DATA},
                                          {Period::Minute5, quotes::DATA_REQ_DYN_DATA},
                                          {Period::Minute30, quotes::DATA_REQ_DYN_DATA},
                                          {Period::Day, quotes::DATA_REQ_DYN_DATA}}) {
        chart.m_KChartParamSet.period = period;
        const auto line = Line(K::PriceComparison);
        line->SetLineName("SH000001");
        market->todayRequests.clear();
        Calculate(*line);
        EXPECT_THAT(market->todayRequests, ElementsAre(request)) << period;
    }
}

TEST_F(Lines, BarsAndOutputsAreHit)
{
    const auto candles = Line(K::KLine);
    const auto averages = Line(K::MA);
    Calculate(*candles);
    Calculate(*averages);
    const int x = candles->GetXFromItem(270);
    EXPECT_EQ(candles->HitTest({x, candles->GetYFromValue(data.bars[270].high)}).item, 270);
    EXPECT_FALSE(candles->HitTest({x, candles->GetYFromValue(data.bars[270].high) - 4}));
    // Output 0 is hidden, so the hit has to come from the second average, whose index is 1.
    averages->m_cLineShown = {0, 1};
    EXPECT_EQ(averages->HitTest({x, averages->GetYFromValue(averages->Results().series[1].values[270])}).output, 1);
}

// The chart's averages are worked out again from its bars as they are now: after a tick on the last bar, a new bar,
// and the bars read again with the other ex-rights adjustment.
TEST_F(Lines, AveragesFollowTheBarsAsTheyChange)
{
    const auto averages = Line(K::MA);
    const int n = averages->m_Param[0].Int();
    ASSERT_GT(n, 1);
    // Works out the expected average from `data` as it stands at the call, counting back from the
    // current last bar. A change below must therefore be complete, count included, before the
    // lambda runs.
    const auto expectAverageOfTheLastBars = [&] {
        averages->MarkForRecalculation();
        Calculate(*averages);
        const int last = data.count - 1;
        double sum = 0;
        for (int bar = last - n + 1; bar <= last; ++bar)
            sum += data.bars[bar].close;
        EXPECT_NEAR(averages->Results().series[0].values[last], sum / n, 1e-9);
    };
    expectAverageOfTheLastBars();

    data.bars[data.count - 1].close += 1.5;
    expectAverageOfTheLastBars();

    analysisdata next = data.bars[data.count - 1];
    next.date += 1;
    next.close += 2;
    data.bars.insert(data.bars.begin() + data.count, next);
    data.count = data.realCount = kBars + 1;
    expectAverageOfTheLastBars();

    for (analysisdata& bar : data.bars)
        bar.close *= 0.8;
    expectAverageOfTheLastBars();
}

TEST_F(Lines, FormulasRunOrSayWhyNot)
{
    auto& handlers = FakeService::Named(store::kResourceName).handlers;
    const auto line = Line(K::UserFormula);
    Calculate(*line);
    EXPECT_EQ(line->Title(), "未发现该指标!");

    // RunFormula's handler holds this variable by reference, so setting it later changes the
    // answer; a second insert would be ignored, since the map keeps the entry it has for a key.
    store::RunResult result = store::RunResult::Done;
    chart.m_bNoLineParamSave = true;
    handlers.insert(
        store::LoadDefinition.Serve([](const GUID&) { return analysis_LineProperty{.title = "甲", .lineCount = 2}; }));
    handlers.insert(store::RunFormula.Serve([&](const GUID&, originalData&) { return result; }));
    EXPECT_EQ(line->SetFormulaIndicator({1}, 0), 2);
    result = store::RunResult::NoPermission;
    EXPECT_EQ(line->SetFormulaIndicator({1}, 0), 0);
    EXPECT_EQ(line->Title(), "甲 计算失败(没有权限)");

    handlers.insert(store::GetCondition.Serve([](const GUID&) { return store::ConditionInfo{"乙"}; }));
    // Bars -1 and 300 lie just outside 0 to 299 and are dropped, leaving one buy signal at bar 7.
    handlers.insert(store::TestCondition.Serve([](auto&&...) { return store::ConditionResult{{-1, 7, kBars}}; }));
    const auto condition = Line(K::FormulaCondition);
    Calculate(*condition);
    EXPECT_THAT(condition->SignalBars(), ElementsAre(std::pair(7, SignalKind::Buy)));
}

TEST_F(Lines, AServersAnswerIsMatchedByDateAndAskedForAgainWhenScrolledBack)
{
    auto& handlers = FakeService::Named(server::kResourceName).handlers;
    chart.m_bNoLineParamSave = true;
    std::vector<server::Request> requests;
    int released = 0;
    handlers.insert(server::GetDefinition.Serve(
        [](const GUID*, int, analysis_AllProp* answer) { return (answer->definition.lineCount = 1) > 0; }));
    // The request is copied, but its data is shared with the line, so the answer can be filled in
    // later through requests[0]. The first request gets the number 1, the second 2.
    handlers.insert(server::Calculate.Serve([&](int, HWND, const server::Request& request) {
        requests.push_back(request);
        return static_cast<int>(requests.size());
    }));
    handlers.insert(server::Release.Serve([&](int request) { released = request; }));

    auto line = Line(K::Server);
    Calculate(*line);
    ASSERT_EQ(requests.size(), 1u);
    // The value 1 belongs to a date the chart does not have; 42 goes to bar 290 by its date,
    // although it is the second value.
    requests[0].data->dates = {19600101, data.bars[290].date};
    requests[0].data->series[0] = {0, 1, {1, 42}};
    line->MarkForRecalculation();
    Calculate(*line);
    EXPECT_EQ(line->GetItemValue(290), 42);
    EXPECT_EQ(requests.size(), 1u);

    // The view now starts before the data asked for, so a second request goes out, reaching back
    // 30 bars before the first in view.
    chart.m_KChartStatus.firstItem = 100;
    Calculate(*line);
    EXPECT_EQ(requests.back().startDate, data.bars[70].date);
    // Destroying the line releases its current request, number 2; this has to happen before the
    // check.
    line.reset();
    EXPECT_EQ(released, 2);
}

TEST(Figures, AColumnTurnsOnlyAtTheReversal)
{
    // From 11.3 to 12.3 counts 2 boxes, so a box is 0.5. The fall back to 11.3 is short of the
    // reversal and adds nothing to column 0; 10.8 makes it 3 boxes and opens column 1.
    const std::vector<FigureStep> steps = PointAndFigure(Closes({10.3, 11.3, 12.3, 11.3, 10.8}), {3, 50, 2});
    EXPECT_EQ(steps[2].boxes, 2);
    EXPECT_EQ(std::pair(steps[3].boxes, steps[3].column), std::pair(0, 0));
    EXPECT_EQ(std::pair(steps[4].boxes, steps[4].column), std::pair(-3, 1));
}

TEST(Figures, ATowerTurnsBeyondThePreviousBlock)
{
    originalData calc;
    // 11.5 stays inside the block from 11 to 12, so the mark remains 1. The fall from 13 to 9
    // passes 11.5, the close before 13: the mark becomes 0, and Turn holds 11.5 on that bar alone.
    calc.bars = Closes({10, 11, 12, 11.5, 13, 9, 8});
    TowerLine(calc);
    EXPECT_THAT(calc.patternMarks, ElementsAre(1, 1, 1, 1, 1, 0, 0));
    EXPECT_THAT(calc.series[tower::Turn].values, ElementsAre(0, 0, 0, 0, 0, 11.5, 0));
}

TEST(SubSeries, AveragesAllowForAnExRightsDay)
{
    originalData calc;
    calc.bars = Closes({20, 20, 20, 10, 10});
    calc.bars.Change([](auto& bars) { bars[3].previousClose = 10; });
    calc.parameters[0].value.SysTableCellInt(3);
    calc.PrepareLines(1);
    // The plan doubles the shares, so closes before bar 3 count half in averages that reach across
    // it: bar 3 gives (10 + 10 + 10) / 3 = 10, where plain closes would give 16.67. The first two
    // bars have no full window of 3 and stay 0.
    AdjustMovingAverages(calc, std::vector<BaseData_FP>{{.date = calc.bars[3].date, .plan = "10送10"}});
    EXPECT_THAT(calc.series[0].values, ElementsAre(0, 0, 20, 10, 10));
}

TEST(SubSeries, EachHasItsOwnSecurities)
{
    // Volume per trade is 60 / 4 = 15. At 9:54, 24 of the 240 minutes in the two sessions have
    // passed, so the reference volume of 300 lets 30 be expected, and 60 / 30 = 2. For an index, 3
    // advancers and 1 decliner give 3 - 1 = 2 and 3 / 4 = 0.75. A series that does not suit the
    // security type stays 0.
    const analysisdata minute{.date = 1,
                              .time = (9 * 60 + 54) * 60,
                              .volume = 60,
                              .tradeCount = 4,
                              .openInterest = 9,
                              .buyShare = 0.5,
                              .advancers = 3,
                              .decliners = 1,
                              .orderRatio = 20};
    const analysisdata_ex day{.date = 1, .referenceVolume = 300};
    const auto valuesFor = [&](std::uint32_t type) {
        std::array<double, kSubSeriesNames.size()> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            ComputeSubSeries(static_cast<SubSeries>(i), {{&minute, 1}, {&day, 1}, {2, 0, {570, 780}, {690, 900}}, type},
                             {&values[i], 1});
        return values;
    };
    EXPECT_THAT(valuesFor(SecurityType::AShare), ElementsAre(15, 2, 0.5, 20, 0, 0, 0));
    EXPECT_THAT(valuesFor(SecurityType::Index), ElementsAre(15, 2, 0.5, 0, 2, 0.75, 0));
    EXPECT_EQ(valuesFor(SecurityType::IndexFuture)[6], 9);
}

TEST(LineHelpers, ListsAndSoundsKeepToTheirLimits)
{
    // The empty entry is skipped and the list ends after four codes, so 600004 is left out.
    EXPECT_THAT(SplitRelatedCodes("600000:600001::600002:600003:600004"),
                ElementsAre("600000", "600001", "600002", "600003"));
    EXPECT_THAT(SignalSoundPath(5), testing::EndsWith("\\sound\\嘟声1.wav"));
    EXPECT_THAT(SignalSoundPath(-999), testing::EndsWith("KrvStock\\999.wav"));
    EXPECT_THAT(SignalSoundPath(-1000), testing::EndsWith("资源文件\\1000.wav"));
    EXPECT_EQ(SignalSoundPath(0) + SignalSoundPath(23), "");
    EXPECT_THAT((std::array{PriceVolumeWord(-1), PriceVolumeWord(0), PriceVolumeWord(6), PriceVolumeWord(7)}),
                ElementsAre("", "转阳", "再卖", ""));
}

TEST(LineHelpers, FormulaTextsAndIconsArePlacedByTheirAlignmentWithinThePane)
{
    const CRect pane{0, 100, 400, 300};
    const CRect text = CRect::At({50, 40}, {30, 12});
    const CPoint at{60, 150};
    // Icon 1 is 20 pixels wide and high, shape -2 is 8. At x = 60, code 0 centres them (50 and 56)
    // and code 2 ends them there (40 and 52). Codes 3, 4 and 5 take the row from the pane's middle
    // 200, top 100 or bottom 300: the icon's 183 is 200 - 20 plus the offset of 3. Code 7 leaves
    // the text where it is.
    for (const auto& [code, placed, icon, shape] :
         {std::tuple(0, CRect::At({60, 40}, {30, 12}), CPoint{50, 153}, CPoint{56, 153}),
          {2, CRect::At({30, 40}, {30, 12}), {40, 153}, {52, 153}},
          // An icon in the middle of the pane stands on it, as in a pane that starts at the top of its window.
          {3, CRect::At({50, 194}, {30, 12}), {50, 183}, {56, 195}},
          {4, CRect::At({50, 100}, {30, 12}), {50, 103}, {56, 103}},
          {5, CRect::At({50, 276}, {30, 12}), {50, 283}, {56, 295}},
          {7, text, {60, 153}, {60, 153}}}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(PlaceTextRect(code, at.x, text, pane), placed);
        EXPECT_EQ(PlaceIcon(code, 3, 1, at, pane), icon);
        EXPECT_EQ(PlaceIcon(code, 3, -2, at, pane), shape);
    }
}

}  // namespace
}  // namespace tt::chartkernel

/*
 * Checks the formula library's rolling windows, indicators and signals against values worked out
 * beside them. The window tests recompute every result by brute force, while the indicator tests
 * put a few synthetic bars through Job and Computed and compare one output line through
 * ExpectLine. Several tests change the data between two calculations, so the security type, bars
 * or marker flag must be set before the run that is to see them. The signal tests look at what a
 * run, or a direct call of a writer, leaves in the signal list.
 */
#include "Fixtures.h"
#include "formula/api/Signals.h"
#include "formula/series/Windows.h"

#include <climits>
#include <random>

namespace tt::formula {
namespace {

using K = IndicatorKey;
using testing::ElementsAre;

// One row of an indicator table: with these parameters, output line `line` must hold `values` from
// bar `begin` on. For WMA over 2 bars `begin` is 2, although two closes are already there at bar
// 1.
struct Case {
    int key;
    std::vector<int> parameters;
    int line;
    int begin;
    std::vector<double> values;
};

// Keeps kind and bar and drops price and text, so that tests compare the signals in the order they
// were added, however they were placed.
std::vector<std::pair<SignalKind, int>> SignalsOf(const originalData& data)
{
    std::vector<std::pair<SignalKind, int>> signals;
    for (const Signal& signal : data.signals)
        signals.emplace_back(signal.kind, signal.bar);
    return signals;
}

TEST(Windows, AgreeWithComputingEachWindowAnew)
{
    std::mt19937 dice(1);
    Series x(200);
    // With 50 possible prices in 200 draws, windows hold ties for the highest and lowest. The
    // spread stays below 0.5 around 30000, so the variance is tiny beside the squared prices and
    // any lost digits show.
    std::ranges::generate(x, [&] { return 30000 + dice() % 50 / 100.0; });
    for (const int n : {1, 2, 7, 200, 300}) {
        const Series high = Over(Highest, x, n), low = Over(Lowest, x, n), variance = Over(MovingVariance, x, n);
        for (int i = 0; i < 200; ++i) {
            // The last min(i + 1, n) values up to bar i. Before n values exist the window is the
            // part that does, and with n = 300 it never fills.
            const Values window = Values(x).first(i + 1).last(std::min(i + 1, n));
            const double mean = std::reduce(window.begin(), window.end()) / std::ssize(window);
            double squares = 0;
            for (const double value : window)
                squares += (value - mean) * (value - mean);
            // Highest and lowest pick an input value, so they must match exactly. The variance
            // divides by the count, not the count minus one, and gets a tolerance for rounding.
            ASSERT_EQ(high[i], std::ranges::max(window));
            ASSERT_EQ(low[i], std::ranges::min(window));
            ASSERT_NEAR(variance[i], squares / std::ssize(window), 1e-12);
        }
    }
    // Both large values have left the last window. Adding and subtracting them rounds, so a plain
    // running sum could keep a remainder; the exact 0 rules that out.
    EXPECT_EQ(Over(MovingSum, Series{1e9 + 0.1, 0.7, 0, 0}, 2).back(), 0);
}

// A window of zeros after large values sums to exactly 0, and one that still holds a value does not, wherever the runs
// of zeros begin and however long they are.
TEST(Windows, AWindowOfZerosSumsToExactlyZero)
{
    std::mt19937 dice(5);
    Series x;
    while (x.size() < 2000) {
        // Runs of 1 to 6 zeros meet windows of up to 5 bars, so some windows are entirely zero and
        // others straddle an edge. Between the runs come 1 to 4 values near 1e9 with sevenths,
        // which have no exact binary form and make the sums round.
        x.insert(x.end(), 1 + dice() % 6, 0.0);
        for (int k = 0, values = 1 + dice() % 4; k < values; ++k)
            x.push_back(1e9 + dice() % 1000 / 7.0);
    }
    x.insert(x.begin(), 3, 0.0);
    for (const int n : {1, 2, 3, 5}) {
        const Series sums = Over(MovingSum, x, n), averages = Over(MovingAverage, x, n);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const Values window = Values(x).first(i + 1).last(std::min<std::size_t>(i + 1, n));
            const bool zeros = std::ranges::all_of(window, [](double value) { return value == 0; });
            // Compared both ways: a window of zeros gives exactly 0, and a window holding a value
            // must not come out as 0.
            ASSERT_EQ(sums[i] == 0, zeros) << n << " " << i;
            ASSERT_EQ(averages[i] == 0, zeros) << n << " " << i;
        }
    }
}

// Smoothing a stored series takes two bars at a time; it must give the values of the bar-by-bar form that takes
// computed prices, to the last bit, also over the series itself, and stay close to the plain recursion.
TEST(Windows, SmoothingAStoredSeriesGivesTheValuesOfTheGeneralForm)
{
    std::mt19937 dice(3);
    // Odd and even lengths, and none at all, cover both a complete last pair and a single bar left
    // over.
    for (const int count : {0, 1, 3, 4, 7, 8, 9, 10, 11, 1001}) {
        Series x(count);
        std::ranges::generate(x, [&] { return 10 + dice() % 1000 / 100.0; });
        const double factor = 1.0 / 14;
        Series stored(count), general(count);
        // The 10 is the value the recursion starts from, like `plain` below, so stored[0] is x[0]
        // / 14 + 10 * 13 / 14.
        Smooth(x, factor, 10, stored);
        SmoothEach(
            x.size(), [&](std::size_t i) { return x[i]; }, factor, 10, general);
        ASSERT_EQ(stored, general) << count;
        Series inPlace = x;
        Smooth(inPlace, factor, 10, inPlace);
        ASSERT_EQ(inPlace, general) << count;
        double plain = 10;
        // The assignment inside the assertion carries the recursion forward; the macro evaluates
        // its argument once, so `plain` advances once per bar.
        for (int i = 0; i < count; ++i)
            ASSERT_NEAR(stored[i], plain = factor * x[i] + (1 - factor) * plain, 1e-9) << i;
    }
}

// The expected fractions can be traced by hand. EMA over 3 has the factor 1/2: 10, (10 + 12) / 2 =
// 11, (11 + 11) / 2 = 11, (11 + 14) / 2 = 12.5, then 12.75. VMA over 2 weights closes by volume,
// at bar 2 (12 * 200 + 11 * 100) / 300 = 35 / 3.
TEST(Indicators, FollowTheirDefinitions)
{
    // Highs 11 13 12 15 14, lows 8 10 9 12 11, true ranges 3 3 3 4 3, turnovers 10 20 10 30 20 percent.
    const auto bars = BarsOf({10, 12, 11, 14, 13}, {100, 200, 100, 300, 200});
    const Case cases[] = {
        {K::MA, {2}, 0, 1, {11, 11.5, 12.5, 13.5}},
        {K::EMA, {3}, 0, 0, {10, 11, 11, 12.5, 12.75}},
        {K::WMA, {2}, 0, 2, {34. / 3, 13, 40. / 3}},
        {K::VMA, {2}, 0, 2, {35. / 3, 53. / 4, 68. / 5}},
        {K::AveragePrice, {2}, 0, 1, {34. / 3, 35. / 3, 53. / 4}},
        {K::BBI, {3, 4}, 0, 4, {(38. / 3 + 12.5) / 2}},
        {K::PriceChannel, {3, 110, 90}, 1, 3, {1.1 * 37 / 3, 1.1 * 38 / 3}},
        {K::RTS, {}, 0, 1, {12.75, 14.75, 13.75, 16.75}},
        {K::RTS, {}, 3, 1, {58. / 3 - 8}},
        {K::SAR, {100, 200}, 0, 1, {8, 9, 9, 10.2}},
        {K::Zigzag, {20}, 0, 0, {10, 13, 9, 15, 11}},
        {K::MCP, {}, 0, 0, {9.5, 306. / 28}},
        {K::COST, {}, 2, 0, {2. / 3, (8 + 40. / 3) / 28}},
        {K::MACD, {1, 3, 3}, 2, 0, {0, 1, -0.5, 1.25, -0.625}},
        {K::Bollinger, {2, 200}, 1, 2, {12.5, 15.5, 14.5}},
        {K::Bollinger, {2, 200}, 4, 0, {0, 0, 25, 75, 25}},
        {K::FastKD, {2, 2}, 0, 2, {50, 500. / 6, 50}},
        {K::KD, {2, 2, 2}, 1, 2, {57.5, 63.958333, 62.083333}},
        {K::SlowKD, {2, 2, 2}, 1, 2, {57.5, 60.729167, 63.020833}},
        {K::RSI, {2}, 0, 2, {200. / 3, 400 / 4.5, 200 / 3.25}},
        {K::RSIs, {2}, 0, 2, {200. / 3, 75, 75}},
        {K::VRSI, {2}, 0, 2, {50, 87.5, 43.75}},
        {K::DMI, {3}, 2, 3, {100, 1000. / 29}},
        {K::DMI, {3, 3}, 0, 3, {0, (100. / 3) / 3}},
        {K::DMIs, {3}, 2, 3, {100, 30}},
        {K::BIAS, {2}, 0, 2, {-50 / 11.5, 12, -50 / 13.5}},
        {K::TBIAS, {3, 4}, 0, 4, {(38. / 3 - 12.5) * 200 / (38. / 3 + 12.5)}},
        {K::PSY, {3}, 0, 3, {200. / 3, 100. / 3}},
        {K::WilliamsR, {3}, 0, 3, {100. / 6, 200. / 6}},
        {K::ARBR, {3, 3}, 0, 3, {200, 200}},
        {K::ARBR, {3, 3}, 1, 3, {50, 50}},
        {K::Macro, {2, 2}, 0, 1, {50, (50 + 50 * 0.575) / 2}},
        {K::MTM, {2}, 0, 2, {1, 2, 2}},
        {K::MTM, {1, 2}, 1, 3, {1, 1}},
        {K::ROC, {2}, 0, 2, {110, 1400. / 12, 1300. / 11}},
        {K::OSC, {2}, 0, 2, {-0.5, 1.5, -0.5}},
        {K::CR, {2}, 0, 2, {350 / 2.75, 450 / 2.75, 450 / 2.75}},
        {K::AMTM, {2, 2}, 0, 2, {0, 1.5, 2}},
        {K::VMTM, {2, 2}, 0, 2, {0, 4. / 3, 5. / 3}},
        {K::OBV, {}, 0, 1, {300, 200, 500, 300}},
        {K::VA, {}, 0, 0, {100, 500. / 3, 200, 350, 1250. / 3}},
        {K::VR, {2}, 0, 2, {200, 300, 150}},
        {K::Volume, {2}, 1, 2, {150, 200, 250}},
        {K::Markup, {2}, 0, 1, {0, 10, 200. / 12, 200. / 11}},
        {K::Swing, {2}, 0, 1, {500. / 8, 400. / 9, 600. / 9}},
        {K::RVOL, {2}, 0, 2, {2. / 3, 2, 1}},
        {K::Turnover, {2}, 0, 1, {30, 30, 40, 50}},
        {K::EarningsPerShare, {}, 0, 0, {0.25}},
        {K::CCI, {2}, 0, 1, {2 / 0.09, -1 / 0.0225, 100, -1 / 0.03}},
        {K::SD, {2}, 0, 1, {1, 0.5, 1.5, 0.5}},
        {K::VLT, {2}, 0, 2, {0.5, 1.5, 0.5}},
        {K::RVI, {2, 2}, 0, 1, {100, 50, 87.5, 175. / 3}},
        {K::Coppock, {1, 1, 2}, 0, 1, {40. / 3, (40 - 400. / 12) / 3, (1200. / 11 - 200. / 12) / 3}},
        {K::DPO, {1}, 0, 3, {3, 1.5}},
        {K::PPO, {1, 3}, 0, 1, {50, 250. / 11, 275. / 14, 87.5 / 13}},
        {K::VHF, {2}, 0, 2, {1. / 3, 0.75, 0.25}},
        {K::ATR, {2}, 0, 1, {3, 3, 3.5, 3.25}},
        {K::VLTR, {3}, 0, 2, {1, 4 / 3.5, 3 / 3.25}},
        {K::MASS, {2, 2}, 0, 1, {2, 2}},
        {K::ADV, {}, 0, 0, {0, 200. / 3, 100, 200}},
        {K::WAD, {1}, 0, 0, {0, 2, 1, 4, 3}},
        {K::MFI, {2}, 0, 1, {100, 2400. / 35, 4200. / 53, 4200. / 68}},
        {K::EMV, {1}, 0, 1, {400. / 3, -100. / 3, 225}},
        {K::COSC, {1, 3}, 0, 2, {-12.5 / 3, 31.25, -3.125 / 3}},
        {K::CMF, {2}, 0, 1, {1. / 3, 1. / 3}},
        {K::PVO, {1, 3}, 0, 2, {-25, 87.5 / 3, -3.125}},
        {K::PVI, {}, 0, 0, {1, 1.2, 1.2, 1.2 * 14 / 11}},
        {K::PVI, {3}, 1, 3, {1.15}},
        {K::NVI, {}, 0, 0, {1, 1, 11. / 12, 11. / 12, 11. / 12 * 13 / 14}},
    };
    for (const Case& c : cases) {
        originalData data = Job(c.key, bars, c.parameters);
        for (const analysisdata& bar : bars) {
            data.barsGb.push_back(
                {.turnoverBase = static_cast<float>(bar.volume / 10), .circulatingShares = 10, .totalShares = 20});
            // A net profit of 5 over the 20 total shares above is the 0.25 expected of
            // EarningsPerShare.
            data.barsBb.push_back({.netProfit = 5});
        }
        ExpectLine(Computed(data), c.line, c.begin, c.values);
    }
}

TEST(Indicators, VolatilityIsTheAnnualDeviationOfReturns)
{
    // Closes alternate between 100 and 110, so the log returns are plus and minus log(1.1). Ten of
    // them average 0, which leaves log(1.1) itself as the deviation, then scaled to 252 days and
    // to percent.
    std::vector<double> closes;
    for (int i = 0; i < 31; ++i)
        closes.push_back(i % 2 ? 110 : 100);
    ExpectLine(Computed(Job(K::Volatility, BarsOf(closes), {10})), 0, 30, {std::log(1.1) * std::sqrt(252) * 100});
}

TEST(Indicators, BreadthCountsTheMembersOfAnIndexOnly)
{
    std::vector<analysisdata> bars;
    // Advancers, decliners and unchanged add up to 10 on each bar, which keeps the ratios simple:
    // ADL moves by (2 - 6) / 10 = -0.4 at bar 1 and by (5 - 3) / 10 at bar 2, giving -0.2.
    for (const std::uint16_t up : {6, 2, 5})
        bars.push_back({.amount = 100,
                        .advancers = up,
                        .decliners = static_cast<std::uint16_t>(8 - up),
                        .unchanged = 2,
                        .advancersAmount = 60,
                        .declinersAmount = 20});
    const Case cases[] = {
        {K::ADL, {}, 0, 1, {-0.4, -0.2}},
        {K::ADR, {2}, 0, 2, {9. / 11}},
        {K::OBOS, {2}, 0, 1, {0, -10}},
        {K::STIX, {3}, 0, 0, {50, 40, 50}},
        {K::MCO, {1, 3}, 0, 2, {10}},
        {K::MSI, {1, 3}, 0, 2, {-30}},
        {K::ABI, {2}, 0, 1, {40, 30}},
        {K::TRIN, {1}, 0, 0, {1, 9. / 49}},
        {K::AdvanceDeclineCounts, {}, 2, 0, {2, 6, 3}},
    };
    for (const Case& c : cases) {
        originalData data = Job(c.key, bars, c.parameters);
        // The same bars run twice. Before the type becomes Index the line must be zero throughout,
        // so the values checked afterwards come from the change of type alone.
        EXPECT_THAT(Computed(data).series[c.line].values, testing::Each(0));
        data.securityType = SecurityType::Index;
        ExpectLine(Computed(data), c.line, c.begin, c.values);
    }
}

TEST(Indicators, WriteBackTheParametersTheyUsed)
{
    // Key, parameters given, parameters read back after the run. Too small or missing values are
    // replaced, as the 1 and 2 of BBI by 5 and 20, but some zeros stand, as for ATR. MACD's second
    // period, 5, lies below its first, 30, and becomes 60.
    const std::tuple<int, std::vector<int>, std::vector<int>> cases[] = {
        {K::BBI, {1, 10, 0, 2}, {5, 10, 0, 20}},
        {K::SAR, {1, 10}, {3, 30}},
        {K::MACD, {30, 5, 10}, {30, 60, 10}},
        {K::SlowKD, {0, 1, 0}, {9, 3, 3}},
        {K::AMTM, {3, 0}, {10, 5}},
        {K::DMI, {14, 2, 6}, {14, 14, 6, 6}},
        {K::ARBR, {0, 0}, {14, 0}},
        {K::VR, {1000}, {10}},
        {K::ATR, {0}, {0}},
    };
    for (const auto& [key, given, used] : cases) {
        const originalData data = Computed(Job(key, BarsOf({1, 2, 3, 4}), given));
        // Runs over the used values, so the fourth parameter of DMI is checked although three were
        // given.
        for (std::size_t k = 0; k < used.size(); ++k)
            EXPECT_EQ(data.parameters[k].value.Int(), used[k]) << key;
    }
}

TEST(Indicators, StayFiniteOnShortFlatAndEmptyBarsWithAnyParameters)
{
    // Flat bars have no range and no change, and all-zero bars have no price or volume either, so
    // ratios meet zero denominators.
    const analysisdata flat{.open = 7.1, .high = 7.1, .low = 7.1, .close = 7.1};
    for (const analysis_LineProperty& row : SystemIndicators())
        for (const int count : {0, 1, 2, 70})
            for (const analysisdata& bar : {flat, analysisdata{}})
                for (const int parameter : {5, 0, 1, -1, INT_MAX, INT_MIN})
                    for (const int lines : {0, row.lineCount}) {
                        originalData data =
                            Job(row.key, std::vector(count, bar), std::vector(kMaxParameters, parameter));
                        // Breadth indicators give zeros for anything but an index, so without this
                        // type their arithmetic would not be reached.
                        data.securityType =
                            row.category == Category::Breadth ? SecurityType::Index : SecurityType::AShare;
                        // The share counts are there in the runs with parameter 5 and absent in
                        // the others, which covers both ways.
                        data.barsGb.resize(parameter == 5 ? count : 0);
                        data.lineShown.fill(1);
                        // Drops the lines there are before preparing the wanted number, so that
                        // the runs with 0 lines start without prepared lines.
                        data.series = {};
                        data.PrepareLines(lines);
                        calc_analysis_Line_System(data);
                        for (const OutputSeries& line : data.series)
                            ASSERT_TRUE(std::ranges::all_of(line.values, [](double value) {
                                return std::isfinite(value);
                            })) << row.key;
                    }
}

// The RTS level worked out from bar i is stored at bar i + 1. With one bar and no spare capacity
// the line therefore ends at 0; with room for two, 12.75 lands at index 1, one past the last bar.
TEST(Indicators, NextBarLevelsReachPastTheLastBarOnlyWhereThereIsRoom)
{
    originalData data = Job(K::RTS, BarsOf({10}));
    EXPECT_EQ(Computed(data).series[0].end, 0);
    data.barCapacity = 2;
    // Prepared again after the capacity is raised, so that the lines can take the extra position.
    data.PrepareLines(4);
    ExpectLine(Computed(data), 0, 1, {12.75});
    EXPECT_EQ(Computed(data).series[0].end, 1);
}

TEST(Indicators, VolumeRatioProjectsTheOpenSession)
{
    originalData data = Job(K::RVOL, BarsOf({1, 1, 1}), {2});
    // The third bar is today's and half the session has passed, so its volume counts double: with
    // equal volumes the ratio is 1 / 0.5 = 2.
    data.todayDate = 20240103;
    data.sessionElapsed = 0.5;
    ExpectLine(Computed(data), 0, 2, {2});
}

// A calculation run again reads its bars as they are then: after a tick on the last bar, a new bar, and the bars read
// again with the other ex-rights adjustment.
TEST(Indicators, RunAgainReadTheBarsAsTheyAreNow)
{
    originalData data = Job(K::MA, BarsOf({10, 12, 11, 14, 13}), {2});
    ExpectLine(Computed(data), 0, 1, {11, 11.5, 12.5, 13.5});
    calc_analysis_Line_System(data);
    data.bars.Change([](std::vector<analysisdata>& bars) { bars.back().close = 15; });
    calc_analysis_Line_System(data);
    ExpectLine(data, 0, 1, {11, 11.5, 12.5, 14.5});
    data.bars.push_back(BarsOf({17}).front());
    // The appended sixth bar needs lines prepared again before the run; its average is (15 + 17) /
    // 2 = 16. The replacement below also has six bars, so it needs no such step.
    data.PrepareLines(8);
    calc_analysis_Line_System(data);
    ExpectLine(data, 0, 1, {11, 11.5, 12.5, 14.5, 16});
    data.bars = BarsOf({20, 24, 22, 28, 30, 34});
    calc_analysis_Line_System(data);
    ExpectLine(data, 0, 1, {22, 23, 25, 29, 32});
}

TEST(Signals, AveragesSignalTheirCrossingsForChartsOnly)
{
    // The price starts below its first 4-bar average: that is no crossing.
    originalData data = Job(K::MA, BarsOf({20, 18, 16, 14, 12, 20, 22, 24, 10, 8}), {1, 4});
    data.lineShown = {1, 1};
    data.signalValues = {1, 1};
    // At bar 4 the price 12 is below the average 15, and at bar 5 the 20 is above 15.5: a buy. At
    // bar 8 the price falls to 10 under an average of 19: a sell.
    EXPECT_THAT(SignalsOf(Computed(data)), ElementsAre(std::pair(SignalKind::Buy, 5), std::pair(SignalKind::Sell, 8)));
    data.chartMarker = 0;
    EXPECT_TRUE(Computed(data).signals.empty());
}

TEST(Signals, StochasticsSignalTheirCrossingsBeyondTheThresholds)
{
    // K is 25, 20, 83, 91, 9, and D lags behind it.
    originalData data = Job(K::FastKD, BarsOf({20, 15, 8, 11, 19, 0}), {2, 2});
    // The two runs differ in the first value alone. With 85 the upward crossing at bar 3 passes,
    // where K is 83; with 5 the downward one at bar 5 does, where K is 9.
    data.signalValues = {85, 5};
    EXPECT_THAT(SignalsOf(Computed(data)), ElementsAre(std::pair(SignalKind::Buy, 3)));
    data.signalValues = {5, 5};
    EXPECT_THAT(SignalsOf(Computed(data)), ElementsAre(std::pair(SignalKind::Sell, 5)));
}

TEST(Signals, PatternsMarkTheBarThatCompletesThem)
{
    using Bodies = std::vector<std::pair<double, double>>;
    // Bodies are pairs of open and close; the shadows added below reach 0.2 beyond them. The
    // morning star is a fall from 11 to 10, a small body under it and a rise back to 11.
    const std::tuple<int, Bodies, std::string> cases[] = {
        {K::Doji, {{9, 10}, {10, 10}}, ""},
        {K::LongDoji, {{100, 100}, {10, 10}}, ""},
        {K::MorningStar, {{11, 10}, {9.8, 9.9}, {10, 11}}, "早晨之星"},
        {K::EveningStar, {{10, 11}, {11.2, 11.1}, {11, 10}}, "黄昏之星"},
        {K::ThreeWhiteSoldiers, {{8, 9}, {9, 10}, {10, 11}, {11, 12}}, ""},
        {K::ThreeBlackCrows, {{13, 12}, {11, 11}, {11, 10}, {9, 9}}, ""},
    };
    for (const auto& [key, bodies, tip] : cases) {
        std::vector<analysisdata> bars;
        for (const auto& [open, close] : bodies)
            bars.push_back({.open = open,
                            .high = std::max(open, close) + 0.2,
                            .low = std::min(open, close) - 0.2,
                            .close = close});
        const originalData data = Computed(Job(key, bars));
        // One mark per bar, with the last bar alone marked: a pattern must not show on the bars
        // that lead up to it.
        std::vector<std::uint8_t> marks(bars.size());
        marks.back() = 1;
        EXPECT_EQ(data.patternMarks, marks) << key;
        EXPECT_EQ(data.signals.empty() ? "" : data.signals[0].tipText, tip);
    }
}

TEST(Signals, WritersPlaceAndLimitTheirItems)
{
    originalData data = Job(K::MA, BarsOf({10}));
    data.series[1].values[0] = 3;
    set_analysisSignal_Buy(data, 0, 1);
    data.definition = get_KChartLineSysProperty(K::MA);
    set_analysisSignal_Buy(data, 0, 1);
    set_analysisSignal_SaleTip(data, 0, 1);
    set_analysisSignal_Mark(data, 0, PriceField::High, 4);
    using testing::Field;
    EXPECT_THAT(data.signals, ElementsAre(Field(&Signal::price, 3), Field(&Signal::price, 8), Field(&Signal::price, 9),
                                          Field(&Signal::price, 11)));
    // Four signals are already there, so of these twenty icons six are kept and the list stops at
    // ten.
    for (int i = 0; i < 20; ++i)
        set_analysisSignal_Icon(data, 0, 1, 1);
    EXPECT_EQ(data.signals.size(), 10u);

    set_analysisSignal_Fill(data, 1, 0, 1, 2, 0x12345678, 0);
    // Position 200 lies far beyond the only bar and must leave the band as it was. The stored
    // colour keeps the low three bytes, 345678, of the first call, while its top byte changes from
    // 12 to 81.
    set_analysisSignal_Fill(data, 1, 200, 1, 2, 0, 0);
    EXPECT_EQ(data.fillBands[1][0].colorAndStyle, 0x81345678u);
    data.chartMarker = 0;
    EXPECT_EQ(set_analysisSignal_BuyTip(data, 0, 0), -1);
    EXPECT_EQ(set_analysisUserMark(data, 0, 1, 2.5, "x", 3), 1);
}

TEST(Signals, BarsMatchWithinTheirPeriod)
{
    // Packs both positions into one number, ia * 10 + ib, or -1 without a match; this works while
    // the indices stay below 10.
    const auto match = [](std::vector<analysisdata> a, std::vector<analysisdata> b, int period) {
        int ia = 0, ib = 0;
        return MatchAnalysisDataForTime(a, b, ia, ib, period) ? ia * 10 + ib : -1;
    };
    EXPECT_EQ(match({{20240131}}, {{20231229}, {20240102}}, Period::Month), 1);
    // 2024-01-07 is a Sunday and is matched with the Monday after it, not with the Friday before.
    EXPECT_EQ(match({{20240107}}, {{20240105}, {20240108}}, Period::Week), 1);
    // Within a day the bar at 180 pairs with the one at 120, the last not after it, so ia is 1 and
    // ib is 0.
    EXPECT_EQ(match({{20240102, 60}, {20240102, 120}, {20240102, 300}}, {{20240102, 180}}, 0), 10);
    EXPECT_EQ(match({{20240102}}, {{20240103}}, Period::Day), -1);
}

}  // namespace
}  // namespace tt::formula

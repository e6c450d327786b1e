/*
 * Checks the calculations behind the intraday chart without opening a window: minute series, tick
 * series, price and volume scales, axis texts and overlay codes. The minute tests build a map with
 * MapOf, change rows and compare the result with figures worked out by hand. The tick tests add
 * ticks in time order through a shared fixture, where a new tick starts as a copy of the last, so
 * the day's totals grow. Tick calculations write their result into the ticks and keep their
 * progress in a TickSeriesState, so a fresh pass needs a fresh state.
 */
#include "charts/analysis/intraday/IntradaySeries.h"
#include "charts/analysis/intraday/small/MiniChartText.h"
#include "charts/analysis/intraday/small/OverlayCodes.h"

#include <gtest/gtest.h>

namespace tt::charts {
namespace {

/// A map of `days` days of `rows` minutes each, laid out as the quote engine lays them.
VQONEMINUTEMAP_DATA MapOf(int days, int rows)
{
    VQONEMINUTEMAP_DATA map;
    map.earlierDays = days - 1;
    map.rowsPerDay = rows;
    map.previousClose = 10;
    for (int day = 0; day < days; ++day) {
        map.dates[day] = 20240101 + day;
        map.rowCounts[day] = rows;
        map.volumeRatioBases[day] = 1000;
    }
    // Days lie at a fixed stride, so minute k of a day is at day * rows + k. The minute starts
    // again at 570, which is 9:30, on each day.
    map.rows.resize(static_cast<std::size_t>(days) * rows);
    for (std::size_t row = 0; row < map.rows.size(); ++row) {
        map.rows[row].minute = 570 + static_cast<int>(row % rows);
        map.rows[row].price = 10;
    }
    return map;
}

TEST(IntradaySeries, MovingAverageFillsMissingPricesAndRepairsItsLength)
{
    VQONEMINUTEMAP_DATA map = MapOf(1, 7);
    const float prices[] = {1, 2, 3, 0, 5, 6, 7};
    for (int row = 0; row < 7; ++row)
        map.rows[row].price = prices[row];
    std::vector<float> line;
    // Rows before the fifth average what there is so far: the fourth is (1 + 2 + 3 + 10) / 4 = 4.
    // Then the window slides: the last is (3 + 10 + 5 + 6 + 7) / 5 = 6.2.
    CalcMALine(map, 5, line);
    // The missing price counts as the previous close, 10.
    const float expected[] = {1, 1.5f, 2, 4, 4.2f, 5.2f, 6.2f};
    for (int row = 0; row < 7; ++row)
        EXPECT_FLOAT_EQ(line[row], expected[row]) << row;

    // Working out only the last rows again gives what the whole pass gives.
    map.rows[6].price = 9;
    std::vector<float> whole;
    CalcMALine(map, 5, whole);
    // The last argument is the first row to work out again, so the line must still hold the rows
    // before it. The comparison of the two lines is exact.
    CalcMALine(map, 5, line, 6);
    EXPECT_EQ(line, whole);

    for (const int length : {1, 500}) {
        VQPRICE_RCHARTSET set;
        set.movingAverageMinutes = static_cast<std::int16_t>(length);
        EXPECT_EQ(RepairMovingAverage(set), 5);
        EXPECT_EQ(set.movingAverageMinutes, 5);
    }
}

TEST(IntradaySeries, PerDaySeriesRestartEachDayAndSkipDaysWithoutData)
{
    VQONEMINUTEMAP_DATA map = MapOf(3, 3);
    // The empty day keeps its three row places, so the third day still starts at index 6. That day
    // has trades but no usual volume, which is a separate case.
    map.dates[1] = -1;  // a day without data
    map.rowCounts[1] = 0;
    map.volumeRatioBases[2] = 0;
    for (const int day : {0, 2})
        for (int k = 0; k < 3; ++k) {
            VQMINUTEMAP_ITEM& row = map.rows[day * 3 + k];
            // Volumes run up through the day, so a minute's own volume is the difference from the
            // row before: (3000 - 2000) / 5 trades / 100 = 2 lots in the third minute.
            row.volume = 1000.0 * (k + 1);
            row.buyVolume = 400.0 * (k + 1);
            row.trades = k == 1 ? 0 : 5;
        }
    const SeriesContext context{.dayMinutes = 15, .lot = 100};
    IndicatorSeries series;
    CalcZBLine(SubChart::VolumePerTrade, map, context, series);
    // The first minute of a day divides its whole volume; a minute without trades gives 0.
    EXPECT_FLOAT_EQ(series.values[0], 1000 / 5 / 100.0f);
    EXPECT_FLOAT_EQ(series.values[1], 0);
    EXPECT_FLOAT_EQ(series.values[6], 1000 / 5 / 100.0f);
    EXPECT_FLOAT_EQ(series.max, 2);

    CalcZBLine(SubChart::BuyRatio, map, context, series);
    EXPECT_FLOAT_EQ(series.values[7], 0.4f);
    EXPECT_EQ(series.values[3], 0);  // the empty day

    CalcZBLine(SubChart::VolumeRatio, map, context, series);
    // dayMinutes - 12 = 3 minutes of the usual 1000 lots: 10 lots in the first minute is a ratio of 0.03.
    EXPECT_NEAR(series.values[0], 1000.0 / (1 * 1000.0 / 3) / 100, 1e-6);
    for (int k = 6; k < 9; ++k)
        EXPECT_EQ(series.values[k], 0) << "a day without its usual volume";
}

TEST(IntradaySeries, VolumeRatioWithTheAuctionRepeatsUnchangedOpeningMinutes)
{
    VQONEMINUTEMAP_DATA map = MapOf(1, 6);
    map.callAuction = true;
    // Rows 1 and 3 repeat the total before them and so take over its ratio. Row 2 is 800 of the
    // usual 1000, or 0.8, over 2 / 4, which gives 1.6.
    const double volumes[] = {500, 500, 800, 800, 900, 1000};
    for (int k = 0; k < 6; ++k)
        map.rows[k].volume = volumes[k];
    IndicatorSeries series;
    CalcZBLine(SubChart::VolumeRatio, map, {.dayMinutes = 20, .lot = 1}, series);
    EXPECT_EQ(series.values[1], series.values[0]);
    EXPECT_EQ(series.values[3], series.values[2]);
    // The minutes count only where the volume moved: the third row is the second counted.
    EXPECT_NEAR(series.values[2], (800.0 / 1000) / (2.0 / 4), 1e-6);
}

TEST(IntradaySeries, OpenInterestAdvanceDeclineAndRiseRatio)
{
    VQONEMINUTEMAP_DATA map = MapOf(1, 4);
    // The trades field carries the open interest here. A 0 in the first row is filled from the
    // reference of 100, while a later 0 stays.
    const int interest[] = {0, 120, 0, 130};
    for (int k = 0; k < 4; ++k)
        map.rows[k].trades = interest[k];
    IndicatorSeries series;
    CalcZBLine(SubChart::InterestOrBreadth, map, {.lot = 1, .isFutureLike = true, .referenceOpenInterest = 100},
               series);
    EXPECT_EQ(series.values, (std::vector<float>{100, 120, 0, 130}));
    EXPECT_EQ(series.min, 0);
    EXPECT_EQ(series.max, 130);

    for (int k = 0; k < 4; ++k) {
        map.rows[k].advancers = static_cast<std::int16_t>(k == 3 ? 0 : 10);
        map.rows[k].decliners = static_cast<std::int16_t>(k == 3 ? 0 : 4);
    }
    CalcZBLine(SubChart::InterestOrBreadth, map, {.lot = 1, .isIndex = true}, series);
    // The line sums advancers minus decliners from the second row on: 0, then 10 - 4 = 6, then 12,
    // and the last row adds nothing.
    EXPECT_EQ(series.values, (std::vector<float>{0, 6, 12, 12}));
    CalcZBLine(SubChart::RiseRatio, map, {.lot = 1, .isIndex = true}, series);
    EXPECT_FLOAT_EQ(series.values[0], 10 / 14.0f);
    EXPECT_EQ(series.values[3], 0) << "no issues moved";
}

struct TickFixture : ::testing::Test {
    TickFixture()
    {
        quote.type = SecurityType::AShare;
        quote.decimals = 2;
        quote.lotSize = 100;
        quote[Field::VolumeRatioBase] = 2400;
        sessions.count = 2;
        sessions.starts = {570, 780};
        sessions.ends = {690, 900};
    }

    // Appends a tick that carries on the totals of the last one. The price is in ten-thousandths,
    // so 100000 is 10.00, and the side bits share a word with the seconds after midnight.
    void Add(int seconds, std::int32_t price, int volume, std::uint32_t side = 0)
    {
        VQTickData_Packet tick = ticks.empty() ? VQTickData_Packet{} : ticks.back();
        tick.timeWord = static_cast<std::uint32_t>(seconds) | side;
        tick.price = price;
        tick.lastVolume = volume;
        tick.volume += volume;
        tick.amount += price / 10000.0 * volume;
        tick.trades += 1;
        ticks.push_back(tick);
    }

    stock_hq quote;
    exchange_time sessions;
    std::vector<VQTickData_Packet> ticks;
};

TEST_F(TickFixture, TickSeriesGoOnFromTheTicksAlreadyWorkedOut)
{
    Add(570 * 60, 100000, 300);  // the session's first second
    Add(570 * 60 + 30, 100100, 3);
    Add(570 * 60 + 60, 100200, 100, TimeWord::Buy);
    TickSeriesState state;
    CalcTickZBData(SubChart::VolumeRatio, ticks, quote, sessions, 252, state);
    EXPECT_EQ(ticks[0].working, 0) << "no trading time has passed";
    EXPECT_GT(ticks[1].working, 0);

    TickSeriesState buying;
    // The first call sees two of the three ticks, and the next goes on from the sums in the state:
    // 151 + 100 over 303 + 100. Halving is in whole shares, so 3 gives 1.
    CalcTickZBData(SubChart::BuyRatio, std::span(ticks).first(2), quote, sessions, 252, buying);
    // The opening tick and the neutral 3 shares count half: 150 + 1.
    EXPECT_FLOAT_EQ(ticks[1].working, 151 / 303.0f);
    CalcTickZBData(SubChart::BuyRatio, ticks, quote, sessions, 252, buying);
    EXPECT_EQ(buying.done, 3u);
    EXPECT_FLOAT_EQ(ticks[2].working, 251 / 403.0f);

    // Ticks put before those worked out start the series again.
    ticks.insert(ticks.begin(), ticks[0]);
    // The new tick is earlier and traded nothing, so the old first tick, now at index 1, must be
    // back at 150 of 300 instead of adding to the old sums.
    ticks[0].timeWord -= 10;
    ticks[0].lastVolume = 0;
    CalcTickZBData(SubChart::BuyRatio, ticks, quote, sessions, 252, buying);
    EXPECT_FLOAT_EQ(ticks[1].working, 150 / 300.0f);
}

TEST_F(TickFixture, TickLotsOrderRatioOpenInterestAndRiseRatioByKindOfSecurity)
{
    Add(570 * 60 + 10, 100000, 400);
    Add(570 * 60 + 20, 100100, 200);
    Add(570 * 60 + 30, 100000, 300);
    const int interest[] = {50, 70, 40};
    const int advancing[] = {5, 8, 2};
    for (std::size_t at = 0; at < ticks.size(); ++at) {
        ticks[at].book.ask.volumes = {100, 100};
        ticks[at].book.bid.volumes = {at == 2 ? 0 : 300, 100};
        ticks[at].book.openInterest = interest[at];
        ticks[at].breadth.advancers = advancing[at];
    }
    const auto valuesOf = [&](SubChart kind, std::uint8_t type) {
        quote.type = type;
        // A -1 that is still there after the pass shows that the calculation left the tick alone,
        // which differs from writing a 0.
        for (VQTickData_Packet& tick : ticks)
            tick.working = -1;
        TickSeriesState state;
        CalcTickZBData(kind, ticks, quote, sessions, 252, state);
        std::vector<float> values;
        for (const VQTickData_Packet& tick : ticks)
            values.push_back(tick.working);
        return std::pair(values, state);
    };
    // Lots per trade: the day's volume so far over its trades so far, in lots of 100.
    EXPECT_EQ(valuesOf(SubChart::VolumePerTrade, SecurityType::AShare).first, (std::vector<float>{4, 3, 3}));
    // The bid's share of the first five levels of both sides; none for an index.
    EXPECT_EQ(valuesOf(SubChart::OrderRatio, SecurityType::AShare).first,
              (std::vector<float>{400 / 600.0f, 400 / 600.0f, 100 / 300.0f}));
    EXPECT_EQ(valuesOf(SubChart::OrderRatio, SecurityType::Index).first, (std::vector<float>{0, 0, 0}));

    // Open interest of futures only, with its range from the first tick on.
    const auto [interests, range] = valuesOf(SubChart::InterestOrBreadth, SecurityType::IndexFuture);
    EXPECT_EQ(interests, (std::vector<float>{50, 70, 40}));
    EXPECT_EQ(range.max, 70);
    EXPECT_EQ(range.min, 40);
    EXPECT_EQ(valuesOf(SubChart::InterestOrBreadth, SecurityType::AShare).first, (std::vector<float>{-1, -1, -1}));

    // The advancing issues of each tick over all the index's issues now.
    quote[Field::Advancers] = 6;
    quote[Field::Decliners] = 3;
    quote[Field::Unchanged] = 1;
    EXPECT_EQ(valuesOf(SubChart::RiseRatio, SecurityType::Index).first, (std::vector<float>{0.5f, 0.8f, 0.2f}));
    EXPECT_EQ(valuesOf(SubChart::RiseRatio, SecurityType::AShare).first, (std::vector<float>{-1, -1, -1}));
}

TEST_F(TickFixture, ElapsedTradingTimeSkipsTheBreak)
{
    // The same two variables go through the three calls, and the times only rise. Minute 790 is
    // 13:10: the morning's 120 minutes plus 10, with the break of 90 left out.
    int session = 0, passed = 0;
    EXPECT_EQ(ElapsedTradingSeconds(sessions, 500 * 60, session, passed), 30) << "before the open";
    EXPECT_EQ(ElapsedTradingSeconds(sessions, 600 * 60, session, passed), 30 * 60);
    EXPECT_EQ(ElapsedTradingSeconds(sessions, 790 * 60, session, passed), 120 * 60 + 10 * 60);
}

TEST_F(TickFixture, TickScaleAroundTheCloseOrTheTicksInView)
{
    const SecurityUnits units{.decimals = 2, .step = 100, .lot = 100};
    // Without ticks: one yuan either side of the previous close.
    TickScale scale = CalcTickMaxMin({}, {0, 120}, units, 12.34, SubChart::Volume, false, 1);
    EXPECT_EQ(scale.high, 1334);
    EXPECT_EQ(scale.low, 1134);
    EXPECT_EQ(scale.volume, 1000u);

    for (int at = 0; at < 5; ++at)
        Add(34200 + at, 123400, 50);  // under one lot each
    // Flat prices still get a band of 5 units either side. 50 shares are 0 whole lots of 100, so
    // the volume scale falls back to 1000.
    scale = CalcTickMaxMin(ticks, {0, 120}, units, 12.34, SubChart::Volume, false, 4);
    EXPECT_EQ(scale.high, 1234 + 5);
    EXPECT_EQ(scale.low, 1234 - 5);
    EXPECT_EQ(scale.step, 2);
    EXPECT_EQ(scale.volume, 1000u) << "no division by a volume of 0 lots";
    // More rows than steps widen the band by half the difference on each side.
    scale = CalcTickMaxMin(ticks, {0, 120}, units, 12.34, SubChart::Volume, false, 20);
    EXPECT_EQ(scale.high - scale.low, 20);
}

TEST(IntradaySeries, PriceBandByKindOfScale)
{
    BandInputs inputs{.hasData = true, .units = {.type = SecurityType::AShare}};
    // The band is symmetric about the previous close and follows the larger move, here 0.2 up
    // against 0.05 down. The automatic scale leaves some room beyond it.
    PriceBand band = CalcPriceBand(10, 10.2, 9.95, inputs);
    EXPECT_NEAR(band.top, 10.25, 1e-9);
    EXPECT_NEAR(band.bottom, 9.75, 1e-9);

    inputs.scale = VQPRICE_RCHARTSET::Limits;
    for (const auto& [name, rate] : {std::pair{"ST某某", 0.05}, {"PT某某", 0.3}, {"某某", 0.1}}) {
        inputs.name = name;
        band = CalcPriceBand(10, 10.2, 9.95, inputs);
        EXPECT_NEAR(band.top, 10 * (1 + rate), 1e-9) << name;
    }
    // Prices past the limits give the automatic band.
    inputs.name = "ST某某";
    // The ST limit ends at 10.5, which a high of 10.9 passes.
    band = CalcPriceBand(10, 10.9, 9.95, inputs);
    EXPECT_NEAR(band.top, 11, 1e-9);

    inputs.scale = VQPRICE_RCHARTSET::HighLow;
    band = CalcPriceBand(10, 10.2, 9.95, inputs);
    EXPECT_NEAR(band.top, 10.2, 1e-9);
    EXPECT_NEAR(band.bottom, 9.8, 1e-9);

    inputs.scale = VQPRICE_RCHARTSET::Custom;
    inputs.customPercent = 3;
    band = CalcPriceBand(10, 10.2, 9.95, inputs);
    EXPECT_NEAR(band.top, 10.3, 1e-9);
}

TEST(IntradaySeries, BandRowsSpanAtLeastOnePriceUnit)
{
    PriceBand band{10, 10.01, 9.99};
    // Half the band over 4 rows is 0.0025 a row, less than the smallest step of two decimals. The
    // step is raised to 0.01, and the top moves out to 10 + 4 * 0.01.
    EXPECT_NEAR(FitBandToRows(band, 4, 2), 0.01, 1e-9);
    EXPECT_NEAR(band.top, 10.04, 1e-9);
    // A pane too short for a row still gives a step.
    EXPECT_GT(FitBandToRows(band, 0, 2), 0);
}

TEST(IntradaySeries, AxisTexts)
{
    EXPECT_EQ(PercentText(0, 10), "-100.0%") << "cut to six characters";
    EXPECT_EQ(PercentText(10.25, 10), "+2.50%");
    EXPECT_EQ(PercentText(1, 0), "+0.00%");
    EXPECT_EQ(MiniPriceText(12.345, 2), "12.35");
    EXPECT_EQ(MiniPriceText(12.3, 9), "12.30") << "an unknown kind of decimals shows two";
    EXPECT_EQ(VolumeText(25000, true), "25K");
    EXPECT_EQ(VolumeText(25000, false), "25000");
    // Times past midnight wrap: 1440 + 75 minutes is 1:15, with a space that keeps the hours two
    // characters wide.
    EXPECT_EQ(MinuteText(1440 + 75), " 1:15");
    EXPECT_EQ(SecondText(86400 + 3661), " 1:01:01");
}

TEST(IntradaySeries, OverlayCodesByKindWithinTheirLimits)
{
    BaseData_HZ finance;
    finance.derivedCodes = " SZ150001:SZ150002:SZ150003:SZ150004:SZ150005 ";
    finance.underlying = "SH000300";
    finance.relatedCodes = "SH600000:X:SHTOOLONGCODE1";
    // The second flag stands for the underlying, as the later call shows. The first two characters
    // of a code are its market. X is too short and SHTOOLONGCODE1 too long, and the fifth
    // derivative is past the limit of four.
    auto codes = ParseOverlayCodes(finance, true, true, true);
    ASSERT_EQ(codes.size(), 6u) << "four derivatives, the underlying, one related; the others are no codes";
    EXPECT_EQ(codes[0].security.market.view(), "SZ");
    EXPECT_EQ(codes[0].security.code.view(), "150001");
    EXPECT_EQ(codes[4].kind, OverlayKind::Underlying);
    EXPECT_EQ(codes[5].security.code.view(), "600000");

    codes = ParseOverlayCodes(finance, false, true, false);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].security.code.view(), "000300");
}

}  // namespace
}  // namespace tt::charts

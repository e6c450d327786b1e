// The cost distribution and the shares of money by order size.

#include "info/infocenter/pricevolume/CostDistribution.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Bitmap.h"
#include "frameworkapi/ui/DC.h"
#include "info/infocenter/pricevolume/FundShares.h"
#include "info/infocenter/pricevolume/PriceVolumePanel.h"

#include <gmock/gmock.h>

#include <numeric>

namespace tt::info {
namespace {

struct Bars {
    std::vector<analysisdata> bars;
    std::vector<analysisdata_gb> capital;

    /// A day between `low` and `high` turning `turnover` percent over; without shares when `turnover` is negative.
    Bars& Day(double low, double high, float turnover)
    {
        bars.push_back({.date = 20240101 + static_cast<int>(bars.size()), .high = high, .low = low, .close = high});
        capital.push_back(turnover < 0 ? analysisdata_gb{}
                                       : analysisdata_gb{.turnoverBase = turnover, .circulatingShares = 1e8});
        return *this;
    }

    CostInput Input(int cursor, double price) const
    {
        return {
            .bars = bars, .capital = capital, .end = static_cast<int>(bars.size()), .cursor = cursor, .price = price};
    }
};

PriceAxis Axis(const Bars& bars, bool reversed = false)
{
    PriceAxis axis{.top = 0, .bottom = 200, .reversed = reversed};
    axis.UpdatePriceRange(bars.bars, 0, static_cast<int>(bars.bars.size()));
    return axis;
}

double Sum(const std::vector<float>& rows)
{
    return std::accumulate(rows.begin(), rows.end(), 0.0);
}

TEST(CostDistribution, LaterTurnoverWearsEarlierChipsAwayAndTheStatisticsFollow)
{
    Bars bars;
    bars.Day(10, 11, 50).Day(12, 13, 50);
    CostDistribution chips;
    ComputeCostDistribution(bars.Input(1, 12.5), Axis(bars), chips);
    // The second day's half of the chips, and half of the first day's half.
    EXPECT_NEAR(Sum(chips.cursor), 75, 0.01);
    EXPECT_NEAR(chips.averageCost, (0.5 * 12.5 + 10.5 * 0.25) / 0.75, 1e-9);
    EXPECT_NEAR(chips.dayTurnover, 50, 1e-9);
    // The first day's chips lie below the price: they are in profit.
    ASSERT_TRUE(chips.profitShare);
    EXPECT_GT(*chips.profitShare, 0.3);
    EXPECT_LT(*chips.profitShare, 0.7);
    EXPECT_GT(chips.concentration, 0);

    // With the cursor on the first day, only its chips as they were then.
    ComputeCostDistribution(bars.Input(0, 10.5), Axis(bars), chips);
    EXPECT_NEAR(Sum(chips.cursor), 50, 0.01);
    EXPECT_NEAR(chips.averageCost, 10.5, 1e-9);
}

TEST(CostDistribution, AReversedAxisAndARangeOfOnePriceStillGiveChips)
{
    Bars bars;
    bars.Day(10, 11, 20).Day(10.5, 12, 20);
    CostDistribution upright, reversed;
    ComputeCostDistribution(bars.Input(1, 11), Axis(bars), upright);
    ComputeCostDistribution(bars.Input(1, 11), Axis(bars, true), reversed);
    EXPECT_NEAR(Sum(reversed.cursor), Sum(upright.cursor), 0.01);
    EXPECT_NEAR(reversed.averageCost, upright.averageCost, 1e-9);
    ASSERT_TRUE(reversed.profitShare && upright.profitShare);
    EXPECT_NEAR(*reversed.profitShare, *upright.profitShare, 0.05);

    // Every visible bar at one price: the axis is widened rather than divided by nothing.
    Bars flat;
    flat.Day(10, 10, 30).Day(10, 10, 30);
    const PriceAxis axis = Axis(flat);
    EXPECT_GT(axis.high, axis.low);
    CostDistribution chips;
    ComputeCostDistribution(flat.Input(1, 10), axis, chips);
    EXPECT_FALSE(chips.Empty());
    EXPECT_GE(axis.PriceToY(10), 0);
    EXPECT_LE(axis.PriceToY(10), 200);
}

TEST(CostDistribution, BarsWithoutSharesAddNoChipsAndTheCursorIsClampedToTheBars)
{
    Bars bars;
    bars.Day(10, 11, 40).Day(20, 21, -1);
    CostDistribution chips;
    ComputeCostDistribution(bars.Input(5, 15), Axis(bars), chips);
    // The day without shares wears almost nothing away and adds nothing.
    EXPECT_NEAR(Sum(chips.cursor), 40 * 0.99999, 0.01);
    EXPECT_EQ(chips.dayTurnover, 0) << "no bar carries the cursor's index";
    ComputeCostDistribution(Bars{}.Input(0, 10), PriceAxis{.bottom = 200}, chips);
    EXPECT_TRUE(chips.Empty());
}

TEST(CostDistribution, ARegionCountsOnlyItsOwnBars)
{
    Bars bars;
    bars.Day(10, 11, 30).Day(20, 21, 30).Day(15, 16, 30);
    CostInput input = bars.Input(2, 16);
    input.region = std::pair{1, 1};
    CostDistribution chips;
    ComputeCostDistribution(input, Axis(bars), chips);
    EXPECT_GT(chips.regionChips, 0);
    EXPECT_NEAR(chips.regionAverage, 20.5, 0.3);
    // A region that begins after the bars is set but holds none.
    input.region = std::pair{7, -1};
    ComputeCostDistribution(input, Axis(bars), chips);
    EXPECT_EQ(chips.regionChips, 0);
    // A region up to the last bar of a chart that shows room beyond the bars: nothing after the last bar wears it.
    input.end = 8;
    input.region = std::pair{1, 2};
    ComputeCostDistribution(input, Axis(bars), chips);
    EXPECT_GT(chips.regionChips, 0);
}

TEST(PriceVolumePanel, IsOfferedUnlessTheUsersSettingKeepsItOut)
{
    SetSettingsValueBehind("UserDef", "MINEPRCVOL", "1");
    EXPECT_FALSE(OffersPriceVolumePanel());
    SetSettingsValueBehind("UserDef", "MINEPRCVOL", "0");
    EXPECT_TRUE(OffersPriceVolumePanel());
}

TEST(FundShareBlock, TheDayAndItsSpanShareOutTheMoneyBySize)
{
    using formula::server::DayMoneyFlow;
    std::vector<DayMoneyFlow> days;
    for (int day = 0; day < 40; ++day)
        days.push_back({20240101 + day, {{10, 20, 30, 40}, {40, 30, 20, 10}}});
    days.back().flow = {{0, 0, 50, 50}, {25, 25, 0, 0}};
    FundShareBlock shares;
    UpdateFundShares(days, days.back().date, shares);
    EXPECT_FLOAT_EQ(shares.day.total, 150);
    EXPECT_FLOAT_EQ(shares.day.bought[2], 50.0f / 150);
    EXPECT_FLOAT_EQ(shares.day.sold[0], 25.0f / 150);
    EXPECT_FLOAT_EQ(shares.day.net, 150);
    EXPECT_FLOAT_EQ(shares.day.inflow[3], 50.0f / 150);
    EXPECT_FLOAT_EQ(shares.day.inflow[0], 0) << "a size that sold more has no inflow";
    EXPECT_FLOAT_EQ(shares.day.outflow[0], 25.0f / 150);
    // The span is the day and the 30 before it.
    EXPECT_FLOAT_EQ(shares.span.total, 30 * 200 + 150);

    // No record of the day: its shares go, the span's stay.
    UpdateFundShares(days, 20991231, shares);
    EXPECT_FLOAT_EQ(shares.day.total, 0);
    EXPECT_FLOAT_EQ(shares.span.total, 30 * 200 + 150);
    // Nothing sold: nothing is worked out.
    FundShareGroup group;
    EXPECT_FALSE(ComputeDayShares({{1, 1, 1, 1}, {}}, group));
}

TEST(FundBars, ACrystalIsLitOnItsOwnSideAndANarrowOneIsOnlyFilled)
{
    const CBitmap picture(CSize{40, 40});
    CDC dc(picture);
    const auto brightness = [&](CPoint point) {
        const COLORREF color = dc.GetPixel(point);
        return (color & 0xFF) + (color >> 8 & 0xFF) + (color >> 16 & 0xFF);
    };
    DrawFundBar(dc, {0, 0, 20, 20}, 0x000080, 0x0000FF, FundLook::CrystalLeft);
    EXPECT_GT(brightness({3, 10}), brightness({17, 10}));
    DrawFundBar(dc, {0, 0, 20, 20}, 0x000080, 0x0000FF, FundLook::CrystalRight);
    EXPECT_LT(brightness({3, 10}), brightness({17, 10}));
    DrawFundBar(dc, {30, 0, 32, 20}, 0x000080, 0x0000FF, FundLook::CrystalLeft);
    EXPECT_EQ(dc.GetPixel({31, 10}), 0x000080u);
}

}  // namespace
}  // namespace tt::info

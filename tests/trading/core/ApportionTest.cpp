#include "trading/core/api/Apportion.h"

#include <gtest/gtest.h>

#include <vector>

namespace tt::trading {
namespace {

/// Whole lots at each row's price, as a replacement buys them.
struct LotBuyer {
    std::vector<double> prices;
    std::vector<int> shares = std::vector<int>(prices.size(), -1);

    double operator()(std::size_t index, double allotment)
    {
        shares[index] = RoundToNearestLot(static_cast<int>(allotment / prices[index]));
        return shares[index] * prices[index];
    }
};

TEST(SpreadByFractions, EachRowMakesUpWhatTheRoundingBeforeItMissed)
{
    LotBuyer buyer{{10.0, 33.0}};
    const std::vector<double> halves{0.5, 0.5};
    const double placed = SpreadByFractions(1'000'000, halves, std::ref(buyer));
    // 500,000 yuan buys 15151 shares at 33, which round up to 15200.
    EXPECT_EQ(buyer.shares, (std::vector<int>{50'000, 15'200}));
    EXPECT_DOUBLE_EQ(placed, 500'000 + 15'200 * 33.0);

    // The first row's lots fall 1,000 yuan short; the later rows make it up, the last the whole of what is left.
    LotBuyer carried{{30.0, 10.0, 10.0}};
    SpreadByFractions(100'000, std::vector<double>{0.25, 0.25, 0.5}, std::ref(carried));
    EXPECT_EQ(carried.shares, (std::vector<int>{800, 2'500, 5'100}));
}

TEST(SpreadByFractions, ARowWithoutAFractionKeepsWhatItHasAndTakesNoShare)
{
    LotBuyer buyer{{10.0, 20.0, 10.0}};
    const std::vector<double> fractions{0.5, -1, 0.5};
    const double placed = SpreadByFractions(20'000, fractions, std::ref(buyer));
    EXPECT_EQ(buyer.shares, (std::vector<int>{1'000, -1, 1'000}));
    EXPECT_DOUBLE_EQ(placed, 20'000);
    // A row before that took too much leaves the next one nothing, never a sale.
    LotBuyer over{{6.0, 1.0}};
    SpreadByFractions(1'000, std::vector<double>{0.9, 0.1}, std::ref(over));
    EXPECT_EQ(over.shares, (std::vector<int>{200, 0}));
}

TEST(FractionOfSum, AGivenQuantityWeighsWhatItsAmountIsOfTheWhole)
{
    struct Row {
        double amount;
    };
    const std::vector<Row> rows{{30'000}, {10'000}, {0}};
    EXPECT_DOUBLE_EQ(FractionOfSum(rows[0], rows, &Row::amount).value(), 0.75);
    EXPECT_DOUBLE_EQ(FractionOfSum(rows[2], rows, &Row::amount).value(), 0);
    // Before any stock has a price nothing is weighed: the weight stays as it was.
    const std::vector<Row> unpriced{{0}, {0}};
    EXPECT_FALSE(FractionOfSum(unpriced[0], unpriced, &Row::amount));
}

}  // namespace
}  // namespace tt::trading

#include "trading/core/api/TradeValues.h"
#include "base/Format.h"

#include <gtest/gtest.h>

namespace tt::trading {
namespace {

TEST(Lots, RoundToWholeLotsAndTellTheOddLot)
{
    struct Case {
        int quantity, up, down, nearest, odd;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {1, 100, 0, 0, 1},
        {49, 100, 0, 0, 49},
        {50, 100, 0, 100, 50},
        {100, 100, 100, 100, 0},
        {101, 200, 100, 100, 1},
        {12345, 12400, 12300, 12300, 45},
    };
    for (const auto& [quantity, up, down, nearest, odd] : cases) {
        EXPECT_EQ(RoundUpToLot(quantity), up) << quantity;
        EXPECT_EQ(RoundDownToLot(quantity), down) << quantity;
        EXPECT_EQ(RoundToNearestLot(quantity), nearest) << quantity;
        EXPECT_EQ(OddLotOf(quantity), odd) << quantity;
    }
    // Baskets count shares in 64 bits: past the range of an int the rounding holds.
    EXPECT_EQ(RoundUpToLot(std::int64_t{5'000'000'001}), 5'000'000'100);
}

TEST(Progress, APercentShownIsRoundedToItsDecimalsButNeverToDoneBeforeItIs)
{
    struct Case {
        double percent;
        int decimals;
        std::string_view shown;
    };
    const Case cases[] = {
        {45.6, 0, "46"},         {45.5, 0, "46"},          {45.4, 0, "45"},    {200.0 / 3, 2, "66.67"},
        {100.0 / 3, 2, "33.33"}, {0.29 * 100, 2, "29.00"}, {57.26, 1, "57.3"},  // 0.29 * 100 is 28.999… in binary
        {99.7, 0, "99"},         {99.4, 0, "99"},  // a basket whose halted member was left out
        {99.97, 1, "99.9"},      {99.999, 2, "99.99"},     {100, 0, "100"},    {100, 2, "100.00"},
        {0, 1, "0.0"},
    };
    for (const auto& [percent, decimals, shown] : cases)
        EXPECT_EQ(Format("%.*f", decimals, ShownPercent(percent, decimals)), shown) << percent << " " << decimals;
}

TEST(Lots, AQuoteOfAnotherUnitRoundsToItsOwnUnit)
{
    // A futures contract trades one at a time; a quote may give a lot other than a hundred.
    EXPECT_EQ(RoundUpToUnit(7, 1), 7);
    EXPECT_EQ(RoundDownToUnit(7, 1), 7);
    EXPECT_EQ(RoundUpToUnit<std::int64_t>(1201, 200), 1400);
    EXPECT_EQ(RoundDownToUnit<std::int64_t>(1399, 200), 1200);
    EXPECT_EQ(RoundDownToUnit(150, 200), 0);
}

TEST(OrderPieces, ALargeOrderGoesAsTheLargestPiecesThenTheRest)
{
    EXPECT_EQ(OrderPieces(2'500'000), (std::vector<int>{1'000'000, 1'000'000, 500'000}));
    EXPECT_EQ(OrderPieces(1'000'000), (std::vector<int>{1'000'000}));
    EXPECT_EQ(OrderPieces(700, 300), (std::vector<int>{300, 300, 100}));
    EXPECT_TRUE(OrderPieces(0).empty());
    EXPECT_TRUE(OrderPieces(-5).empty());
}

TEST(WalkBook, TakesLevelByLevelAndSaysWhereItStopped)
{
    BookSide side{.prices = {100100, 100200, 100300}, .volumes = {500, 300, 400}};
    std::vector<std::pair<double, int>> taken;
    const auto take = [&](double shares, int price) { taken.emplace_back(shares, price); };

    // Covered within the book: the last level gives only what is still needed.
    BookWalkEnd end = WalkBook(side, 900, 99000, take);
    EXPECT_EQ(taken, (std::vector<std::pair<double, int>>{{500, 100100}, {300, 100200}, {100, 100300}}));
    EXPECT_EQ(end.rest, 0);
    EXPECT_EQ(end.lastPrice, 100300);
    EXPECT_EQ(end.lastWholePrice, 100200);

    // More than the side holds: the first level without a price ends it.
    taken.clear();
    end = WalkBook(side, 1500, 99000, take);
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_EQ(end.rest, 300);
    EXPECT_TRUE(end.sideEnded);
    EXPECT_EQ(end.lastPrice, 100300);
    EXPECT_EQ(end.lastWholePrice, 100300);

    // An empty side takes nothing and leaves the fallback.
    taken.clear();
    end = WalkBook(BookSide{}, 100, 99000, take);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(end.rest, 100);
    EXPECT_EQ(end.lastPrice, 99000);

    // A full book that runs out ends at its last level, not at an empty one.
    BookSide full;
    full.prices.fill(100000);
    full.volumes.fill(10);
    end = WalkBook(full, 150, 0, [](double, int) {});
    EXPECT_EQ(end.rest, 50);
    EXPECT_FALSE(end.sideEnded);
}

TEST(Prices, ConvertBetweenYuanAndTheRecordsUnit)
{
    EXPECT_EQ(PriceToInt(3.394), 33940);
    EXPECT_DOUBLE_EQ(PriceFromInt(33940), 3.394);
    EXPECT_EQ(PriceToInt(1.0), kPriceScale);
}

}  // namespace
}  // namespace tt::trading

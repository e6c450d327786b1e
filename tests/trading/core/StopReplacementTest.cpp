#include "trading/core/api/StopReplacement.h"

#include "base/FixedText.h"
#include "trading/core/api/QuoteHelpers.h"

#include <gtest/gtest.h>
#include <vector>

namespace tt::trading {
namespace {

ReplacingStock Stock(double latest, double previousClose, double weightPercent = 0, std::int32_t held = 0)
{
    return {.held = held, .latest = latest, .previousClose = previousClose, .weightPercent = weightPercent};
}

TEST(StopReplacementTest, AMemberGivesItsValueAtTheLatestPriceUnlessHaltedOrUntraded)
{
    EXPECT_DOUBLE_EQ(ReplacedValue(1000, LIMIT_STATE_UP, 11, 10), 11000);
    EXPECT_DOUBLE_EQ(ReplacedValue(1000, LIMIT_STATE_HALTED, 11, 10), 10000);
    EXPECT_DOUBLE_EQ(ReplacedValue(1000, LIMIT_STATE_DOWN, 0, 10), 10000) << "no trade today: the previous close";
    EXPECT_EQ(ReplacementShares(1490, 10), 100);
    EXPECT_EQ(ReplacementShares(1500, 10), 200);
    EXPECT_EQ(ReplacementShares(1500, 0), 0);
}

TEST(StopReplacementTest, ChosenStocksTakeTheirWeightsAndAFixedStockKeepsItsOwn)
{
    std::vector stocks = {Stock(10, 10, 50), Stock(20, 20, 25), Stock(30, 30, 25)};
    stocks[0].fixed = true;
    stocks[0].quantity = 700;
    const double placed = SpreadReplacement(100000, stocks, {.mode = REPLACE_CHOSEN});
    EXPECT_EQ(stocks[0].quantity, 700) << "kept out of the spread";
    // 25 of the 100 weight each: 1,250 shares at 20 yuan go up to 1,300, and the last makes up the 1,000 yuan that
    // took too much, 24,666.67 at 30 yuan, 822 shares, 800.
    EXPECT_EQ(stocks[1].quantity, 1300);
    EXPECT_EQ(stocks[2].quantity, 800);
    EXPECT_DOUBLE_EQ(placed, 26000 + 24000);
    EXPECT_DOUBLE_EQ(stocks[1].weight, 0.25);

    std::vector unweighted = {Stock(10, 10)};
    unweighted[0].quantity = 300;
    EXPECT_EQ(SpreadReplacement(100000, unweighted, {.mode = REPLACE_CHOSEN}), 0);
    EXPECT_EQ(unweighted[0].quantity, 300) << "weights that sum to nothing change nothing";
}

TEST(StopReplacementTest, OtherMembersWeighByWhatIsHeldAtTheBasePriceFromTheQuotes)
{
    std::vector stocks = {Stock(0, 0, 0, 1000), Stock(0, 0, 0, 3000)};
    const ReplacingQuotes quotes = [](std::size_t index) -> std::optional<ReplacingPrices> {
        if (index == 0)
            return ReplacingPrices{.latest = 12, .previousClose = 10};
        return ReplacingPrices{.latest = 0, .previousClose = 10};  // not traded today
    };
    SpreadReplacement(60000, stocks, {.mode = REPLACE_OTHER_MEMBERS}, quotes);
    EXPECT_DOUBLE_EQ(stocks[0].latest, 12);
    EXPECT_NEAR(stocks[0].weightPercent, 12000.0 / 42000 * 100, 1e-9);
    EXPECT_EQ(stocks[0].quantity, 1400);  // 17,142.9 yuan at 12
    EXPECT_EQ(stocks[1].quantity, 4300);  // 42,857.1 and the 342.9 that the first's lots missed, at 10

    SpreadReplacement(60000, stocks, {.mode = REPLACE_OTHER_MEMBERS, .basedOnLatest = false}, quotes);
    EXPECT_DOUBLE_EQ(stocks[0].weightPercent, 25);
    EXPECT_EQ(stocks[0].quantity, 1500);
    EXPECT_EQ(stocks[1].quantity, 4500);

    SpreadReplacement(60000, stocks, {.mode = REPLACE_OTHER_MEMBERS, .equalWeight = true}, quotes);
    EXPECT_EQ(stocks[0].quantity, 2500);
    EXPECT_EQ(stocks[1].quantity, 3000);
}

TEST(StopReplacementTest, AStockTakingOverAMemberKeepsItsQuantityAndWeighsItsAmount)
{
    std::vector stocks = {Stock(10, 9, 50), Stock(0, 20, 50)};
    stocks[1].quantity = 500;
    stocks[1].amount = 10000;
    TakeOverMember(stocks, 0, 1000);
    EXPECT_EQ(stocks[0].quantity, 1000);
    EXPECT_TRUE(stocks[0].fixed);
    EXPECT_DOUBLE_EQ(stocks[0].amount, 10000);
    EXPECT_DOUBLE_EQ(stocks[0].weightPercent, 50);
    TakeOverMember(stocks, 1, 200);
    EXPECT_DOUBLE_EQ(stocks[1].amount, 4000) << "no latest price: the previous close";
    TakeOverMember(stocks, 2, 100);  // no such stock
    EXPECT_EQ(stocks.size(), 2u);
}

/// A desk's own row of a replacing stock, as the spread's fields see it.
struct Row {
    FixedText<32> code;
    int held = 0;
    int quantity = 0;
    int fixed = 0;
    double latest = 10, previousClose = 10, weightPercent = 0, weight = 0, amount = 0;
};
constexpr auto kRowFields = [](auto& row) {
    return std::tie(row.held, row.quantity, row.fixed, row.latest, row.previousClose, row.weightPercent, row.weight,
                    row.amount);
};

std::vector<std::string> CodesOf(const std::vector<Row>& rows)
{
    std::vector<std::string> codes;
    for (const Row& row : rows)
        codes.emplace_back(row.code.view());
    return codes;
}

TEST(StopReplacementTest, AMemberTakenBackRejoinsTheOtherMembersOnceOrKeepsItsQuantityAmongTheChosen)
{
    const FixedText<32> member("600002");
    const auto rejoining = [&] {
        Row row;
        row.code = member;
        row.held = 500;
        return row;
    };
    std::vector<Row> others(2);
    others[0].code = "600000";
    others[1].code = "600003";
    using enum MemberMove;
    EXPECT_EQ(CheckReplacedMember(others, REPLACE_OTHER_MEMBERS, false, member, 500, rejoining, kRowFields),
              JoinedTheStocks);
    EXPECT_EQ(CodesOf(others), (std::vector<std::string>{"600000", "600003", "600002"})) << "at the end";
    EXPECT_EQ(others[2].held, 500);
    EXPECT_EQ(CheckReplacedMember(others, REPLACE_OTHER_MEMBERS, false, member, 500, rejoining, kRowFields), None)
        << "a code is among the stocks once";
    EXPECT_EQ(others.size(), 3u);
    EXPECT_EQ(CheckReplacedMember(others, REPLACE_OTHER_MEMBERS, true, member, 500, rejoining, kRowFields),
              LeftTheStocks);
    EXPECT_EQ(CodesOf(others), (std::vector<std::string>{"600000", "600003"}));
    EXPECT_EQ(CheckReplacedMember(others, REPLACE_OTHER_MEMBERS, true, member, 500, rejoining, kRowFields), None);

    std::vector<Row> chosen(2);
    chosen[0].code = "600036";
    chosen[1].code = member;
    chosen[0].amount = 5000;
    EXPECT_EQ(CheckReplacedMember(chosen, REPLACE_CHOSEN, true, member, 500, rejoining, kRowFields), None);
    EXPECT_EQ(CheckReplacedMember(chosen, REPLACE_CHOSEN, false, member, 500, rejoining, kRowFields), TookOver);
    EXPECT_EQ(chosen.size(), 2u) << "the chosen stocks are the user's: none joins or leaves";
    EXPECT_EQ(chosen[1].quantity, 500);
    EXPECT_EQ(chosen[1].fixed, 1);
    EXPECT_DOUBLE_EQ(chosen[1].weightPercent, 50);
    EXPECT_EQ(CheckReplacedMember(chosen, REPLACE_CHOSEN, false, FixedText<32>("600999"), 500, rejoining, kRowFields),
              None);
}

}  // namespace
}  // namespace tt::trading

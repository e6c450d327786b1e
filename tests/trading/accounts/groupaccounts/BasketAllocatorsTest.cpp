// The basket strategies over accounts and quotes of our own.

#include "trading/accounts/groupaccounts/BasketAllocators.h"
#include "Fixture.h"
#include "trading/core/api/PriceModes.h"

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::FakeGroup;

// Prices stand at 10.00 and the two accounts differ in funds, so an expected volume follows from
// simple arithmetic. A test that needs another state changes the quotes or the accounts before it
// allocates.
class BasketAllocatorsTest : public testing::BatchFixture {
protected:
    BasketAllocatorsTest()
    {
        m_quotes.facts["600000"].lastPrice = 10.0;
        m_quotes.book[PRICE_MODE_LAST] = 10.0;
        // Account one has twice as much in assets as in free funds, account two the same in both,
        // so a strategy that took the wrong figure would show in the orders of account one.
        one.funds = FundRow{.dAvailFund = 100000, .dTotalAssets = 200000};
        two.funds = FundRow{.dAvailFund = 50000, .dTotalAssets = 50000};
    }

    static ComponentEntry Member(std::int64_t quantity, double weight = 0)
    {
        ComponentEntry member;
        member.code = "600000";
        member.market = "SH";
        member.quantity = quantity;
        member.weight = weight;
        return member;
    }

    // Takes the named strategy from those made for the side and the basket kind, hands it the
    // basket and the price, puts the value into its first parameter and allocates. A name that is
    // not offered fails the test and gives an empty list.
    std::vector<CGroupOrder> Run(std::string_view name, char side, int kind, std::vector<ComponentEntry> members,
                                 double value, CAccount& target)
    {
        for (auto& allocator : MakeBasketAllocators(side, kind))
            if (allocator->Name() == name) {
                // Moving the members inside the loop is sound because this branch returns: the
                // basket is handed over at most once.
                allocator->SetBasket(kind, std::move(members));
                allocator->SetPrice(PRICE_MODE_LAST, 0);
                auto params = allocator->GetParamDefs();
                params.front().value = value;
                std::vector<CGroupOrder> orders;
                // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that
                // returns void.
                EXPECT_TRUE(allocator->Allocate(m_quotes, params, &target, orders));
                return orders;
            }
        ADD_FAILURE() << "no strategy " << name;
        return {};
    }

    FakeAccount one{m_accounts, "1001"};
    FakeAccount two{m_accounts, "1002"};
    FakeGroup both{"两户", {&one, &two}};
};

TEST_F(BasketAllocatorsTest, EachKindAndSideOffersItsStrategies)
{
    // The order of the names counts too, as other tests pick a strategy by its index. The kind 40
    // gives an empty list and no error.
    const struct {
        char side;
        int kind;
        std::vector<std::string> names;
    } cases[] = {
        {'B', BASKET_QUANTITY, {"等量买入", "按资金比例买入", "按总资产比例买入"}},
        {'B', BASKET_WEIGHT, {"等额买入", "按资金比例买入", "按总资产比例买入"}},
        {'S', BASKET_QUANTITY, {"按持仓比例卖出", "等量卖出", "余股卖出"}},
        {'S', BASKET_WEIGHT, {"按持仓比例卖出", "等额卖出"}},
        {'B', 40, {}},
    };
    for (const auto& entry : cases) {
        std::vector<std::string> names;
        for (const auto& allocator : MakeBasketAllocators(entry.side, entry.kind))
            names.push_back(allocator->Name());
        EXPECT_EQ(names, entry.names) << entry.side << entry.kind;
    }
}

TEST_F(BasketAllocatorsTest, QuantityBasketsBuyWholeUnitsByTheFundsOrTheAssets)
{
    // One unit is 1000 shares at 10.00: 10,000 yuan.
    auto orders = Run("按资金比例买入", 'B', BASKET_QUANTITY, {Member(1000)}, 100, both);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].orderVolume, 9000) << "100 % leaves room for the fees: 9.9997 units";
    // 100 % of 50,000 is five units before the fees; they push it just below five and the part of
    // a unit is dropped, which leaves 4 units of 1000.
    EXPECT_EQ(orders[1].orderVolume, 4000);
    orders = Run("按总资产比例买入", 'B', BASKET_QUANTITY, {Member(1000)}, 60, both);
    // 60 % of the assets is 120,000 yuan, which would be 12 units; the free 100,000 limits it to
    // 10.
    EXPECT_EQ(orders[0].orderVolume, 10000) << "60 % of 200,000 is within the available 100,000";
    EXPECT_EQ(orders[1].orderVolume, 3000);
    // 2.7 units are cut to 2 before the shares are counted: 2 times 300 is 600, where 2.7 times
    // 300 would be 810.
    orders = Run("等量买入", 'B', BASKET_QUANTITY, {Member(300)}, 2.7, both);
    EXPECT_EQ(orders[0].orderVolume, 600) << "whole units";
}

TEST_F(BasketAllocatorsTest, AMemberWithoutTheChosenPriceIsValuedAtItsLastPrice)
{
    // 600001 has no sellers at all: the asks give it no price, so it is valued, and ordered, at its last price.
    m_quotes.facts["600001"] = {.lotSize = 100, .lastPrice = 20.0, .previousClose = 19.0};
    m_quotes.books["600000"] = {{PRICE_MODE_ASK1, 10.0}};
    m_quotes.books["600001"] = {};
    ComponentEntry other = Member(100);
    other.code = "600001";
    // The strategy is set up by hand because Run fixes the price mode to the last price, and this
    // case needs the asks.
    auto allocators = MakeBasketAllocators('B', BASKET_QUANTITY);
    CCombinationOrderAllocator& byFunds = *allocators[1];
    ASSERT_EQ(byFunds.Name(), "按资金比例买入");
    byFunds.SetBasket(BASKET_QUANTITY, {Member(100), other});
    byFunds.SetPrice(PRICE_MODE_ASK1, 0);
    auto params = byFunds.GetParamDefs();
    params.front().value = 60;
    std::vector<CGroupOrder> orders;
    ASSERT_TRUE(byFunds.Allocate(m_quotes, params, &one, orders));
    ASSERT_EQ(orders.size(), 2u);
    // A unit is 100 at 10.00 and 100 at 20.00: 3,000 yuan; 60 % of 100,000 buys 20 units, not the 60 that the
    // first member alone would allow.
    EXPECT_EQ(orders[0].orderVolume, 2000);
    EXPECT_EQ(orders[1].orderVolume, 2000);
    EXPECT_DOUBLE_EQ(orders[1].dOrderPrice, 20.0);
}

TEST_F(BasketAllocatorsTest, EachMembersOrderNamesItsMarket)
{
    // The lists and the trade store keep the market by its number: a basket of both exchanges gives each its own.
    m_quotes.facts["000001"].lastPrice = 10.0;
    ComponentEntry shenzhen = Member(100);
    shenzhen.code = "000001";
    shenzhen.market = "SZ";
    const auto orders = Run("等量买入", 'B', BASKET_QUANTITY, {Member(100), shenzhen}, 1, one);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].chMarket.view(), "SH");
    EXPECT_EQ(orders[0].chMarketType, TRADE_MARKET_SH);
    EXPECT_EQ(orders[1].chMarket.view(), "SZ");
    EXPECT_EQ(orders[1].chMarketType, TRADE_MARKET_SZ);
}

// 5,000 yuan is 454.5 shares at 11.00 and 555.6 at 9.00. The nearest lots are 500 and 600, where a
// cut to whole lots would give 400 and 500.
TEST_F(BasketAllocatorsTest, WeightBasketsBuyTheNearestLotOfTheirShare)
{
    // 50 % of 100,000 with a weight of 0.1: 5,000 yuan of the member.
    const struct {
        double price;
        std::int64_t volume;
    } cases[] = {{11.0, 500}, {9.0, 600}};
    for (const auto& entry : cases) {
        // The last price among the facts stays at 10.00, at which both cases would give 500; the
        // 600 shows that the strategy reads the book.
        m_quotes.book[PRICE_MODE_LAST] = entry.price;
        const auto orders = Run("按资金比例买入", 'B', BASKET_WEIGHT, {Member(0, 0.1)}, 50, one);
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].orderVolume, entry.volume) << entry.price;
    }
}

TEST_F(BasketAllocatorsTest, ABuyThatCountsTheHoldingsOrdersTheNearestLotOfWhatTheyLack)
{
    // The basket asks 1,000 shares; what is held already is not bought again.
    const struct {
        std::int64_t held;
        std::int64_t volume;
    } cases[] = {{250, 800}, {260, 700}, {1000, 0}, {1200, 0}};
    // 250 held leaves 750 lacking, which goes up to 800; 260 leaves 740, which goes down to 700.
    // Holdings at or above the target give 0 and not a negative volume.
    for (const auto& entry : cases) {
        one.positions["600000"].heldVolume = entry.held;
        auto allocators = MakeBasketAllocators('B', BASKET_QUANTITY);
        CCombinationOrderAllocator& equal = *allocators[0];
        ASSERT_EQ(equal.Name(), "等量买入");
        equal.SetBasket(BASKET_QUANTITY, {Member(1000)});
        equal.SetPrice(PRICE_MODE_LAST, 0);
        // The first option makes the holdings count. Without it a buy orders the full amount: the
        // test of the missing shareholder account buys 200 with 1,000 held.
        equal.SetOptions(true, false, false);
        auto params = equal.GetParamDefs();
        params.front().value = 1;
        std::vector<CGroupOrder> orders;
        ASSERT_TRUE(equal.Allocate(m_quotes, params, &one, orders));
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].orderVolume, entry.volume) << entry.held;
    }
}

TEST_F(BasketAllocatorsTest, SalesStayWithinWhatIsAvailableAndKeepTheUnitsAsked)
{
    one.positions["600000"].heldVolume = 900;
    one.positions["600000"].availableVolume = 750;
    auto orders = Run("等量卖出", 'S', BASKET_QUANTITY, {Member(300)}, 3, one);
    EXPECT_EQ(orders[0].orderVolume, 750) << "all that is available, odd lot included";
    // The percentage applies to the 900 held and not to the 750 available, half of which would be
    // 375 and give 300.
    orders = Run("按持仓比例卖出", 'S', BASKET_QUANTITY, {Member(300)}, 50, one);
    EXPECT_EQ(orders[0].orderVolume, 400) << "450 cut to whole lots";
    orders = Run("余股卖出", 'S', BASKET_QUANTITY, {Member(300)}, 2, one);
    EXPECT_EQ(orders[0].orderVolume, 300) << "900 held, 600 kept";
    // Two units to keep are 600 shares, more than the 500 held, so nothing is sold.
    one.positions["600000"].heldVolume = 500;
    orders = Run("余股卖出", 'S', BASKET_QUANTITY, {Member(300)}, 2, one);
    EXPECT_EQ(orders[0].orderVolume, 0);
}

TEST_F(BasketAllocatorsTest, AGroupLeavesOutItsLoggedOutAccountsAndItsFuturesAccountsAndANumberIsNeeded)
{
    two.loginState = 0;
    FakeAccount futures{m_accounts, "1003", 8801, ACCOUNT_FUTURES};
    futures.funds = one.funds;
    FakeGroup three{"三户", {&one, &two, &futures}};
    const auto orders = Run("等量买入", 'B', BASKET_QUANTITY, {Member(100)}, 1, three);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].chAccountID.view(), "1001");
    // With the futures account itself as the target there are no orders, yet the call succeeds,
    // since Run expects true.
    EXPECT_TRUE(Run("等量买入", 'B', BASKET_QUANTITY, {Member(100)}, 1, futures).empty());
    // The list is a temporary that ends with this statement, so the strategy is moved out of it to
    // stay alive.
    auto allocator = std::move(MakeBasketAllocators('B', BASKET_QUANTITY).front());
    std::vector<CGroupOrder> none;
    // A missing parameter throws, a missing target returns false. Neither answer depends on a
    // basket or a price being set first.
    EXPECT_THROW(allocator->Allocate(m_quotes, {}, &both, none), AllocationError);
    EXPECT_FALSE(allocator->Allocate(m_quotes, allocator->GetParamDefs(), nullptr, none));
}

TEST_F(BasketAllocatorsTest, AMemberOnAMarketWhereTheAccountHasNoShareholderAccountIsNotOrderedThere)
{
    two.marketsWithoutHolder = {"SH"};
    for (const char side : {'B', 'S'}) {
        one.positions["600000"] = two.positions["600000"] = {.heldVolume = 1000, .availableVolume = 1000};
        const auto orders =
            Run("等量" + std::string(side == 'B' ? "买入" : "卖出"), side, BASKET_QUANTITY, {Member(100)}, 2, both);
        ASSERT_EQ(orders.size(), 2u);
        EXPECT_EQ(orders[0].orderVolume, 200);
        EXPECT_EQ(orders[1].orderVolume, 0) << side;
        EXPECT_EQ(orders[1].chRemark.view(), "无该市场股东账户");
    }
}

TEST_F(BasketAllocatorsTest, AHaltedMemberIsNotOrderedAndSaysWhy)
{
    m_quotes.facts["600000"].halted = true;
    const auto orders = Run("等量买入", 'B', BASKET_QUANTITY, {Member(100)}, 2, both);
    ASSERT_EQ(orders.size(), 2u);
    for (const CGroupOrder& order : orders) {
        EXPECT_EQ(order.orderVolume, 0) << "no order at a price of 0, which would hold the whole batch back";
        // The target keeps the 2 units of 100 that were asked, apart from the volume that is sent.
        EXPECT_EQ(order.iTargetVolume, 200);
        EXPECT_EQ(order.chRemark.view(), "停牌");
    }
}

}  // namespace
}  // namespace tt::trading::groupaccounts

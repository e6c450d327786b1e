/*
 * Checks how an order for one account or a group is split into one row per account, with volume,
 * price and remark. The cases set the accounts' funds, positions and login state, pick an
 * allocator by its name for the side, give it a code, a price and a single value, and compare the
 * rows it fills in. What an account cannot take shows as a smaller volume or 0 with a remark, and
 * the total-volume allocators pass it on to the others. Accounts that do not trade the kind of
 * instrument get no row.
 */
#include "trading/accounts/groupaccounts/Allocators.h"
#include "Fixture.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/accounts/groupaccounts/QueryLists.h"

#include <gtest/gtest.h>

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::FakeGroup;

class AllocatorTest : public ::testing::Test {
protected:
    AllocatorTest()
    {
        // Price 10 and a lot of 100 make one lot cost 1,000, so 1,000,000 of funds buys up to
        // 100,000 shares. The expected volumes of the stock cases rest on these numbers.
        m_quotes.facts["600000"] = {
            .tradingDate = 20260105, .name = "浦发银行", .decimals = 2, .lotSize = 100, .lastPrice = 10};
        for (FakeAccount* account : {&m_first, &m_second})
            account->funds = FundRow{.dAvailFund = 1'000'000, .dTotalAssets = 1'000'000};
    }

    // Runs the named allocator on 600000 for the target, which may be one account or a group. A
    // new set of allocators is made for each call, so no setting carries over from the last one.
    std::vector<CGroupOrder> Allocate(std::string_view name, char side, double value, CAccount& target,
                                      double price = 10)
    {
        for (auto& allocator : MakeAllocators(side)) {
            if (allocator->Name() != name)
                continue;
            allocator->SetOrderParams(100, side, 16, "600000", "SH", "浦发银行", 2);
            allocator->SetFixedPrice(price);
            bool random = false;
            auto params = allocator->GetParams(random);
            // Each allocator has a single parameter, whose meaning depends on the allocator:
            // shares for a volume, percent for a position target.
            params.front().value = value;
            std::vector<CGroupOrder> out;
            EXPECT_TRUE(allocator->Allocate(m_quotes, params, &target, out));
            return out;
        }
        ADD_FAILURE() << "no allocator " << name;
        return {};
    }

    static std::vector<std::int64_t> Volumes(const std::vector<CGroupOrder>& orders)
    {
        std::vector<std::int64_t> volumes;
        for (const CGroupOrder& order : orders)
            volumes.push_back(order.orderVolume);
        return volumes;
    }

    TestQuotes m_quotes;
    FakeAccount m_first{"88010001"}, m_second{"88010002"};
    // Holds pointers to the two accounts above, so it must be declared after them.
    FakeGroup m_group{"组合", {&m_first, &m_second}};
};

TEST_F(AllocatorTest, EachSideOffersFiveAllocators)
{
    for (const char side : {'B', 'S'}) {
        const auto allocators = MakeAllocators(side);
        EXPECT_EQ(allocators.size(), 5u);
        bool random = false;
        for (const auto& allocator : allocators) {
            EXPECT_EQ(allocator->GetParams(random).size(), 1u);
            EXPECT_TRUE(random);
            std::vector<CGroupOrder> out;
            // Parameters are missing here as well, yet the result is false and not an exception:
            // the null target is looked at first.
            EXPECT_FALSE(allocator->Allocate(m_quotes, {}, nullptr, out));
            EXPECT_THROW(allocator->Allocate(m_quotes, {}, &m_group, out), AllocationError) << allocator->Name();
        }
    }
}

TEST_F(AllocatorTest, SameVolumeIsCutToWhatEachAccountCanTrade)
{
    // 6,100 at 10 pays for 610 shares, which is 600 in whole lots. The first account's 1,050 also
    // falls to 1,000, but only because of the lot.
    m_second.funds->dAvailFund = 6100;
    const auto buys = Allocate("等量买入", 'B', 1050, m_group);
    EXPECT_EQ(Volumes(buys), (std::vector<std::int64_t>{1000, 600}));
    EXPECT_EQ(buys[1].chRemark.view(), "资金不足,按可用买入");

    m_first.positions["600000"] = {.heldVolume = 5000, .availableVolume = 5000};
    m_second.positions["600000"] = {.heldVolume = 300, .availableVolume = 300};
    // An equal sale is not cut to lots: 1,050 stays 1,050 where enough is available. Only the
    // second account is bound, by its 300 available shares.
    const auto sells = Allocate("等量卖出", 'S', 1050, m_group);
    EXPECT_EQ(Volumes(sells), (std::vector<std::int64_t>{1050, 300}));
    EXPECT_EQ(sells[1].chRemark.view(), "可用不足,按可用卖出");
}

TEST_F(AllocatorTest, TotalVolumeGivesWhatOneAccountCannotTakeToTheOthers)
{
    m_first.funds->dAvailFund = 20'100;  // 2,000 shares at 10
    EXPECT_EQ(Volumes(Allocate("总量买入(自动分配)", 'B', 10000, m_group)), (std::vector<std::int64_t>{2000, 8000}));
}

TEST_F(AllocatorTest, TotalVolumeFollowsTheUsersSharesOrSplitsEvenly)
{
    m_group.percents = {{&m_first, 30}, {&m_second, 70}};
    EXPECT_EQ(Volumes(Allocate("总量买入(自设比例)", 'B', 1000, m_group)), (std::vector<std::int64_t>{300, 700}));
    // With no percentages set the accounts count as equal: 1,000 becomes 500 and 500.
    m_group.percents.clear();
    EXPECT_EQ(Volumes(Allocate("总量买入(自设比例)", 'B', 1000, m_group)), (std::vector<std::int64_t>{500, 500}));
}

TEST_F(AllocatorTest, ATotalOverThreeAccountsAddsUpInWholeLots)
{
    FakeAccount third{"88010003"};
    third.funds = FundRow{.dAvailFund = 1'000'000, .dTotalAssets = 1'000'000};
    FakeGroup three{"三户", {&m_first, &m_second, &third}};
    for (FakeAccount* account : {&m_first, &m_second, &third})
        account->positions["600000"] = {.heldVolume = 10'000, .availableVolume = 10'000};
    // Largest share first; what the lots leave over goes on to the accounts after it. Accounts of equal share may
    // come in any order, so only the sum is fixed where shares are equal.
    const struct {
        std::string_view allocator;
        char side;
        std::vector<double> percents;
        double total;
        // What the volumes add up to: a total of 1,050 gives 1,000, as the last 50 do not make a
        // lot.
        std::int64_t sum;
        // In the members' order; left empty where equal shares leave open which account gets the
        // extra lot.
        std::vector<std::int64_t> volumes;
    } cases[] = {
        {"总量买入(自设比例)", 'B', {0, 0, 0}, 1000, 1000, {}},
        {"总量买入(自设比例)", 'B', {33.33, 33.33, 33.34}, 10'000, 10'000, {}},
        {"总量买入(自设比例)", 'B', {20, 30, 50}, 1000, 1000, {200, 300, 500}},
        {"总量买入(自设比例)", 'B', {10, 20, 70}, 1050, 1000, {100, 200, 700}},
        {"总量卖出(自设比例)", 'S', {20, 30, 50}, 1050, 1000, {200, 300, 500}},
        {"总量卖出(自设比例)", 'S', {0, 0, 0}, 2000, 2000, {}},
        {"总量买入(自动分配)", 'B', {}, 1000, 1000, {}},
        {"总量卖出(自动分配)", 'S', {}, 3000, 3000, {1000, 1000, 1000}},
    };
    for (const auto& [allocator, side, percents, total, sum, volumes] : cases) {
        // The group is used for all the cases, so the percentages of the case before have to go.
        // Three zeros are split like equal shares.
        three.percents.clear();
        for (std::size_t i = 0; i < percents.size(); ++i)
            three.percents[three.Members()[i]] = percents[i];
        const auto got = Volumes(Allocate(allocator, side, total, three));
        ASSERT_EQ(got.size(), 3u) << allocator;
        EXPECT_EQ(got[0] + got[1] + got[2], sum) << allocator << " " << total;
        EXPECT_TRUE(std::ranges::all_of(got, [](std::int64_t volume) { return volume % 100 == 0; })) << allocator;
        if (!volumes.empty()) {
            EXPECT_EQ(got, volumes) << allocator << " " << total;
        }
    }
}

TEST_F(AllocatorTest, NoAssetsAnywhereGiveNoVolumeRatherThanNonsense)
{
    // With zero total assets there is no base for a share. Each account still gets its row, with
    // volume 0; the sale has no positions to share by either.
    m_first.funds = FundRow{};
    m_second.funds = FundRow{};
    EXPECT_EQ(Volumes(Allocate("总量买入(自动分配)", 'B', 1000, m_group)), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(Volumes(Allocate("总量卖出(自动分配)", 'S', 1000, m_group)), (std::vector<std::int64_t>{0, 0}));
}

TEST_F(AllocatorTest, TotalSellFollowsThePositions)
{
    m_first.positions["600000"] = {.heldVolume = 3000, .availableVolume = 3000};
    // Shares follow the held volume, 3,000 to 1,000, so 2,000 splits into 1,500 and 500. By the
    // available volume, 3,000 to 500, the first would get about 1,700.
    m_second.positions["600000"] = {.heldVolume = 1000, .availableVolume = 500};
    const auto sells = Allocate("总量卖出(自动分配)", 'S', 2000, m_group);
    EXPECT_EQ(Volumes(sells), (std::vector<std::int64_t>{1500, 500}));
}

TEST_F(AllocatorTest, PositionTargetsBuyUpOrSellDown)
{
    m_first.positions["600000"] = {.heldVolume = 10000, .availableVolume = 10000};  // 10% of 1,000,000
    // 15% of 1,000,000 is 150,000; 100,000 is held, so the missing 50,000 buys 5,000 shares. At a
    // target of 5% the position is already above it and nothing is bought, while the sale gives up
    // the surplus 5,000.
    EXPECT_EQ(Allocate("按目标仓位买入", 'B', 15, m_first)[0].orderVolume, 5000);
    EXPECT_EQ(Allocate("按目标仓位买入", 'B', 5, m_first)[0].orderVolume, 0);
    EXPECT_EQ(Allocate("按目标仓位卖出", 'S', 5, m_first)[0].orderVolume, 5000);
    m_first.positions["600000"].availableVolume = 1050;
    // The percentage is taken of the available 1,050, not of the 10,000 held. A full sale keeps
    // the odd 50, while half of it, 525, is cut to 500.
    EXPECT_EQ(Allocate("按持仓比例卖出", 'S', 100, m_first)[0].orderVolume, 1050);
    EXPECT_EQ(Allocate("按持仓比例卖出", 'S', 50, m_first)[0].orderVolume, 500);
}

TEST_F(AllocatorTest, AnAccountWithoutAShareholderAccountOnTheMarketGetsNoSharesAndSaysWhy)
{
    // Both accounts have the same funds and positions, so only the missing shareholder account can
    // bring the second one to 0.
    m_second.marketsWithoutHolder = {"SH"};
    for (FakeAccount* account : {&m_first, &m_second})
        account->positions["600000"] = {.heldVolume = 5000, .availableVolume = 5000};
    // What it would have had of a total goes to the accounts that can trade the market.
    const struct {
        std::string_view allocator;
        char side;
        double value;
        // Expected for the first account; the second gets 0. For example, 10% of total assets is
        // 100,000, or 10,000 shares, while a 10% target buys only 5,000, as the 5,000 held are
        // already 5%.
        std::int64_t first;
    } cases[] = {
        {"总量买入(自动分配)", 'B', 10000, 10000},
        {"总量买入(自动分配)", 'B', 150, 100},
        {"总量买入(自设比例)", 'B', 1000, 1000},
        {"等量买入", 'B', 1000, 1000},
        {"按总资产比例买入", 'B', 10, 10000},
        {"按目标仓位买入", 'B', 10, 5000},
        {"总量卖出(自动分配)", 'S', 1000, 1000},
        {"总量卖出(自设比例)", 'S', 1000, 1000},
        {"等量卖出", 'S', 500, 500},
        {"按持仓比例卖出", 'S', 100, 5000},
    };
    for (const auto& entry : cases) {
        const auto orders = Allocate(entry.allocator, entry.side, entry.value, m_group);
        ASSERT_EQ(orders.size(), 2u) << entry.allocator;
        EXPECT_EQ(Volumes(orders), (std::vector<std::int64_t>{entry.first, 0})) << entry.allocator << entry.value;
        EXPECT_EQ(orders[1].chRemark.view(), "无该市场股东账户") << entry.allocator;
    }
}

TEST_F(AllocatorTest, AccountsOutsideTheGroupOfAllKeepTheirRowAndALoggedOutOneIsOfferedNoVolume)
{
    // Its funds stay as they were, so only the login state keeps the account from getting a
    // volume.
    m_second.loginState = 0;
    const auto orders = Allocate("等量买入", 'B', 100, m_group);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].chRemark.view(), "账户未登录");
    EXPECT_EQ(orders[1].orderVolume, 0) << "its funds as last seen offer nothing to send";
    EXPECT_GT(orders[0].orderVolume, 0);
    for (const char* total : {"总量买入(自动分配)", "总量买入(自设比例)"}) {
        const auto shared = Allocate(total, 'B', 1000, m_group);
        ASSERT_EQ(shared.size(), 2u) << total;
        EXPECT_EQ(shared[0].orderVolume, 1000) << total << ": the logged-in one takes the whole total";
        EXPECT_EQ(shared[1].orderVolume, 0) << total;
    }
    // The third argument makes it the group of all: there the logged-out account gets no row,
    // whereas m_group keeps one with a remark.
    FakeGroup all("全部", {&m_first, &m_second}, true);
    EXPECT_EQ(Allocate("等量买入", 'B', 100, all).size(), 1u);
    FakeAccount futures("99010001", 8801, ACCOUNT_FUTURES);
    FakeGroup mixed("混合", {&m_first, &futures});
    EXPECT_EQ(Allocate("等量买入", 'B', 100, mixed).size(), 1u) << "futures accounts trade no stocks";
}

TEST_F(AllocatorTest, FuturesOrdersOfTheOrderWindowOpenInTheFuturesAccountsOnly)
{
    FakeAccount futures("99010001", 8801, ACCOUNT_FUTURES);
    futures.funds = FundRow{.dAvailFund = 1'000'000, .dTotalAssets = 1'000'000};
    for (const char side : {'B', 'S'}) {
        for (auto& allocator : MakeAllocators(side)) {
            if (allocator->Name() != (side == 'B' ? "等量买入" : "等量卖出"))
                continue;
            // SetOpenClose is not called, so what is checked below is the default: open, for a
            // sale too.
            allocator->SetOrderParams(100, side, 2, "IF2603", "CF", "沪深300指数2603", 1);
            allocator->SetFixedPrice(3500);
            bool random = false;
            auto params = allocator->GetParams(random);
            params.front().value = 2;
            FakeGroup mixed("混合", {&m_first, &futures});
            std::vector<CGroupOrder> out;
            ASSERT_TRUE(allocator->Allocate(m_quotes, params, &mixed, out));
            ASSERT_EQ(out.size(), 1u) << side << ": a stock account trades no futures";
            EXPECT_EQ(out[0].pAccount, &futures);
            EXPECT_EQ(out[0].chOCFlag, OFFSET_OPEN) << side;
        }
    }
    EXPECT_EQ(Allocate("等量买入", 'B', 100, m_first).front().chOCFlag, 0) << "a stock order has no open/close flag";
}

TEST_F(AllocatorTest, EachRowReadsAsTheOrderThatItsAccountWouldSendBeforeAndAfterACode)
{
    FakeAccount credit("66010001", 8801, ACCOUNT_CREDIT), futures("88020001", 8801, ACCOUNT_FUTURES);
    FakeGroup all("全部", {&m_first, &credit, &futures}, true);
    m_quotes.facts["IF2701"] = {.tradingDate = 20260105, .name = "沪深2701", .decimals = 1, .lotSize = 1};
    struct Case {
        std::string_view code, market;
        char side, openClose;
        std::vector<std::string_view> rows;  // account id and what its row reads
    } cases[] = {
        // No code yet: every account of the choice, a futures account as the futures order it would send.
        {"", "", 'B', OFFSET_OPEN, {"88010001 买入", "66010001 买入", "88020001 买入开仓"}},
        {"", "", 'S', OFFSET_OPEN, {"88010001 卖出", "66010001 卖出", "88020001 卖出开仓"}},
        {"", "", 'S', OFFSET_CLOSE, {"88010001 卖出", "66010001 卖出", "88020001 卖出平仓"}},
        {"600000", "SH", 'B', OFFSET_OPEN, {"88010001 买入", "66010001 买入"}},
        {"600000", "SH", 'S', OFFSET_OPEN, {"88010001 卖出", "66010001 卖出"}},
        {"IF2701", "CF", 'B', OFFSET_OPEN, {"88020001 买入开仓"}},
        {"IF2701", "CF", 'S', OFFSET_CLOSE_TODAY, {"88020001 卖出平今仓"}},
    };
    for (const Case& c : cases) {
        // All allocators of the side run each case: which accounts get a row and how it reads must
        // not depend on the way the volume is split. Volumes are not compared here.
        for (auto& allocator : MakeAllocators(c.side)) {
            allocator->SetOrderParams(c.market == "CF" ? 1 : 100, c.side, 16, c.code, c.market, {}, 2);
            allocator->SetOpenClose(c.openClose);
            allocator->SetFixedPrice(10);
            bool random = false;
            auto params = allocator->GetParams(random);
            params.front().value = 1;
            std::vector<CGroupOrder> out;
            ASSERT_TRUE(allocator->Allocate(m_quotes, params, &all, out));
            std::vector<std::string> rows;
            for (const CGroupOrder& order : out)
                rows.push_back(order.chAccountID.str() + " " + OrderKindText(order));
            EXPECT_EQ(rows, std::vector<std::string>(c.rows.begin(), c.rows.end()))
                << allocator->Name() << " " << c.code << " " << c.openClose;
        }
    }
}

TEST_F(AllocatorTest, FuturesOrdersOpenUnboundByAPositionAndCloseOnlyWhatThePositionHas)
{
    FakeAccount holder("99010001", 8801, ACCOUNT_FUTURES), empty("99010002", 8801, ACCOUNT_FUTURES);
    for (FakeAccount* account : {&holder, &empty})
        account->funds = FundRow{.dAvailFund = 1'000'000, .dTotalAssets = 1'000'000};
    // Three contracts, one of them opened today.
    holder.positions["IF2603"] = {.chCode = "IF2603",
                                  .chMarket = "CF",
                                  .heldVolume = 3,
                                  .availableVolume = 3,
                                  .chDirection = 'B',
                                  .todayVolume = 1,
                                  .todayAvailableVolume = 1};
    FakeGroup futures("期货", {&holder, &empty});
    // Like the fixture's Allocate(), but with a lot of 1, an open/close flag and the futures group
    // as the fixed target.
    const auto allocate = [&](std::string_view name, char side, char openClose, double value) {
        for (auto& allocator : MakeAllocators(side))
            if (allocator->Name() == name) {
                allocator->SetOrderParams(1, side, 2, "IF2603", "CF", "沪深2603", 1);
                allocator->SetOpenClose(openClose);
                allocator->SetFixedPrice(3500);
                bool random = false;
                auto params = allocator->GetParams(random);
                params.front().value = value;
                std::vector<CGroupOrder> out;
                EXPECT_TRUE(allocator->Allocate(m_quotes, params, &futures, out));
                return out;
            }
        ADD_FAILURE() << name;
        // Named in full because a lambda without a declared return type needs the same type from
        // each return, and a bare {} has none.
        return std::vector<CGroupOrder>{};
    };
    struct Case {
        std::string_view allocator;
        char side, openClose;
        double value;
        // One entry per account, holder first. Selling 5 to close gives 3 and selling 2 of today's
        // gives 1, each with a remark; a total of 2 leaves holder without one, because it gets the
        // full amount.
        std::vector<std::int64_t> volumes;
        std::vector<std::string_view> remarks;
    } cases[] = {
        // A sale that opens needs no long position, in any account.
        {"等量卖出", 'S', OFFSET_OPEN, 2, {2, 2}, {"", ""}},
        {"总量卖出(自设比例)", 'S', OFFSET_OPEN, 4, {2, 2}, {"", ""}},
        {"等量卖出", 'S', OFFSET_CLOSE, 5, {3, 0}, {"可平不足,按可平数量平仓", "无可平仓位"}},
        {"等量卖出", 'S', OFFSET_CLOSE_TODAY, 2, {1, 0}, {"可平不足,按可平数量平仓", "无可平仓位"}},
        {"总量卖出(自动分配)", 'S', OFFSET_CLOSE, 2, {2, 0}, {"", "无可平仓位"}},
        {"按持仓比例卖出", 'S', OFFSET_CLOSE, 100, {3, 0}, {"", "无可平仓位"}},
        // A buy-back is bound by the position it closes, not by the funds.
        {"等量买入", 'B', OFFSET_CLOSE, 5, {3, 0}, {"可平不足,按可平数量平仓", "无可平仓位"}},
        {"总量买入(自设比例)", 'B', OFFSET_CLOSE, 6, {3, 0}, {"可平不足,按可平数量平仓", "无可平仓位"}},
    };
    for (const Case& c : cases) {
        const auto orders = allocate(c.allocator, c.side, c.openClose, c.value);
        ASSERT_EQ(orders.size(), 2u) << c.allocator;
        EXPECT_EQ(Volumes(orders), c.volumes) << c.allocator << " " << c.openClose;
        for (std::size_t i = 0; i < orders.size(); ++i) {
            EXPECT_EQ(orders[i].chOCFlag, c.openClose);
            EXPECT_EQ(orders[i].chRemark.view(), c.remarks[i]) << c.allocator << " " << c.openClose << " " << i;
        }
    }
    const auto today = allocate("等量卖出", 'S', OFFSET_CLOSE_TODAY, 1);
    // Both figures come from the position's today fields: 1 instead of the 3 held overall.
    EXPECT_EQ(today[0].availableVolume, 1);
    EXPECT_EQ(today[0].heldVolume, 1) << "平今仓 shows the part opened today";
}

TEST_F(AllocatorTest, ARandomPriceStaysInItsRangeOnTheTick)
{
    // Kept in a variable because the reference below points to an object it owns.
    auto allocators = MakeAllocators('B');
    COrderAllocator& allocator = *allocators.front();
    allocator.SetOrderParams(100, 'B', 16, "600000", "SH", "浦发银行", 2);
    allocator.SetRandomPrice(10.00, 10.05);
    bool random = false;
    auto params = allocator.GetParams(random);
    params.front().value = 100;
    // Each account stands twice in the group, which gives more prices to check.
    FakeGroup many("多户", {&m_first, &m_second, &m_first, &m_second});
    std::vector<CGroupOrder> out;
    ASSERT_TRUE(allocator.Allocate(m_quotes, params, &many, out));
    for (const CGroupOrder& order : out) {
        // The slack allows for prices such as 10.05, which a double cannot hold exactly.
        EXPECT_GE(order.dOrderPrice, 10.0 - 1e-9);
        EXPECT_LE(order.dOrderPrice, 10.05 + 1e-9);
        // Two decimals mean a tick of 0.01, so the price times 100 has to be a whole number: 10.03
        // gives 1003, give or take rounding.
        const double cents = order.dOrderPrice * 100;
        EXPECT_NEAR(cents, std::round(cents), 1e-6);
    }
}

}  // namespace
}  // namespace tt::trading::groupaccounts

// The position panel's order and deal pages against the paper broker: they ask the account while shown, and only
// then, and list what it answers.

#include "OwnDesk.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/fundarbitrage/Panels.h"
#include "trading/core/api/OrderParams.h"

namespace tt::trading::fundarbitrage {
namespace {

class AccountPages : public test::TradingTest {
protected:
    AccountPages()
    {
        desk.account.Registry().Init(&Host(), ACCT_TYPE_STOCK);
        desk.account.Registry().InitUserInfo();
        Pump();
    }

    /// Whether a query is the stock account's: the trading core asks for a credit account's orders by itself.
    bool OfStockAccount(const Request& request)
    {
        tagReq_Fun1024 query;
        if (request.records.size() < sizeof query)
            return false;
        std::memcpy(&query, request.records.data(), sizeof query);
        return query.acct.szFundAcct.view() == Account(ACCT_TYPE_STOCK).szAcctNo.view();
    }

    /// How often the pages asked the broker for a function over some intervals of their timer. Each interval waits
    /// for its question to reach the broker, so that none waits behind another, or a moment when none is expected.
    int AsksOver(unsigned function, int intervals, bool expected)
    {
        TakeRequests();
        int asked = 0;
        for (int interval = 0; interval < intervals; ++interval) {
            StepTimers(CVQList_PositionRows::kPollInterval);
            const int before = asked;
            const bool reached = WaitUntil(
                [&] {
                    asked += static_cast<int>(std::ranges::count_if(TakeRequests(), [&](const Request& request) {
                        return request.function == function && OfStockAccount(request);
                    }));
                    return expected && asked > before;
                },
                expected ? 5000 : 200);
            EXPECT_EQ(reached, expected) << "interval " << interval;
        }
        return asked;
    }

    OwnDesk desk;
    CVQList_PositionRows orders{desk.Services(), CVQList_PositionRows::ORDERS},
        deals{desk.Services(), CVQList_PositionRows::DEALS};
};

TEST_F(AccountPages, AShownPageAsksTheAccountAtEveryIntervalAndAHiddenOneAsksNothing)
{
    ASSERT_TRUE(orders.Create({}, &Host(), 1, {0, 0, 1000, 300}));
    ASSERT_TRUE(deals.Create({}, &Host(), 2, {0, 0, 1000, 300}));
    deals.ShowWindow(false);
    orders.ShowWindow();
    EXPECT_EQ(AsksOver(FUN_TODAY_ORDERS, 3, true), 3) << "once an interval";

    orders.ShowWindow(false);
    EXPECT_EQ(AsksOver(FUN_TODAY_ORDERS, 2, false), 0) << "a hidden page asks nothing";
    deals.ShowWindow();
    EXPECT_EQ(AsksOver(FUN_TODAY_DEALS, 2, true), 2) << "the deal page asks for deals";
    deals.ShowWindow(false);

    // Shown under a hidden parent it asks nothing either; destroyed, it stops for good.
    Host().ShowWindow(false);
    orders.ShowWindow();
    EXPECT_EQ(AsksOver(FUN_TODAY_ORDERS, 2, false), 0);
    Host().ShowWindow();
    EXPECT_EQ(AsksOver(FUN_TODAY_ORDERS, 1, true), 1);
    orders.DestroyWindow();
    EXPECT_EQ(AsksOver(FUN_TODAY_ORDERS, 2, false), 0);
}

TEST_F(AccountPages, ListTheAccountsOrdersAndItsRealDealsButNoCancels)
{
    GiveShares(ACCT_TYPE_STOCK, "600000", 500);
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    const std::string bought = LastOrder(ACCT_TYPE_STOCK);
    Trade(SIDE_SELL, "600000", 500, 10.50);
    const std::string sold = LastOrder(ACCT_TYPE_STOCK);
    broker->Fill(bought, 600);
    Pump();
    ASSERT_TRUE(orders.Create({}, &Host(), 1, {0, 0, 1000, 300}));
    ASSERT_TRUE(deals.Create({}, &Host(), 2, {0, 300, 1000, 600}));
    orders.ShowWindow();
    deals.ShowWindow();
    ASSERT_TRUE(WaitUntil([&] { return orders.GetRecordCount() == 2 && deals.GetRecordCount() == 1; }, 10000));
    EXPECT_TRUE(Shows(orders, "9.900"));
    EXPECT_TRUE(Shows(orders, "10.500"));
    const auto* deal = deals.GetRecordData<tagAns_Fun1027>(0);
    EXPECT_EQ(deal->szContractNo.view(), bought);
    EXPECT_EQ(int{deal->nDealQty}, 600);
    EXPECT_TRUE(Shows(deals, "定位串")) << "the deals' position string has its column";

    // A cancel shows at the next interval: the order says so, and the cancel's own record is no deal.
    Order(ACCT_TYPE_STOCK, FUN_CANCEL_ORDER,
          StockCancelParam{.cMarket = TRADE_MARKET_SH, .szCode = "600000", .szContractNo = sold});
    ASSERT_EQ(Ask<tagAns_Fun1027>(ACCT_TYPE_STOCK).size(), 2u) << "the account lists the cancel among its deals";
    StepTimers(CVQList_PositionRows::kPollInterval);
    ASSERT_TRUE(WaitUntil([&] { return Shows(orders, "撤-卖出"); }, 5000));
    EXPECT_FALSE(WaitUntil([&] { return deals.GetRecordCount() != 1; }, 500));
}

}  // namespace
}  // namespace tt::trading::fundarbitrage

// The one-key close of an account's holdings: what the dialog offers, and what it sends.

#include "support/trading/TradingTest.h"
#include "trading/core/api/LegChecks.h"
#include "trading/strategy/desk/AccountSelf.h"

#include <gtest/gtest.h>

namespace tt::strategy::desk {
namespace {

class CloseAllDialog : public test::TradingTest {
protected:
    CloseAllDialog()
    {
        quotes.Add("SH", "600101", "甲", SecurityType::AShare, 10);
        GiveShares(ACCT_TYPE_CREDIT, "600101", 1000);
        // The positions list shows the holding, as the broker has just answered it.
        shown = Ask<tagAns_Fun1023_1>(ACCT_TYPE_CREDIT);
        TakeRequests();
    }

    /// The orders of the requests sent since the last call.
    std::vector<tagReq_Fun1010> SentOrders()
    {
        std::vector<tagReq_Fun1010> orders;
        for (const Request& request : TakeRequests()) {
            if (request.function != FUN_STOCK_ORDER)
                continue;
            orders.resize(orders.size() + request.records.size() / sizeof(tagReq_Fun1010));
            std::memcpy(orders.data() + orders.size() - request.records.size() / sizeof(tagReq_Fun1010),
                        request.records.data(), request.records.size());
        }
        return orders;
    }

    std::vector<tagAns_Fun1023_1> shown;
};

TEST_F(CloseAllDialog, OffersAndSellsTheHoldingsThatTheListShowsWhileTheAccountsOwnAnswerIsStillOut)
{
    ASSERT_EQ(shown.size(), 1u);
    // A ticket that has just logged in: its first question of the funds and positions has not been answered yet.
    trading::TicketAccount account(ACCT_TYPE_CREDIT);
    account.Registry().Init(&Host(), ACCT_TYPE_CREDIT);
    account.Registry().InitUserInfo();
    ASSERT_TRUE(account.Current());
    ASSERT_TRUE(account.Rows<tagAns_Fun1023_1>().empty());

    bool listed = false;
    AnswerModal([&](CWnd& dialog) {
        listed = ShowsNow(dialog, "600101");
        ClickText(dialog, "确认平仓");
    });
    const auto batch = RunCloseAllDialog(trading::LiveQuotes(), shown, account, &Host());
    EXPECT_TRUE(listed);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->codes, std::vector<std::string>{"600101"});
    Pump();
    const auto orders = SentOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders.front().szCode.view(), "600101");
    EXPECT_EQ(+orders.front().nQty, 1000);
    EXPECT_EQ(orders.front().cDirection, SIDE_SELL);
}

TEST_F(CloseAllDialog, AHoldingLargerThanOneOrderTakesIsNamedAndLeftOutOnceTheUserAgrees)
{
    quotes.Add("SH", "600102", "乙", SecurityType::AShare, 10);
    GiveShares(ACCT_TYPE_CREDIT, "600102", 1'200'000);
    shown = Ask<tagAns_Fun1023_1>(ACCT_TYPE_CREDIT);
    TakeRequests();
    trading::TicketAccount account(ACCT_TYPE_CREDIT);
    account.Registry().Init(&Host(), ACCT_TYPE_CREDIT);
    account.Registry().InitUserInfo();
    AnswerModal([&](CWnd& dialog) {
        AnswerBox(IDOK);
        ClickText(dialog, "确认平仓");
    });
    const auto batch = RunCloseAllDialog(trading::LiveQuotes(), shown, account, &Host());
    ASSERT_FALSE(Boxes().empty());
    const std::string& named = Boxes().front().text;
    EXPECT_TRUE(named.starts_with(trading::kRefusedOrdersLeftOut)) << named;
    EXPECT_NE(named.find("600102 乙：委托数量须在1到1000000之间"), std::string::npos) << named;
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->codes, std::vector<std::string>{"600101"});
    Pump();
    const auto orders = SentOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders.front().szCode.view(), "600101");
}

}  // namespace
}  // namespace tt::strategy::desk

// The strip of the desk's accounts while accounts log out and in on the home page.

#include "TestDesk.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/desk/Panes.h"

namespace tt::trading::indexarbitrage {
namespace {

class AccountStrip : public test::TradingTest {
protected:
    AccountStrip()
    {
        desk.Open(*this);
        LogInOrOut(desk.accounts, LINK_EVENT_LOGIN, "88010002");
        strip.Create({}, &Host(), 1, {0, 0, 1200, 30});
        strip.Show();
        Pump();
    }

    std::string CurrentStock() const
    {
        const ACCTINFO* account = desk.accounts.GetCurAcctInfoByType(desk.accounts.StockAccountType());
        return account ? account->szAcctNo.str() : "";
    }

    TestDesk desk;
    CVQWnd_AcctInfo strip{desk.Services()};
};

TEST_F(AccountStrip, TheChosenAccountStaysChosenWhileAnotherLogsOutAndInAgain)
{
    CComboBox* chooser = FirstCombo(strip);
    ASSERT_TRUE(chooser);
    ASSERT_EQ(ShownChoice(*chooser), "88010001");
    chooser->SetFocus();
    Press(VK_DOWN);
    Pump();
    ASSERT_EQ(ShownChoice(*chooser), "88010002");
    ASSERT_EQ(CurrentStock(), "88010002");

    LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, "88010001");
    EXPECT_EQ(ShownChoice(*chooser), "88010002");
    EXPECT_EQ(CurrentStock(), "88010002");
    LogInOrOut(desk.accounts, LINK_EVENT_LOGIN, "88010001");
    EXPECT_EQ(ShownChoice(*chooser), "88010002");
    EXPECT_EQ(CurrentStock(), "88010002");

    // Once the chosen account has gone, the chooser takes the one in its place (here the credit account after the
    // stock accounts), and keeps it when the other comes back.
    LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, "88010002");
    EXPECT_EQ(ShownChoice(*chooser), "88040001");
    EXPECT_EQ(CurrentStock(), "88040001");
    LogInOrOut(desk.accounts, LINK_EVENT_LOGIN, "88010002");
    EXPECT_EQ(ShownChoice(*chooser), "88040001");
    EXPECT_EQ(CurrentStock(), "88040001");
}

}  // namespace
}  // namespace tt::trading::indexarbitrage

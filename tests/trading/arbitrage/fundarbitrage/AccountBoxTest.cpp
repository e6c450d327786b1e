// The desk's account box while accounts log out and in on the home page.

#include "OwnDesk.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/fundarbitrage/HeadWnd.h"

namespace tt::trading::fundarbitrage {
namespace {

// Fills the desk's account registry before creating the head window, then compares the window's
// combo box with the desk's current account as login events arrive.
class AccountBox : public test::TradingTest {
protected:
    AccountBox()
    {
        Accounts().Init(&Host(), ACCT_TYPE_STOCK);
        Accounts().InitUserInfo();
        head.Create({}, &Host(), 1, {0, 0, 1200, 200});
        head.Show();
        Pump();
    }

    CUserInfoMgr& Accounts() { return desk.account.Registry(); }

    OwnDesk desk;
    // Declared after desk, whose services it takes, so it is destroyed first.
    CVQWnd_Head head{desk.Services()};
};

TEST_F(AccountBox, TheChosenAccountStaysShownAndCurrentWhileAnotherLogsOutAndInAgain)
{
    LogInOrOut(Accounts(), LINK_EVENT_LOGIN, "88010002");
    CComboBox* box = FirstCombo(head);
    ASSERT_TRUE(box);
    box->SetFocus();
    Press(VK_DOWN);
    Pump();
    ASSERT_EQ(ShownChoice(*box), "88010002");

    // The account that leaves is not the chosen one, so the selection must survive both changes to
    // the list.
    LogInOrOut(Accounts(), LINK_EVENT_LOGOUT, "88010001");
    EXPECT_EQ(ShownChoice(*box), "88010002");
    LogInOrOut(Accounts(), LINK_EVENT_LOGIN, "88010001");
    EXPECT_EQ(ShownChoice(*box), "88010002");
    // Stops the test before the next line would dereference null.
    ASSERT_TRUE(desk.account.Current());
    EXPECT_EQ(desk.account.Current()->szAcctNo, "88010002");
}

}  // namespace
}  // namespace tt::trading::fundarbitrage

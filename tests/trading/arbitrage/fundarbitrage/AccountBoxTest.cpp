// The desk's account box while accounts log out and in on the home page.

#include "OwnDesk.h"
#include "frameworkapi/controls/Controls.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/fundarbitrage/HeadWnd.h"
#include "trading/core/api/AccountLogin.h"

namespace tt::trading::fundarbitrage {
namespace {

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

    /// Logs an account in or out on the home page and tells the desk's registry, as its view does.
    void Tell(LinkEvent event, std::string_view number)
    {
        ACCTINFO& account = AccountNamed(number);
        ACCTLINKINFO link{account.nLinkId, account.nAcctType};
        if (event == LINK_EVENT_LOGIN) {
            ASSERT_TRUE(LogIn(account));
            link.nLinkId = account.nLinkId;
        } else {
            LogOut(account);
        }
        Accounts().OnLinkEvent(event, reinterpret_cast<LPARAM>(&link));
        Pump();
    }

    CComboBox& Box()
    {
        for (CWnd* child : head.GetChildren())
            if (auto* combo = dynamic_cast<CComboBox*>(child))
                return *combo;
        throw std::logic_error("no account box");
    }
    std::string Shown() { return Box().GetCurSel() < 0 ? "" : Box().GetLBText(Box().GetCurSel()); }

    OwnDesk desk;
    CVQWnd_Head head{desk.Services()};
};

TEST_F(AccountBox, TheChosenAccountStaysShownAndCurrentWhileAnotherLogsOutAndInAgain)
{
    Tell(LINK_EVENT_LOGIN, "88010002");
    Box().SetFocus();
    Press(VK_DOWN);
    Pump();
    ASSERT_EQ(Shown(), "88010002");

    Tell(LINK_EVENT_LOGOUT, "88010001");
    EXPECT_EQ(Shown(), "88010002");
    Tell(LINK_EVENT_LOGIN, "88010001");
    EXPECT_EQ(Shown(), "88010002");
    ASSERT_TRUE(desk.account.Current());
    EXPECT_EQ(desk.account.Current()->szAcctNo, "88010002");
}

}  // namespace
}  // namespace tt::trading::fundarbitrage

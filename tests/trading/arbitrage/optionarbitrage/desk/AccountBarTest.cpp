// The desk's account bar while accounts log out and in on the home page.

// Before Qt's headers, whose keyword `slots` would stand for a member of a position's leg.
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"

#include "frameworkapi/controls/Controls.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/desk/MainWindow.h"
#include "trading/core/api/AccountLogin.h"

namespace tt::trading::optionarbitrage {
namespace {

class AccountBar : public test::TradingTest {
protected:
    AccountBar()
    {
        own.accounts.Init(&Host(), ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT | ACCT_TYPE_OPTION);
        own.accounts.InitUserInfo();
        desk.Create(&Host(), {0, 0, 1500, 800});
        desk.Show();
        Pump();
    }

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
        own.accounts.OnLinkEvent(event, reinterpret_cast<LPARAM>(&link));
        Pump();
    }

    CComboBox& StockBox()
    {
        for (CWnd* child : desk.AccountBar().GetChildren())
            if (auto* combo = dynamic_cast<CComboBox*>(child))
                return *combo;
        throw std::logic_error("no account box");
    }
    std::string Shown() { return StockBox().GetCurSel() < 0 ? "" : StockBox().GetLBText(StockBox().GetCurSel()); }
    std::string Opening() const { return own.tradeSets.GetTradeSet().open.stock.account.szAcctNo.str(); }

    OwnDesk own{"AccountBar"};
    CVQWnd_OptionArbitrage desk{own.Services()};
};

TEST_F(AccountBar, TheChosenStockAccountStaysChosenWhileAnotherLogsOutAndInAgain)
{
    Tell(LINK_EVENT_LOGIN, "88010002");
    Tell(LINK_EVENT_LOGIN, "88010003");
    StockBox().SetFocus();
    Press(VK_DOWN);
    Press(VK_DOWN);
    Pump();
    ASSERT_EQ(Shown(), "88010003");
    ASSERT_EQ(Opening(), "88010003");

    Tell(LINK_EVENT_LOGOUT, "88010001");
    Tell(LINK_EVENT_LOGIN, "88010001");
    EXPECT_EQ(Shown(), "88010003");
    EXPECT_EQ(Opening(), "88010003");
    const ACCTINFO* current = own.accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->szAcctNo, "88010003");

    // Once it has gone the first of the list serves the openings.
    Tell(LINK_EVENT_LOGOUT, "88010003");
    EXPECT_EQ(Shown(), "88010002");
    EXPECT_EQ(Opening(), "88010002");
}

}  // namespace
}  // namespace tt::trading::optionarbitrage

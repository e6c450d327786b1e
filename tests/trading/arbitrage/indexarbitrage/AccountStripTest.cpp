// The strip of the desk's accounts while accounts log out and in on the home page.

#include "TestDesk.h"
#include "frameworkapi/controls/Controls.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/desk/Panes.h"
#include "trading/core/api/AccountLogin.h"

namespace tt::trading::indexarbitrage {
namespace {

class AccountStrip : public test::TradingTest {
protected:
    AccountStrip()
    {
        desk.Open(*this);
        LogInAgain("88010002");
        strip.Create({}, &Host(), 1, {0, 0, 1200, 30});
        strip.Show();
        Pump();
    }

    /// Logs an account in on the home page and tells the desk, as its view does.
    void LogInAgain(std::string_view number)
    {
        ACCTINFO& account = AccountNamed(number);
        ASSERT_TRUE(LogIn(account));
        desk.accounts.AddUserInfo({account.nLinkId, account.nAcctType});
        Pump();
    }
    void LogOutAgain(std::string_view number)
    {
        ACCTINFO& account = AccountNamed(number);
        const ACCTLINKINFO link{account.nLinkId, account.nAcctType};
        LogOut(account);
        desk.accounts.DelUserInfo(link);
        Pump();
    }

    CComboBox& StockChooser()
    {
        for (CWnd* child : strip.GetChildren())
            if (auto* combo = dynamic_cast<CComboBox*>(child))
                return *combo;
        throw std::logic_error("no chooser");
    }
    std::string Shown(CComboBox& combo) { return combo.GetCurSel() < 0 ? "" : combo.GetLBText(combo.GetCurSel()); }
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
    CComboBox& chooser = StockChooser();
    ASSERT_EQ(Shown(chooser), "88010001");
    chooser.SetFocus();
    Press(VK_DOWN);
    Pump();
    ASSERT_EQ(Shown(chooser), "88010002");
    ASSERT_EQ(CurrentStock(), "88010002");

    LogOutAgain("88010001");
    EXPECT_EQ(Shown(chooser), "88010002");
    EXPECT_EQ(CurrentStock(), "88010002");
    LogInAgain("88010001");
    EXPECT_EQ(Shown(chooser), "88010002");
    EXPECT_EQ(CurrentStock(), "88010002");

    // Once the chosen account has gone, the chooser takes the one in its place (here the credit account after the
    // stock accounts), and keeps it when the other comes back.
    LogOutAgain("88010002");
    EXPECT_EQ(Shown(chooser), "88040001");
    EXPECT_EQ(CurrentStock(), "88040001");
    LogInAgain("88010002");
    EXPECT_EQ(Shown(chooser), "88040001");
    EXPECT_EQ(CurrentStock(), "88040001");
}

}  // namespace
}  // namespace tt::trading::indexarbitrage

// The desk's account bar while accounts log out and in on the home page.

// Before Qt's headers, whose keyword `slots` would stand for a member of a position's leg.
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"

#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/desk/MainWindow.h"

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

    std::string Opening() const { return own.tradeSets.GetTradeSet().open.stock.account.szAcctNo.str(); }

    OwnDesk own{"AccountBar"};
    CVQWnd_OptionArbitrage desk{own.Services()};
};

TEST_F(AccountBar, TheChosenStockAccountStaysChosenWhileAnotherLogsOutAndInAgain)
{
    CComboBox* box = ChooseThirdStockAccount(own.accounts, desk.AccountBar());
    ASSERT_TRUE(box);
    ASSERT_EQ(ShownChoice(*box), "88010003");
    ASSERT_EQ(Opening(), "88010003");

    LogInOrOut(own.accounts, LINK_EVENT_LOGOUT, "88010001");
    LogInOrOut(own.accounts, LINK_EVENT_LOGIN, "88010001");
    EXPECT_EQ(ShownChoice(*box), "88010003");
    EXPECT_EQ(Opening(), "88010003");
    const ACCTINFO* current = own.accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->szAcctNo, "88010003");

    // Once it has gone the first of the list serves the openings.
    LogInOrOut(own.accounts, LINK_EVENT_LOGOUT, "88010003");
    EXPECT_EQ(ShownChoice(*box), "88010002");
    EXPECT_EQ(Opening(), "88010002");
}

TEST_F(AccountBar, TheFundsOfAnAccountThatLoggedOutAreNoLongerShown)
{
    // The only option account logs out: the bar keeps none of its figures.
    const auto showsFunds = [&] { return Shows(desk.AccountBar(), "权益:1000.00万"); };
    ASSERT_TRUE(WaitUntil([&] {
        own.accounts.GetCurDataMgrByUserType(ACCT_TYPE_OPTION)->SendRequest(FUN_OPT_FUNDS_AND_POSITIONS, SUB_FUNDS);
        Pump();
        return showsFunds();
    }));
    LogInOrOut(own.accounts, LINK_EVENT_LOGOUT, "88080001");
    EXPECT_FALSE(showsFunds());
    EXPECT_TRUE(Shows(desk.AccountBar(), "可用:--.--万  市值:--.--万"));
}

}  // namespace
}  // namespace tt::trading::optionarbitrage

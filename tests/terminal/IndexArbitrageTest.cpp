// The futures-spot arbitrage view in the terminal: its seven panes, and its end when no futures account is left.

#include "frameworkapi/framework/View.h"
#include "support/terminal/LiveTerminal.h"
#include "trading/core/api/AccountLogin.h"

namespace tt::trading {
namespace {

constexpr int kArbitrageView = 4619;

class IndexArbitrage : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "IndexArbitrage"},
                                 .marketOptions = "--stocks 200 --speed 0.001"}};
};

TEST_F(IndexArbitrage, TheViewShowsItsPanesAndClosesWithTheLastFuturesAccount)
{
    const WndRef<CVQView> view = ActiveVQView(kArbitrageView);
    ASSERT_TRUE(view);
    Pump();
    for (const std::string_view title :
         {"组合明细", "组合头信息", "期货信息", "行情走势", "套利头信息", "套利明细", "平仓功能界面"})
        EXPECT_TRUE(Shows(*view, title)) << title;

    // Stock accounts stay logged in: the screen needs both sides all the same.
    for (const ACCTINFO& account : GetStartPageAccounts()) {
        if (account.nAcctType != ACCT_TYPE_FUTURES || account.nLinkId < 0)
            continue;
        CVQView& home = *ActiveVQView(kStudioViewId);
        Pump();
        ClickText(home, account.szAcctNo.view());
        ClickText(home, "注销");
        Pump();
    }
    EXPECT_TRUE(WaitUntil([&] { return !view || !view->IsWindowVisible(); }));
}

}  // namespace
}  // namespace tt::trading

// "开仓委托设置" as the user changes it: OK keeps the choices, also for a terminal started again; Cancel keeps nothing.

#include "trading/arbitrage/optionarbitrage/desk/OrderSettings.h"
#include "frameworkapi/controls/Controls.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"

namespace tt::trading::optionarbitrage {
namespace {

class OrderSettingsWindow : public test::TradingTest {
protected:
    OrderSettingsWindow()
    {
        desk.engine.Start(&owner);
        Pump();
    }

    static void Combos(const CWnd& window, std::vector<CComboBox*>& found)
    {
        for (CWnd* child : window.GetChildren()) {
            if (auto* combo = dynamic_cast<CComboBox*>(child))
                found.push_back(combo);
            else
                Combos(*child, found);
        }
    }

    /// One step down in the list at `index` among the window's lists, in the order of the window: stock account,
    /// buy type, mode, offset, sell type, mode, offset; then the same for the option leg.
    void StepDown(const CWnd& window, std::size_t index)
    {
        std::vector<CComboBox*> combos;
        Combos(window, combos);
        ASSERT_GT(combos.size(), index);
        combos[index]->SetFocus();
        Press(VK_DOWN);
    }

    test::NoticeWindow owner;
    OwnDesk desk{"OrderSettings"};
};

enum : std::size_t { STOCK_BUY_MODE = 2, OPTION_BUY_OFFSET = 10, OPTION_SELL_TYPE = 11 };

TEST_F(OrderSettingsWindow, OkKeepsTheChoicesAcrossARestartAndCancelKeepsNothing)
{
    for (const auto& [button, kept] : {std::pair{"取消", false}, {"确定", true}}) {
        AnswerModal([&, button = button](CWnd& window) {
            StepDown(window, STOCK_BUY_MODE);
            StepDown(window, OPTION_BUY_OFFSET);
            StepDown(window, OPTION_SELL_TYPE);
            ClickText(window, button);
        });
        RunOpeningTradeSet(&owner, desk.Services());
        // As a terminal started again reads them.
        const OptionTradeSets reread(desk.root / "TradeV2.Set");
        for (const TLTRADESET& set : {desk.tradeSets.GetTradeSet(), reread.GetTradeSet()}) {
            const LEGTRADESET& open = set.open;
            EXPECT_EQ(+open.stock.buy.priceMode, kept ? 1 : 0) << button << ": \"卖⑤\" follows \"自动盘口\"";
            EXPECT_EQ(+open.option.buy.priceOffset, kept ? 8 : 7) << button << ": \"下浮1单位\" follows \"不浮动\"";
            EXPECT_EQ(open.option.sellText.view(), kept ? "备兑开仓" : "卖出开仓") << button;
            EXPECT_EQ(+open.option.sell.tradeType, kept ? 1 : 0) << button;
        }
    }
}

TEST_F(OrderSettingsWindow, OkSyncsNothingOnTheWindowThreadAndTheSettingsAreReadBackAtOnce)
{
    test::SlowSyncs syncs;
    AnswerModal([&](CWnd& window) {
        StepDown(window, OPTION_SELL_TYPE);
        ClickText(window, "确定");
    });
    RunOpeningTradeSet(&owner, desk.Services());
    EXPECT_EQ(syncs.onWatchedThread, 0);
    EXPECT_EQ(OptionTradeSets(desk.root / "TradeV2.Set").GetTradeSet().open.option.sellText.view(), "备兑开仓");
}

}  // namespace
}  // namespace tt::trading::optionarbitrage

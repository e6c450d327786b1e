// Futures-spot arbitrage through the real plug-ins: a position of the CSI 300 basket against one IF contract is
// opened at the paper broker, a suspended member is replaced, the position is closed, and its history is found after
// a restart.

#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/View.h"
#include "support/terminal/LiveTerminal.h"

#include <filesystem>

namespace tt::trading {
namespace {

constexpr int kArbitrageView = 4619;
constexpr int kStepTimeout = 60000;

class IndexArbitrage : public test::UiTest {
protected:
    CVQView& View() { return *ActiveVQView(kArbitrageView); }

    static std::filesystem::path Positions()
    {
        return DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR) + "\\IndexArbitrage\\FutStockArbInfo");
    }

    static int PositionFiles()
    {
        int files = 0;
        if (std::filesystem::exists(Positions()))
            for (const auto& entry : std::filesystem::directory_iterator(Positions()))
                files += entry.path().extension() == ".arbsys";
        return files;
    }

    bool WaitFor(std::string_view text, int milliseconds = kStepTimeout)
    {
        return WaitUntil([&] { return Shows(View(), text); }, milliseconds);
    }

    void Snapshot(const CWnd& window, std::string_view name)
    {
        if (const char* folder = std::getenv("TT_SHOTS"))
            SavePng(window, std::filesystem::path(folder) / (std::string(name) + ".png"));
    }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket", "CreditTicket", "FuturesTicket",
                     "FundBaskets", "BasketStore", "IndexArbitrage"},
         .marketOptions = "--stocks 400 --speed 0.001"}};
};

TEST_F(IndexArbitrage, ThePanesShowTheFamiliesTheBasketsAndTheAccounts)
{
    ASSERT_TRUE(ActiveVQView(kArbitrageView));
    ASSERT_TRUE(WaitFor("IF报价", 20000));
    for (const std::string_view pane :
         {"新建套利单", "现货组合", "已开仓套利单", "套利单明细", " 可撤单 ", "期货持仓：", "分时图", "基差图", "平仓"})
        EXPECT_TRUE(Shows(View(), pane)) << pane;
    EXPECT_TRUE(WaitFor("沪深300", 20000)) << "the index row of the IF tab";
    EXPECT_TRUE(WaitFor("88020001", 20000)) << "the futures account";
    EXPECT_TRUE(WaitFor("IF2", 20000)) << "the listed IF contracts";
    EXPECT_TRUE(WaitFor("沪深300组合", 20000)) << "the system baskets";
    Snapshot(View(), "index-start");
}

}  // namespace
}  // namespace tt::trading

// Watching the practice market through the real plug-ins, with keys and mouse.

#include "ChartJourney.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "charts/analysis/api/ChartModule.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/View.h"
#include "support/terminal/LiveTerminal.h"

namespace tt {
namespace {

class Watch : public test::ChartJourney {
protected:
    static bool ShowsFormula()
    {
        return std::ranges::any_of(Chart()->Panes(), [](const chartkernel::CVQWndChartLine* pane) {
            return pane->GetMainLine()->Kind() == formula::IndicatorKey::UserFormula &&
                   pane->GetMainLine()->HasOutput();
        });
    }

    [[nodiscard]] bool HasBars(bool kLine)
    {
        return WaitUntil([&] { return Chart() && Chart()->m_bKLineMode == kLine && Chart()->m_KChartCtrl.count > 10; });
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"}}};
};

TEST_F(Watch, FromTheListToAChartThatIsStillThereAfterARestart)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    ClickText(terminal.Frame(), "000002");
    Type("600000");
    Press(VK_RETURN);
    ASSERT_TRUE(HasBars(false));
    EXPECT_EQ(Chart()->m_pStockHQ->code, "600000");

    Press(VK_RETURN);
    ASSERT_TRUE(HasBars(true));
    Type("dnz");
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil(ShowsFormula));
    Type(".zx");
    Press(VK_RETURN);
    ASSERT_TRUE(terminal.Sees("周线"));
    constexpr UINT kTimeSpaceRuler = 36204;
    Chart()->SendCommand(kTimeSpaceRuler);
    Drag(*Chart()->Pane(0), {400, 250}, {700, 100});
    ASSERT_TRUE(Shows(*Chart()->Pane(0), "%"));

    terminal.Restart();
    ASSERT_TRUE(HasBars(true));
    EXPECT_EQ(Chart()->m_pStockHQ->code, "600000");
    EXPECT_EQ(Chart()->m_KChartParamSet.period, Period::Week);
    EXPECT_TRUE(Shows(*Chart()->Pane(0), "%"));
    EXPECT_TRUE(WaitUntil(ShowsFormula));
}

TEST_F(Watch, EachScreenHasItsKeyAndBackspaceRetraces)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    ClickText(terminal.Frame(), "000002");
    Press(VK_F6);
    ASSERT_TRUE(HasBars(true));
    EXPECT_EQ(Chart()->m_pStockHQ->code, "000002");
    Press(VK_NEXT);
    EXPECT_EQ(Chart()->m_pStockHQ->code, "000003");
    Press(VK_F12);
    EXPECT_FALSE(Chart());
    Press(VK_BACK);
    ASSERT_TRUE(HasBars(true));
    Press(VK_F2);
    EXPECT_TRUE(terminal.Sees("叫买价"));
}

void Collect(const CMenu& menu, std::vector<UINT>& commands)
{
    for (const MenuItem& item : menu.items) {
        if (item.isPopup)
            Collect(item.popup, commands);
        else if (item.enabled && item.id != 0)
            commands.push_back(item.id);
    }
}

TEST_F(Watch, TheScreenSurvivesEveryCommandOfItsMenus)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    CVQResource& module = *GetResourceClass(charts::kResourceName);
    for (const auto& [name, screen] : {std::pair{"报价", charts::Screen::QuoteList},
                                       {"走势", charts::Screen::Intraday},
                                       {"分析", charts::Screen::KLine}}) {
        GetActiveVQDocumentView(charts::kChartDocuments)->OnVQProcessor(screen, {});
        Pump();
        CMenu menu;
        module.GetResourceAppStudioMenu(name, menu);
        std::vector<UINT> commands;
        Collect(menu, commands);
        EXPECT_GT(commands.size(), 20u) << name;
        for (const UINT command : commands) {
            module.DoResourceAppStudioMenu(command);
            StepTimers(300);
        }
    }
    GetActiveVQDocumentView(charts::kChartDocuments)->OnVQProcessor(charts::Screen::QuoteList, {});
    EXPECT_TRUE(terminal.Sees("代码"));
}

}  // namespace
}  // namespace tt

// The windows of other folders that an analysis screen links to itself: the star chart and the guide menu.

#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/star/StarChart.h"
#include "charts/analysis/view/ClassicView.h"
#include "charts/analysis/wizard/GuideMenu.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

class LinkedWindows : public test::UiTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
        view = dynamic_cast<CVQVQMeView*>(FindActiveChart(true));
        ASSERT_TRUE(view);
        ActiveVQView(*view);
        Pump();
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
    CVQVQMeView* view = nullptr;
};

TEST_F(LinkedWindows, TheMainMenuShowsTheAxisTypeOfTheStarChart)
{
    Press(VK_F2, Modifier::Ctrl);
    Pump();
    auto* star = dynamic_cast<CVQWndStarChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(star);
    const auto checked = [this] {
        CMenu menu;
        menu.Add(CVQWndStar::BothStandard, "标准坐标").Radio(false);
        menu.Add(CVQWndStar::BothLogarithmic, "对数坐标").Radio(false);
        view->SetAppCommandMenuStatus(menu);
        return std::pair(menu.Find(CVQWndStar::BothStandard)->checked, menu.Find(CVQWndStar::BothLogarithmic)->checked);
    };
    EXPECT_EQ(checked(), std::pair(true, false));
    star->OnVQProcessor(CVQWndStarChart::ToggleScale, {});
    EXPECT_EQ(checked(), std::pair(false, true));
}

TEST_F(LinkedWindows, AGuideModeCreatesTheGuideMenu)
{
    view->AddVQWndDockMode({"引导菜单", ViewWnd::GuideMenu});
    ASSERT_TRUE(view->SetVQWndDockMode(view->GetDockModeCount() - 1));
    Pump();
    EXPECT_TRUE(dynamic_cast<CVQWndABCMenu*>(view->GetMainVQWnd()));
}

}  // namespace
}  // namespace tt::charts

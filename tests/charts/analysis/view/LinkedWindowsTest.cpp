// The windows of other folders that an analysis screen links to itself: the star chart and the guide menu.

#include "NormalViewTest.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/star/StarChart.h"
#include "charts/analysis/view/ClassicView.h"
#include "charts/analysis/wizard/GuideMenu.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

// The terminal is a member, so it exists before SetUp looks for the view. A failed assertion in
// SetUp skips the test body, so the tests can use view without checking it.
class LinkedWindows : public NormalViewTest {
protected:
    void SetUp() override { OpenNormalView(); }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(LinkedWindows, TheMainMenuShowsTheAxisTypeOfTheStarChart)
{
    Press(VK_F2, Modifier::Ctrl);
    Pump();
    auto* star = dynamic_cast<CVQWndStarChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(star);
    // Builds a new menu on each call with both items unmarked, so a mark can only come from the
    // status call. It asks the view, not the star chart, so the view has to pass on its main
    // window's state. The pair is standard first, logarithmic second.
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

TEST_F(LinkedWindows, TheStarChartSetsTheViewsQuoteColoursBoardAndAssistWindows)
{
    Press(VK_F2, Modifier::Ctrl);
    Pump();
    auto* star = dynamic_cast<CVQWndStarChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(star);
    PropertyPages pages;
    ASSERT_TRUE(star->OnSetPropertyInfo(pages));
    const auto page = [&](std::string_view caption) {
        // Gives the end iterator for an absent caption, so each page is asserted before it is
        // dereferenced.
        return std::ranges::find(pages.pages, caption, &PropertyPage::caption);
    };
    ASSERT_NE(page("报价"), pages.pages.end());
    EXPECT_NE(std::ranges::find(page("报价")->groups, "报价颜色", &PropertyGroup::caption), page("报价")->groups.end());
    EXPECT_NE(std::ranges::find(page("报价")->groups, "报价板", &PropertyGroup::caption), page("报价")->groups.end());
    ASSERT_NE(page("辅助信息"), pages.pages.end());
    ASSERT_FALSE(page("辅助信息")->groups.front().rows.empty());

    // The side lists wear the view's colours.
    const auto* side = dynamic_cast<CVQListCtrl*>(star->Scatter().GetDlgItem(4));
    ASSERT_TRUE(side);
    VQLISTSET_FONT fonts;
    VQLISTSET_COLOR colors;
    VQLISTSET_SET layout;
    view->FillListSettings(fonts, colors, layout);
    EXPECT_EQ(side->m_listColor.row.back1, colors.row.back1);

    // The assist key toggles the board; opened from the main menus it only shows it.
    CVQWnd* board = view->GetVQWnd(ViewWnd::Board);
    // A board that does not exist counts as hidden. The window is fetched again after each
    // command, since the command may be what creates it.
    const bool shown = board && board->IsWindowVisible();
    star->OnVQProcessor(CVQWndStarChart::ShowAssists, {});
    Pump();
    board = view->GetVQWnd(ViewWnd::Board);
    EXPECT_EQ(board && board->IsWindowVisible(), !shown);
    // From here on the same command must only show the board. It is sent twice because a toggle
    // starting from a hidden board would show it and then hide it again.
    star->SetAppCommand();
    for (int twice = 0; twice < 2; ++twice)
        star->OnVQProcessor(CVQWndStarChart::ShowAssists, {});
    Pump();
    board = view->GetVQWnd(ViewWnd::Board);
    EXPECT_TRUE(board && board->IsWindowVisible());
}

TEST_F(LinkedWindows, AGuideModeCreatesTheGuideMenu)
{
    view->AddVQWndDockMode({"引导菜单", ViewWnd::GuideMenu});
    // The added mode is the last one, so its index is the new count less one: with nine modes
    // before, the count is ten and the index 9.
    ASSERT_TRUE(view->SetVQWndDockMode(view->GetDockModeCount() - 1));
    Pump();
    EXPECT_TRUE(dynamic_cast<CVQWndABCMenu*>(view->GetMainVQWnd()));
}

}  // namespace
}  // namespace tt::charts

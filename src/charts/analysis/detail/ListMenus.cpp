/*
 * Holds the shared steps of the detail lists' menus: offering a refresh, showing the menu, and
 * opening the settings of the view's main chart.
 */
#include "charts/analysis/detail/ListMenus.h"

#include "charts/analysis/Language.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {

void AddRefresh(CMenu& menu, UINT refresh)
{
    if (quotes::CanRefresh()) {
        menu.AddSeparator();
        menu.Add(refresh, "刷新数据(&F)").Image(StockIcon::Refresh);
    }
}

void TrackListMenu(CMenu& menu, const CWnd& list, CPoint point)
{
    // Translates the items present now, so they must all be added before this call.
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::DetailMenu); });
    menu.TrackPopupMenu(list.ClientToScreen(point), list);
}

void ShowViewSettings(const CVQWnd& list, std::string_view page, std::string_view group)
{
    CVQView* view = list.GetParentView();
    CVQWnd* chart = view ? view->GetMainVQWnd() : nullptr;
    PropertyPages pages;
    // Without a view, a chart or its property pages nothing opens, and the same goes for a page or
    // group not found below.
    if (!chart || !chart->OnSetPropertyInfo(pages))
        return;
    const auto shown = std::ranges::find(pages.pages, page, &PropertyPage::caption);
    if (shown == pages.pages.end())
        return;
    const auto rows = std::ranges::find(shown->groups, group, &PropertyGroup::caption);
    // The chart takes positions, not captions.
    if (rows != shown->groups.end())
        chart->ActivePropertyPage(static_cast<int>(shown - pages.pages.begin()),
                                  static_cast<int>(rows - shown->groups.begin()));
}

}  // namespace tt::charts

/*
 * Hides companion windows, adds the page-turn settings to a property page, and opens a window's
 * property sheet at a group looked up by caption. These are free functions that keep no state.
 */
#include "charts/analysis/api/KChartHost.h"

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/View.h"

namespace tt::charts {

void CloseCompanion(CVQWnd& window)
{
    CVQView* view = window.GetParentView();
    window.Show(false);
    if (view) {
        view->ShowAssistVQWnd(window.GetVQWndID(), Showing::Hide);
        view->UpdatePropertyInfo();
    }
}

void AddPageTurnRows(PropertyPage& page, const PageTurns& turns)
{
    PropertyGroup& group = page.AddGroup(std::string(kPageTurnGroup));
    group.Row({prop::Check("自动翻屏", turns.enabled)});
    group.Row({prop::Number("翻屏间隔(秒)", turns.seconds, {1, 9999})});
}

// The pages are gathered only to turn the caption into a page and group index. The first exact
// match wins; false means no page has such a group.
bool ActivePropertyGroup(CVQDataChannelCtrl& window, std::string_view caption)
{
    PropertyPages all;
    window.OnSetPropertyInfo(all);
    for (int page = 0; page < std::ssize(all.pages); ++page) {
        const auto& groups = all.pages[page].groups;
        if (const auto group = std::ranges::find(groups, caption, &PropertyGroup::caption); group != groups.end()) {
            window.ActivePropertyPage(page, static_cast<int>(group - groups.begin()));
            return true;
        }
    }
    return false;
}

}  // namespace tt::charts

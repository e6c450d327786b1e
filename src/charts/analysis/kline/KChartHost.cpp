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
    PropertyGroup& group = page.AddGroup("自动翻屏");
    group.Row({prop::Check("自动翻屏", turns.enabled)});
    group.Row({prop::Number("翻屏间隔(秒)", turns.seconds, {1, 9999})});
}

}  // namespace tt::charts

#include "charts/analysis/detail/ListMenus.h"

#include "charts/analysis/Language.h"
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
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::DetailMenu); });
    menu.TrackPopupMenu(list.ClientToScreen(point), list);
}

}  // namespace tt::charts

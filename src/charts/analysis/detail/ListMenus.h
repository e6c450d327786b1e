#pragma once

// What the menus of the detail lists share.

#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::charts {

/// Whether a click lies on the list's head, which keeps the list's own menu of its columns.
inline bool IsOnListHead(const CVQListCtrl& list, CPoint point)
{
    return list.GetLineCount() > 0 && point.y < list.GetItemRect(0).top;
}

/// The items that open the menu of a detail list.
inline void AddCopyAndClose(CMenu& menu, UINT copy, UINT close)
{
    menu.Add(copy, "复制(&C)").Image(StockIcon::Copy);
    menu.Add(close, "关闭");
    menu.AddSeparator();
}

/// The item that closes the menu of a detail list: a refresh from the server, where the feed offers one.
void AddRefresh(CMenu& menu, UINT refresh);
/// Shows the menu of a detail list at the click, in the interface language.
void TrackListMenu(CMenu& menu, const CWnd& list, CPoint point);

}  // namespace tt::charts

#pragma once

// What the menus of the detail lists share.

#include "charts/analysis/api/HongKongLists.h"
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

/// The items that the menus of both Hong Kong lists start with, checked for what a line names (0 codes, 1 names,
/// else both) and which way the list runs, and a separator.
inline void AddHongKongListItems(CMenu& menu, int names, bool vertical)
{
    menu.Add(HongKongListCmd::CodesOnly, "只显示代码").Radio(names == 0);
    menu.Add(HongKongListCmd::NamesOnly, "只显示名称").Radio(names == 1);
    menu.Add(HongKongListCmd::CodesAndNames, "代码和名称都显示").Radio(names != 0 && names != 1);
    menu.AddSeparator();
    menu.Add(HongKongListCmd::Horizontal, "水平列表").Radio(!vertical);
    menu.Add(HongKongListCmd::Vertical, "垂直列表").Radio(vertical);
    menu.AddSeparator();
}

/// The item that closes the menu of a detail list: a refresh from the server, where the feed offers one.
void AddRefresh(CMenu& menu, UINT refresh);
/// Shows the menu of a detail list at the click, in the interface language.
void TrackListMenu(CMenu& menu, const CWnd& list, CPoint point);
/// "属性(&R)" of a list whose records the view keeps: opens the view's chart's settings at the list's group.
void ShowViewSettings(const CVQWnd& list, std::string_view page, std::string_view group);

}  // namespace tt::charts

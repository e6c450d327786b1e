#pragma once

// The commands of the list of raised alarms: its menu's and its keys'.

#include "frameworkapi/ui/KeyTable.h"

namespace tt::quotes::alarms {

/// Commands of the list's menu.
enum ListCommand : UINT {
    CopyAlarms = 32695,
    DeleteSelected = 32667,
    DeleteAll = 32664,
    Settings = 32665,
    OpenMenu = 32591,
    HideAlarms = 32212,
    ShowAlarmChart = 32180,
    BuyAlarmed = 32701,     ///< the security at the cursor
    BuyAllAlarmed = 32702,  ///< those of the chosen alarms, each once
    BuyInAccounts = 32703,  ///< the security at the cursor, in several accounts
};

/// The list's keys: its menu, hiding the view, and the chart of the alarm at the cursor.
inline constexpr KeyRow kAlarmListKeys[] = {
    {.key = VK_DIVIDE, .command = OpenMenu, .text = "环境菜单"},
    {.key = '/', .command = OpenMenu, .text = "环境菜单", .character = true},
    {.key = VK_SPACE, .command = OpenMenu, .text = "环境菜单"},
    {.key = VK_ESCAPE, .command = HideAlarms, .text = "隐藏报警窗口"},
    {.key = VK_RETURN, .command = ShowAlarmChart, .text = "显示报警品种走势"},
};

}  // namespace tt::quotes::alarms

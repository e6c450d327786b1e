#pragma once

// What the book view's panes share: the view's commands, the item tabs' ids, the keys that step through the tabs,
// and how wide the two lists show a line number.

#include "frameworkapi/ui/KeyTable.h"

#include <array>

namespace tt::portfolio {

/// The view's commands, from its lists' menus and keys.
enum BookCommand : UINT {
    kRecalculateCommand = 32771,
    kAddEntryCommand = 32675,
    kDeleteEntryCommand = 32676,
    kChangeEntryCommand = 32677,
    kCopyEntryCommand = 32678,
    kCopyJournalCommand = 7303,
    kExportToBookListCommand = 32792,
    kNotOpenYetCommand = 32673,  ///< offered by no menu; says so
    kShowSecurityEntriesCommand = 18749,
    kShowAllEntriesCommand = 18750,
    kToggleJournalCommand = 17440,
    kPropertiesCommand = 17459,
    kClipImportCommand = 17460,
    kPreviousTabCommand = 32116,
    kNextTabCommand = 32124,
};

/// The items of the subject menu: the first command and the subject's number.
inline constexpr UINT kFirstSubjectCommand = 19200;

/// The commands between the view and its windows.
inline constexpr UINT BOOK_CMD_TAB_SELECTED = 18688, BOOK_CMD_REPORT_REFRESH = 18743,
                      BOOK_CMD_MARKET_VALUE_RECALC = 18744;
/// The item tabs' ids: 18944 and the tab's place.
inline constexpr int kFirstItemTab = 18944;
enum ItemTab { kHoldingsTab = 0, kMarketValueTab, kTradingReportTab, kFundsReportTab, kAssetsReportTab, kItemTabs };

/// The keys of both lists that step through the item tabs.
inline constexpr std::array<KeyRow, 2> kTabKeys{{
    {VK_LEFT, Modifier::None, kPreviousTabCommand, "切换标签"},
    {VK_RIGHT, Modifier::None, kNextTabCommand, "切换标签"},
}};

/// The lists' first column, "序号".
inline constexpr int kLineNumberWidth = 40;

}  // namespace tt::portfolio

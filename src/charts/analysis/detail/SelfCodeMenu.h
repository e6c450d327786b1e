#pragma once

// The popup that adds securities of a detail list to one of the user's self-selected lists.

#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/ui/Menu.h"

#include <span>

namespace tt::charts {

/// The ids of the popup's items.
inline constexpr UINT kFirstSelfCodeItem = 42600, kEndSelfCodeItems = 42900, kNewSelfCodeList = 42999;

inline bool IsSelfCodeItem(UINT command)
{
    return (command >= kFirstSelfCodeItem && command < kEndSelfCodeItems) || command == kNewSelfCodeList;
}

/// Appends "将《name》加入(&A)" with the user's lists, when there are any to offer.
inline void AddSelfCodePopup(CMenu& menu, std::string_view name)
{
    CMenu lists;
    if (CreateAddSelfCodeMenu(lists, SelfCodeMenu::Add) > 0) {
        menu.AddPopup(Format("将《%s》加入(&A)", name), std::move(lists));
        menu.AddSeparator();
    }
}

/// Carries out an item of the popup for these securities.
inline void AddToSelfCode(UINT command, std::span<const quotes::VQLPARAM_STOCKCODE> codes)
{
    if (!codes.empty())
        AddStocksToSelfCode(static_cast<int>(command), {}, codes);
}

}  // namespace tt::charts

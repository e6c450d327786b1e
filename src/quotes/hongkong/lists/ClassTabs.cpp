/*
 * Turns table rows into the tabs of a quote list: `BuildClassTabs` translates each caption and
 * passes the row to `BuildClassTab`, which works out its class.
 */
#include "quotes/hongkong/lists/ClassTabs.h"

#include "quotes/hongkong/lists/ListTexts.h"

namespace tt::quotes::hongkong {

HKQuoteTab BuildClassTab(std::string_view name, TabGroup group, const TabRow& row)
{
    HKQuoteTab tab;
    tab.name = name;
    // An index class ignores `group`.
    tab.classType.id = row.indexClass ? kIndexClassGroup : SystemClassId(static_cast<std::uint32_t>(group));
    // A user's list keeps its marker, which selecting the tab replaces by the list's class.
    tab.classType.position =
        row.classNumber < 0 || row.indexClass ? row.classNumber : SystemClassPosition(row.classNumber);
    // Both fields start equal, so a new tab has all its class's markets selected.
    tab.classType.markets = row.markets;
    tab.classType.selectedMarkets = row.markets;
    return tab;
}

std::vector<HKQuoteTab> BuildClassTabs(TabGroup group, std::span<const TabRow> rows)
{
    std::vector<HKQuoteTab> tabs;
    tabs.reserve(rows.size());
    for (const TabRow& row : rows)
        tabs.push_back(BuildClassTab(DeskText(row.name), group, row));
    return tabs;
}

}  // namespace tt::quotes::hongkong

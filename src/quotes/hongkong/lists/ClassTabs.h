#pragma once

// The tabs of the Hong Kong quote lists: each names a built-in class, or one of the user's lists.

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/Classes.h"

#include <span>
#include <string>
#include <string_view>

namespace tt::quotes::hongkong {

/// The built-in groups of the Hong Kong market: boards and kinds, and the statistic classes.
enum class TabGroup : std::uint32_t { Board = 3, Statistic = 4 };

/// Class ids of a tab that stand for one of the user's lists, resolved when the tab is picked.
inline constexpr int kFirstSelfStocks = -1, kInvestmentList = -2;

/// The markets of a class: the stock market, or the information market of indexes, rates and forex.
inline constexpr std::uint32_t kStockMarkets = 1u << 6, kInformationMarkets = 1u << 9;

/// The document of the index classes: blue chips, red chips, H shares, conglomerates, related instruments and the
/// investment tabs name their class by its number there. The server delivers it ("Hkzsfl.syh"), and the class
/// resource marks a delivered document's id as the system's, as it does with the groups that the selectors read.
inline constexpr GUID kIndexClassGroup = {0x4EE5E89D, 0x4FED, 0x7C24, {'*', 'S', 'y', 's', 't', 'e', 'm', 0xF2}};

/// One tab of a Hong Kong quote list.
struct HKQuoteTab {
    FixedText<64> name;
    VQTradeData_StockClassType classType;

    /// The tab's class number, or one of the user's lists.
    int ClassId() const { return classType.position; }
    bool operator==(const HKQuoteTab&) const = default;
};

/// How a list's table names a tab: its caption, its class number (or a user's list) and where the class lies.
struct TabRow {
    std::string_view name;
    int classNumber = 0;
    bool indexClass = false;  ///< a class of the index-class group, rather than of the built-in group
    std::uint32_t markets = kStockMarkets;
};

/// The tab of a built-in class of `group`, or of the index-class group.
HKQuoteTab BuildClassTab(std::string_view name, TabGroup group, const TabRow& row);

/// The tabs of a table, their captions translated.
std::vector<HKQuoteTab> BuildClassTabs(TabGroup group, std::span<const TabRow> rows);

}  // namespace tt::quotes::hongkong

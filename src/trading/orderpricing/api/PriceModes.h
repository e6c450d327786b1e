#pragma once

// The ways in which an order takes its price from the quote, and the lists that offer them.

#include "base/Export.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tt::orderpricing {

/// The positive codes are the ids of the quote fields that the price comes from.
enum PriceMode : int {
    PRICE_MODE_FIXED = -4,  ///< the user types the price
    PRICE_MODE_AUTO = -3,   ///< as deep into the opposite side of the book as the quantity needs
    PRICE_MODE_LAST_ALIAS = -2,
    PRICE_MODE_MARKET = -1,  ///< priced like PRICE_MODE_AUTO
    PRICE_MODE_LAST = 17,
    PRICE_MODE_BID1 = 40,  ///< to 44 for level 5
    PRICE_MODE_ASK1 = 45,  ///< to 49 for level 5
    PRICE_MODE_LIMIT_UP = 91,
    PRICE_MODE_LIMIT_DOWN = 92,
};

/// The lists of price modes. The first two are alike; the others have one more row.
enum PriceModeTable : int { PRICE_TABLE_PLAIN, PRICE_TABLE_PLAIN2, PRICE_TABLE_WITH_MARKET, PRICE_TABLE_WITH_FIXED };
/// The lists of price offsets: "上浮1单位" or "加1单位".
enum PriceOffsetTable : int { OFFSET_TABLE_FLOAT, OFFSET_TABLE_ADD };

/// One row of such a list.
struct PRICEMODEITEM {
    std::string_view szText;
    int nCode = 0;  ///< a PriceMode, or a number of price steps
};

/// The rows of a list; none for an unknown one.
TT_API std::span<const PRICEMODEITEM> GetPriceModes(int table = PRICE_TABLE_PLAIN);
/// Their texts, for a combo box.
TT_API std::vector<std::string> GetPriceModeList(int table = PRICE_TABLE_PLAIN);
/// The row at an index; an empty one for an index outside the list.
TT_API PRICEMODEITEM GetPriceModeText(int index, int table = PRICE_TABLE_PLAIN);
/// The index of a mode; 0, the automatic price, when the list lacks it.
TT_API int GetPriceModeIndex(int table, int code);
/// The text of a mode; empty when the list lacks it.
TT_API std::string_view GetPriceModeTextByCode(int table, int code);

/// The rows of a list of offsets; none for an unknown one.
TT_API std::span<const PRICEMODEITEM> GetPriceOffsets(int table);
/// Their texts, for a combo box.
TT_API std::vector<std::string> GetPriceOffsetList(int table);
/// The row at an index; an empty one for an index outside the list.
TT_API PRICEMODEITEM GetPriceOffsetText(int index, int table);
/// The index of a number of steps, or -1.
TT_API int GetPriceOffsetIndex(int table, int steps);

}  // namespace tt::orderpricing

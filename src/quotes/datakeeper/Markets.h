#pragma once

// The markets that a page offers: those that the quote service has, in market number order.

#include "base/FixedText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tt {
class Form;
}

namespace tt::datakeeper {

struct MarketChoice {
    int market = 0;
    std::string name;  ///< "深圳市场"
    std::string flag;  ///< "SZ"
    int checked = 0;
};

/// The markets in use, but the user's own ones.
std::vector<MarketChoice> MarketsInUse();
/// A check box for each of them.
void AddMarketChecks(Form& form, std::vector<MarketChoice>& markets);
/// Bit n for each checked market n.
std::uint32_t CheckedMarkets(const std::vector<MarketChoice>& markets);

/// yymmdd of a date, as file names carry it.
std::string ShortDate(int date);

}  // namespace tt::datakeeper

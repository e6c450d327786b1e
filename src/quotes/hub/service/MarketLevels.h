#pragma once

// Market lists such as "SZ2;SH;CF1;": a flag text each, with its data level or without.

#include <string>
#include <string_view>

namespace tt::quotes {

/// The level that the list gives a market, or -1 when it does not name it. A flag alone means 2 for "SZ" and "SH",
/// else 1. Commas separate like semicolons.
int GetMarketLevelFromList(std::string_view market, std::string_view list);

/// Changes one market's level in the user's "Markets" setting, for the next start.
void SetDynDataLevel(std::string_view market, int level);

}  // namespace tt::quotes

#pragma once

#include "frameworkapi/quoteengine/Classes.h"

/// The built-in classes of the two mainland exchanges, as menus and keys name them.
namespace tt::charts::SystemClass {

enum : int {
    All = 1,
    AShares,
    BShares,
    Funds,
    GovernmentBonds,
    CorporateBonds,
    Convertibles,
    Repos,
    Indexes,
    SmallBoard,
    OpenFunds,
    Lofs = 13,
    Etfs,
    GrowthBoard,
    Others = 47,
    SharesAndFunds,
    Shares = 51,
    AllOpenFunds,
    Warrants = 55,
};

inline constexpr std::uint32_t kShenzhen = MarketBit(Market::SZ), kShanghai = MarketBit(Market::SH),
                               kBoth = kShenzhen | kShanghai;

/// The class of that number, with some of its markets chosen.
constexpr VQTradeData_StockClassType System(int number, std::uint32_t markets = kBoth)
{
    return {SystemClassId(1), SystemClassPosition(number), kBoth, markets};
}

}  // namespace tt::charts::SystemClass

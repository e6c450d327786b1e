#pragma once

#include "base/Export.h"

#include <optional>
#include <string>

namespace tt::trading {

/// What an order is, as far as the exchange's own rules look at it.
struct ExchangeOrder {
    double price = 0;
    std::int64_t quantity = 0;
    /// The day's price limits; both 0 for a security without them.
    double lowerLimit = 0, upperLimit = 0;
    int decimals = 2;
    /// Shares a lot; 1 or less where any quantity trades.
    int lot = 100;
    /// A sale of shares that the account holds, as opposed to a purchase or a sale of borrowed ones.
    bool sellsHolding = false;
    /// What of the holding can be sold today; nothing while the account's positions are not known yet.
    std::optional<std::int64_t> sellable;
};

/// Why the exchange would refuse the order, or nothing when it would take it: a price beyond the day's limits, a
/// quantity of no whole lots (the odd shares of a holding can only be sold, and all at once), or a sale of more than
/// can be sold.
TT_API std::optional<std::string> ExchangeRefusal(const ExchangeOrder& order);

}  // namespace tt::trading

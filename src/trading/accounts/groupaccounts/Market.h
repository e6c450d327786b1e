#pragma once

// What the batch engine reads of the live quote of a security.

#include "trading/core/api/DeskQuotes.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tt::trading::groupaccounts {

/// The trade market number of a market text: "SZT" the transfer market, else by its first two letters "SZ", "SH",
/// "SP" or "CF"; 0 for anything else.
int GetMarketNumber(std::string_view market);

/// One step of a security's price: 0.2 points for an index future, else one unit of its last decimal.
double PriceTick(std::string_view code, int decimals);

/// The facts of a security's quote. The brokers' rows give a commodity contract the market of all commodities ("SP"),
/// which the quotes keep by exchange: it is looked up on each exchange in turn.
std::optional<QuoteFacts> QuoteOf(const DeskQuotes& quotes, std::string_view code, std::string_view market);

/// The price in 1/10000 of a security for an order of a side and volume by a price mode; 0 when the book gives none.
int ModePrice(const DeskQuotes& quotes, std::string_view code, std::string_view market, char side, int mode,
              std::int64_t volume);

/// Today's date yyyymmdd and the time hhmmss, hhmmssmmm, from the program's clock.
int LocalDate();
int LocalTime();
int LocalTimeWithMilliseconds();

}  // namespace tt::trading::groupaccounts

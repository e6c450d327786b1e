#pragma once

// What the batch engine reads of the live quote of a security.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tt::trading::groupaccounts {

/// The figures of one security that a batch needs.
struct QuoteFacts {
    int tradingDate = 0;  ///< yyyymmdd
    std::string name;
    int decimals = 4;
    int lotSize = 1;
    int multiplier = 1;  ///< what one contract holds of its underlying; 1 for a share
    double lastPrice = 0;
    double previousClose = 0;  ///< what the day's moves are measured from
    bool halted = false;
    double upperLimit = 0;  ///< 0 when the security has no limits
    double lowerLimit = 0;
    int limitState = -1;  ///< a LimitState of the trading core
};

/// Reads them; nothing when the security has no quote.
using QuoteSource = std::function<std::optional<QuoteFacts>(std::string_view code, std::string_view market)>;

/// The trade market number of a market text: "SZT" the transfer market, else by its first two letters "SZ", "SH",
/// "SP" or "CF"; 0 for anything else.
int GetMarketNumber(std::string_view market);

/// One step of a security's price: 0.2 points for an index future, else one unit of its last decimal.
double PriceTick(std::string_view code, int decimals);

/// The live quotes unless a test sets its own.
std::optional<QuoteFacts> QuoteOf(std::string_view code, std::string_view market);
void SetQuoteSource(QuoteSource source);

/// The price of a security for an order of a side and volume by a price mode, in 1/10000; 0 when the book gives none.
using ModePriceSource =
    std::function<int(std::string_view code, std::string_view market, char side, int mode, std::int64_t volume)>;

/// The live book unless a test sets its own.
int ModePrice(std::string_view code, std::string_view market, char side, int mode, std::int64_t volume);
void SetModePriceSource(ModePriceSource source);

/// Today's date yyyymmdd and the time hhmmss, hhmmssmmm, from the program's clock.
int LocalDate();
int LocalTime();
int LocalTimeWithMilliseconds();

}  // namespace tt::trading::groupaccounts

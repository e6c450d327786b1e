#pragma once

// What the batch engine reads of the live quote of a security.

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
    double lastPrice = 0;
    bool halted = false;
};

/// Reads them; nothing when the security has no quote.
using QuoteSource = std::function<std::optional<QuoteFacts>(std::string_view code, std::string_view market)>;

/// The live quotes unless a test sets its own.
std::optional<QuoteFacts> QuoteOf(std::string_view code, std::string_view market);
void SetQuoteSource(QuoteSource source);

/// Today's date yyyymmdd and the time hhmmss, hhmmssmmm, from the program's clock.
int LocalDate();
int LocalTime();
int LocalTimeWithMilliseconds();

}  // namespace tt::trading::groupaccounts

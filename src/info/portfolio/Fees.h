#pragma once

// The fees and the cash amount of a journal entry, in the words of the trade.

#include "info/portfolio/api/BookRecords.h"

#include <optional>
#include <string_view>

namespace tt::portfolio {

struct EntryFees {
    double commission = 0;
    double stampTax = 0;
    double transferFee = 0;
    double otherFee = 0;
    double Total() const { return commission + stampTax + transferFee + otherFee; }
};

/// Price times quantity, to the fen.
double ValueOf(const INVEST_DETAIL& entry);

/// The fees of a buy or sell, each to the fen: rates applied to its value and quantity, or the amounts that the entry
/// holds.
EntryFees FeesOf(const INVEST_DETAIL& entry);

/// The cash effect of an entry as the entry dialog computes it, to the fen, from price, quantity and fees; for a cash
/// subject from the amount typed, with the sign that the subject gives it.
double EntryAmount(const INVEST_DETAIL& entry, double typedAmount = 0);

/// A price typed in yuan, in ten-thousandths: "10.5" is 105000, digits past the fourth are dropped.
std::int32_t ParsePrice(std::string_view text);

/// A quantity typed in shares: its whole number, and the end of the range for one beyond it.
std::int32_t ParseQuantity(std::string_view text);

/// A price in yuan in the book's unit, rounded to the nearest ten-thousandth; one beyond the unit's range is its end.
std::int32_t BookPrice(double price);

/// Whether a cash subject's typed amount is money out, so that the amount is stored negative.
bool IsMoneyOut(int subject);

/// The default fee table of the module: A and B shares, bonds, funds and repos of the first ten markets.
FeeTable DefaultFeeTable();

/// The category of a security type in a fee block; 0 when none matches.
int FeeCategoryOf(const FeeBlock& block, std::uint32_t securityType);

}  // namespace tt::portfolio

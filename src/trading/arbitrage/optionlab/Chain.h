#pragma once

// The quotes of one underlying and its options, read once for a pass over many strategies or rows.

#include "frameworkapi/quoteengine/Quote.h"
#include "trading/arbitrage/optionlab/api/CodeTable.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"

#include <optional>
#include <unordered_map>

namespace tt::optionlab {

/// The figures of a quote that option calculations use.
struct MarketQuote {
    double last = 0;
    double bid = 0;  ///< first level
    double ask = 0;
    double previousClose = 0;  ///< of an option, the previous settlement
    double settlement = 0;     ///< previous settlement, for the margin
    double change = 0;         ///< percent
    double volume = 0;
    double openInterest = 0;
    std::int64_t bidVolume = 0;
    std::int64_t askVolume = 0;
    int decimals = 2;

    /// The last price, or the previous close before the first trade.
    double Price() const { return last >= kEpsilonPrice ? last : previousClose; }
    static constexpr double kEpsilonPrice = 1e-8;
};

/// The figures of a full quote.
MarketQuote FiguresOf(const stock_hq& quote);

/// One underlying's quote, its historical volatility and its options' quotes by stock index.
struct ChainSnapshot {
    MarketQuote underlying;
    double volatility = 0;
    std::unordered_map<StockPosition, MarketQuote> options;

    /// The option's quote; zeros when it could not be read.
    const MarketQuote& Of(const ContractEntry& contract) const
    {
        static const MarketQuote none;
        const auto found = options.find(+contract.stockIndex);
        return found == options.end() ? none : found->second;
    }
};

/// Reads the underlying's quote and volatility and every contract's quote from the quote service.
ChainSnapshot ReadChain(const UnderlyingEntry& underlying);
/// The same for the contracts of the given legs only.
ChainSnapshot ReadChain(std::string_view code, std::string_view market, std::span<const ContractEntry> contracts);

/// Years to expiry for `days` calendar days, now; on the expiry day, what is left of the session.
double YearsToExpiry(int days);

}  // namespace tt::optionlab

#pragma once

// What an arbitrage would earn: the opening margin of short options, the days to expiry, and the estimates of put-call
// parity and of the vertical and box spreads, after fees, financing and lending. Plain functions of quotes and the
// user's fee rates, in yuan and in the trade's words; none keeps state.

#include "base/Export.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/tradesettings/SetMgr.h"
#include "trading/core/api/DeskQuotes.h"

#include <optional>

namespace tt::trading::optionarbitrage {

/// The figures of a quote that the estimates and the monitor read: fetched once per step and passed by reference.
struct OptionLegQuote {
    StockPosition position = 0;
    std::int32_t updateTime = 0;  ///< the quote's time of its last update; an unchanged one may mean a dormant leg
    std::uint32_t type = 0;
    FixedText<17> code;
    FixedText<25> name;
    FixedText<4> market;
    int decimals = 2;
    double last = 0;
    double bid = 0;  ///< first level
    double ask = 0;
    double previousClose = 0;
    std::optional<OPTION_CONTRACT_INFO> contract;  ///< the terms of an option

    static OptionLegQuote Of(const stock_hq& quote);
    /// An exchange-traded fund, whose options and fees differ from a stock's.
    bool IsFund() const { return type == kFundType; }
    bool IsShenzhen() const { return market.view() == "SZ"; }
    bool IsOption() const { return contract.has_value() && (type & 0xF0) == 0x90; }

    static constexpr std::uint32_t kFundType = 35;
};

/// What an arbitrage would earn per set of one contract of each option leg.
struct Estimate {
    double profit = 0;      ///< after fees; above 0 is an opportunity
    double annualised = 0;  ///< profit over the capital it ties up, a year; a fraction
    double fees = 0;
};

/// Which way a parity arbitrage trades.
enum class ParityDirection {
    Forward,  ///< 正向: buy the underlying at its ask and the put at its ask, sell the call at its bid
    Reverse,  ///< 反向: sell the underlying short at its bid, sell the put at its bid, buy the call at its ask
};

/// The spreads that `CalcSpreadValue` values.
enum class SpreadValuation {
    CallVertical,  ///< sell the lower call at its bid, buy the higher call at its ask
    PutVertical,   ///< sell the higher put at its bid, buy the lower put at its ask
    Box,           ///< both verticals together
    ReverseBox,    ///< the opposite sides of the box
};

/// The opening margin of `contracts` short contracts, with the broker's multiple; 0 without option terms or for a
/// type that is neither call nor put.
TT_API double CalcOptionMargin(const OptionLegQuote& underlying, const OptionLegQuote& option,
                               const FEERATEALLDATA& fees, int contracts);

/// What one phase's fills of a stock or fund leg cost at the user's rates: the commission, at least the least of one
/// order, and of a stock its transfer fee and, on a sale, its stamp duty. Nothing when nothing filled. `accountType`
/// is that of the account that traded it: 1 ordinary, 4 credit.
TT_API double StockFillFees(const OptionLegQuote& security, const FEERATEALLDATA& fees, int accountType, char side,
                            bool lendingSale, double amount);

/// What one phase's fills of `contracts` option contracts worth `amount` cost at the user's rates: so much a
/// contract and the premium rate, at least the least of one order. `underlying` tells a fund's options from a
/// stock's.
TT_API double OptionFillFees(const OptionLegQuote& underlying, const FEERATEALLDATA& fees, int contracts,
                             double amount);

/// Calendar days from `today` to the option's expiry, for annualising: 1 to 366; expired options and securities
/// without option terms count 1.
TT_API int GetDaysToExpiry(const OptionLegQuote& option, int today);

/// Parity of a call and a put of one strike and expiry on their underlying, held to expiry. `stockAccountType` is
/// that of the account that trades the stock leg: 1 ordinary, 4 credit (a forward trade on another type charges
/// nothing for the stock). Zero when a price that the chosen direction trades at is missing.
TT_API Estimate CalcParityValue(const OptionLegQuote& underlying, const OptionLegQuote& call, const OptionLegQuote& put,
                                const FEERATEALLDATA& fees, ParityDirection direction, int stockAccountType, int today);

/// A spread of one expiry: `lowCall` and `highCall` are the calls of the lower and higher strike, `lowPut` and
/// `highPut` the puts. Zero when a price or the terms that the valuation needs are missing.
TT_API Estimate CalcSpreadValue(const OptionLegQuote& underlying, const OptionLegQuote& lowCall,
                                const OptionLegQuote& highCall, const OptionLegQuote& lowPut,
                                const OptionLegQuote& highPut, const FEERATEALLDATA& fees, SpreadValuation kind,
                                int today);

}  // namespace tt::trading::optionarbitrage

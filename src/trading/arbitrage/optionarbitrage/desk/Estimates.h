#pragma once

// What the strategy waiting to be opened would earn, from the quotes of its legs: the estimate that the open pane
// and the open confirmation show.

#include "trading/arbitrage/optionarbitrage/api/Calculators.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"

#include <optional>
#include <span>

namespace tt::trading::optionarbitrage {

/// What the estimate reads of a leg.
struct EstimatedLeg {
    std::string code, market;
    int accountType = 0;  ///< 1 stock, 4 credit, 8 option
    char callPut = 0;
    char side = 0;
};
EstimatedLeg EstimatedLegOf(const OPSTRATEGYLEG& leg);
EstimatedLeg EstimatedLegOf(const OPENPOSPARAM& leg);

/// The estimate of one set of a parity, vertical or box strategy at those fee rates; nothing for an own strategy. The
/// strategy's name tells a put spread ("-P") and a reverse box ("-R").
std::optional<Estimate> EstimateStrategy(const DeskQuotes& quotes, int kind, std::string_view name,
                                         std::span<const EstimatedLeg> legs, int stockAccountType,
                                         const FEERATEALLDATA& fees);
/// "预估收益;%.2f元  年化R:%0.1f%%" of so many sets of a set's estimate, or its dashes without an estimate: the sets
/// earn so many times what one does, at the same annual rate.
std::string EstimateText(const std::optional<Estimate>& estimate, double sets);

/// The quote of a security by code, as the estimates read it.
std::optional<OptionLegQuote> QuoteOf(const DeskQuotes& quotes, std::string_view code, std::string_view market);
/// The margin of selling `sets` of an option at those fee rates; 0 for a quote without option terms.
double ShortOptionMargin(const DeskQuotes& quotes, std::string_view code, std::string_view market, int sets,
                         const FEERATEALLDATA& fees);

}  // namespace tt::trading::optionarbitrage

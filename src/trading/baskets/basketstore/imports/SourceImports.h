#pragma once

// Members of a basket from what the terminal already knows: a class of securities, an ETF's creation list and an
// account's holdings.

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "quotes/hub/api/EtfList.h"
#include "trading/baskets/basketstore/imports/CombImport.h"

namespace tt::baskets {

/// The day bars of a member, oldest first.
using DayBarsOf = std::function<std::vector<analysisdata>(std::string_view code, std::string_view market)>;
/// A weight basket of a class's members, each weighed by its average amount over its last five days.
ImportResult ImportCombFromBlock(std::span<const stock_hq> members, const DayBarsOf& dayBars);
/// The average amount of the last five bars, or of all when there are fewer; 0 without bars.
double RecentAverageAmount(std::span<const analysisdata> bars);

/// The market of a component that the quote service does not name.
using MarketOfCode = std::function<std::optional<std::string>(std::string_view code)>;
/// A quantity basket of an ETF's creation list, bought.
ImportResult ImportCombFromETF(const quotes::VQETFCreationRedemptionList& list, const MarketOfCode& marketOf);
/// "上证50ETF(510050)", cut to what a head holds.
std::string EtfBasketName(std::string_view name, std::string_view code);

/// A quantity basket of an account's positions.
ImportResult ImportCombFromHold(std::span<const tagAns_Fun1023_1> positions);
/// "<fund account>持仓".
std::string HoldingsBasketName(std::string_view fundAccount);

}  // namespace tt::baskets

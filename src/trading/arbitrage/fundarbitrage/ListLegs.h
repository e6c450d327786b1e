#pragma once

// The legs of a position over an ETF's creation and redemption list: one for each component, then the ETF's own.

#include "quotes/hub/api/EtfList.h"
#include "trading/arbitrage/fundarbitrage/Records.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/EtfLists.h"

#include <vector>

namespace tt::trading::fundarbitrage {

/// The ETF that a position trades, as its legs name it.
struct ListedEtf {
    std::string_view code, name, market;
};

/// The ETF class that a position's head keeps of an ETF's kind: that of its two special lists, else 0.
constexpr int HeadEtfClass(EtfCodeKind kind)
{
    return kind == ETF_KIND_CROSS_MARKET || kind == ETF_KIND_CROSS_BORDER ? kind : 0;
}

/// Takes the figures of the list into a position's head: its cash component, unit value and net value.
void CopyListFigures(STRATEGYTLHEAD& head, const quotes::VQETFCreationRedemptionList& list);

/// The legs for so many units, the basket bought (premium) or sold (discount); a component's market is the one that
/// `quotes` knows it by. A component that must be substituted by cash has nothing to trade.
std::vector<TLLEG> LegsOfList(const quotes::VQETFCreationRedemptionList& list, const ListedEtf& etf, int units,
                              bool premium, const DeskQuotes& quotes);

}  // namespace tt::trading::fundarbitrage

/*
 * Fills in the head and the single leg of an opening position for a test to hand to the position
 * book, which has no part in building them. The accounts come from the caller, so the position
 * belongs to whichever ones the test has logged in.
 */
#pragma once

// A position that the manager takes without quotes: one stock leg, 100 shares of 600000 bought at 9.00.

#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/core/api/QuoteHelpers.h"

#include <string_view>

namespace tt::trading::optionarbitrage {

struct OneLegPosition {
    OPSTRATEGYTLHEAD head;
    OPENPOSPARAM leg;
};

inline OneLegPosition StockLegPosition(std::string_view name, const ACCTINFO& stock, const ACCTINFO& option)
{
    OneLegPosition position;
    OPSTRATEGYTLHEAD& head = position.head;
    head.name = name;
    head.kind = STRATEGY_OWN;
    head.scale = 1;
    // Must agree with the number of legs handed over with the head.
    head.legsOrdered = 1;
    head.state = TL_STATE_OPENING;
    head.stockAccount = stock;
    head.optionAccount = option;
    OPENPOSPARAM& leg = position.leg;
    leg.code = "600000";
    leg.market = "SH";
    leg.securityType = leg.tradeAccountType = ACCT_TYPE_STOCK;
    leg.legKind = LEG_KIND_STOCK;
    leg.tradeTypeText = "直接买入";
    leg.side = leg.strategySide = 'B';
    leg.targetQty = leg.orderQty = 100;
    // Prices are kept as whole ten-thousandths, so 9.00 becomes 90000.
    leg.orderPrice = PriceToInt(9.0);
    return position;
}

}  // namespace tt::trading::optionarbitrage

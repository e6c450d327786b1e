#pragma once

// A parity position of the paper world: buy the ETF, sell its call and buy its put, one contract each.

#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/core/api/QuoteHelpers.h"

#include <string_view>
#include <vector>

namespace tt::trading::optionarbitrage {

inline OPENPOSPARAM PaperLeg(std::string_view code, char side, int quantity, double price, bool option)
{
    OPENPOSPARAM leg;
    leg.code = code;
    leg.market = "SH";
    leg.securityType = leg.tradeAccountType = option ? ACCT_TYPE_OPTION : ACCT_TYPE_STOCK;
    leg.legKind = option ? LEG_KIND_OPTION : LEG_KIND_STOCK;
    leg.tradeTypeText = option ? (side == 'B' ? "买入开仓" : "卖出开仓") : "直接买入";
    leg.side = leg.strategySide = side;
    leg.tradeKind = option ? 'K' : 0;
    leg.optionKind = option ? (code == "10000001" ? 'C' : 'P') : 0;
    leg.targetQty = leg.orderQty = quantity;
    leg.orderPrice = PriceToInt(price);
    leg.multiplier = option ? 10000 : 1;
    return leg;
}

/// The ETF leg of so many shares, then the two options.
inline std::vector<OPENPOSPARAM> PaperParityLegs(int etfShares)
{
    return {PaperLeg("510050", 'B', etfShares, 2.51, false), PaperLeg("10000001", 'S', 1, 0.14, true),
            PaperLeg("10000002", 'B', 1, 0.16, true)};
}

/// A leg of a strategy as the user's strategies keep it; `callPut` is 'C' or 'P' for an option, else 0.
inline OPSTRATEGYLEG StrategyLeg(std::string_view code, int accountType, int quantity, char side, char callPut = 0)
{
    OPSTRATEGYLEG leg;
    leg.code = code;
    leg.market = "SH";
    leg.accountType = accountType;
    leg.quantity = leg.quantityCopy = quantity;
    leg.side = side;
    leg.callPut = callPut;
    return leg;
}

inline OPSTRATEGYTLHEAD PaperParityHead(const ACCTINFO& stockAccount, const ACCTINFO& optionAccount,
                                        std::string_view name = "蓝筹ETF2603@2.4000")
{
    OPSTRATEGYTLHEAD head;
    head.name = name;
    head.kind = STRATEGY_PARITY;
    head.scale = 1;
    head.legsOrdered = 3;
    head.stockAccount = stockAccount;
    head.optionAccount = optionAccount;
    return head;
}

}  // namespace tt::trading::optionarbitrage

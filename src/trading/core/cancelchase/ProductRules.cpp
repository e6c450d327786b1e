#include "trading/core/cancelchase/ProductRules.h"

#include "base/Format.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading {
namespace {

/// Buying and short selling go in whole lots. A chased sale of an odd quantity is sold in whole lots unless the shares
/// that the account can sell come to less than a lot beyond its whole lots: then they go all at once, odd lot and all.
/// Where the holdings do not list the code, a sale that began in whole lots is chased in whole lots.
int InLots(const tagAns_Fun1025& row, CreditDirection direction, int quantity, Purpose purpose,
           std::optional<int> saleable)
{
    const bool chase = purpose == Purpose::Chase;
    if (direction.side == SIDE_BUY ||
        (chase && direction.side == SIDE_SELL && direction.creditFlag == CREDIT_LENDING_SELL))
        return RoundUpToLot(quantity);
    if (!chase || direction.side != SIDE_SELL || OddLotOf(quantity) == 0)
        return quantity;
    if (!saleable)
        return OddLotOf(row.nOrderQty) == 0 ? RoundUpToLot(quantity) : quantity;
    const int wholeLots = RoundDownToLot(quantity);
    return *saleable - wholeLots < kLot ? std::max(quantity, *saleable) : RoundUpToLot(quantity);
}

}  // namespace

NewOrder StockRules::Place(const Working& row, int quantity, int price, Purpose purpose, std::optional<int> saleable)
{
    const bool chases = purpose == Purpose::Chase;
    const std::string market = GetMarketCode(row.cMarket);
    const CreditDirection direction = SplitCreditDirection(row.cBsType, row.cBsSubType);
    const auto [side, creditKind] = direction;
    quantity = InLots(row, direction, quantity, purpose, saleable);
    if (creditKind >= CREDIT_FINANCING_BUY && creditKind <= CREDIT_SELL_TO_REPAY) {
        return {FUN_CREDIT_ORDER,
                CreditOrderParam{row.szCode, market, row.szOrderGroup, quantity, price, side, creditKind}, quantity,
                chases ? Format("证券%s追单", GetBusinessTypeText(side, creditKind)) : "融资融券追单"};
    }
    return {FUN_STOCK_ORDER, StockOrderParam{row.szCode, market, row.szOrderGroup, quantity, price, side}, quantity,
            !chases            ? "证券买卖追单"
            : side == SIDE_BUY ? "证券追买"
                               : "证券追卖"};
}

TRADEPARAM FuturesRules::Cancel(const Working& row)
{
    FuturesCancelParam cancel = MakeCancel(row);
    cancel.cChaseFlag = '1';
    return cancel;
}

NewOrder FuturesRules::Place(const Working& row, int quantity, int price, Purpose purpose)
{
    return {FUN_FUT_ORDER,
            // Shanghai's contracts are quoted apart from the other commodities that share their market number.
            FuturesOrderParam{row.szCode, FuturesExchangeOfRow(row.cMarket, row.cExchangeKind).quoteMarket,
                              row.szOrderGroup, quantity, price, row.cDirection, row.cOpenClose, row.cHedge},
            quantity,
            purpose == Purpose::Reorder  ? "期货买卖追单"
            : row.cDirection == SIDE_BUY ? "期货追买"
                                         : "期货追卖"};
}

NewOrder OptionRules::Place(const Working& row, int quantity, int price, Purpose)
{
    const OptionOrderKind kind{.cDirection = row.cDirection,
                               .cOpenClose = row.cOpenClose,
                               .cCovered = row.cCovered,
                               .cPriceType = PRICE_TYPE_LIMIT};
    return {FUN_OPT_ORDER,
            OptionOrderParam{kind, row.szCode, GetMarketCode(row.cMarket), {}, row.szOrderGroup, price, quantity},
            quantity, "期权买卖追单"};
}

}  // namespace tt::trading

#include "trading/arbitrage/indexarbitrage/HeadTotals.h"

#include "base/Format.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/TradeValues.h"

#include <cmath>

namespace tt::trading::indexarbitrage {
namespace {

/// The price of a stock for the totals: the last, or the previous close before the first trade.
double StockPriceOf(const DeskQuotes& quotes, const ARBDETAIL& row)
{
    const auto quote = quotes.Facts(row.code, row.market);
    if (!quote)
        return 0;
    return quote->lastPrice > 0.000001 ? quote->lastPrice : quote->lastClose;
}

}  // namespace

void SumUpPosition(const DeskQuotes& quotes, ARBHEAD& head, std::span<const ARBDETAIL> rows, bool known, bool underWay)
{
    const double multiplier = head.indexRow.multiplier;
    const auto indexQuote = quotes.Facts(head.indexRow.code, head.indexRow.marketText);
    const double indexPrevious = indexQuote ? indexQuote->lastClose : head.indexRow.previousClose;

    struct Sums {
        double sample = 0, opened = 0, openAmount = 0, closeAmount = 0, profit = 0, left = 0, avgOpen = 0;
        double done = 0, base = 0, weight = 0;
    } futures, stocks;
    // The futures side of the position basis is in points of the contract, as its amounts are (price times contracts);
    // the stocks' yuan are brought to points by the multiplier.
    double futOpenNotional = 0, futPositionPoints = 0, spotPositionValue = 0, spotOpenNotional = 0;
    bool complete = true;
    const bool closing = IsClosingState(head.state);
    for (const ARBDETAIL& row : rows) {
        const bool isFutures = row.accountType == LEG_FUTURES;
        Sums& sums = isFutures ? futures : stocks;
        sums.openAmount += row.openAmount;
        sums.closeAmount += row.closeAmount;
        sums.profit += row.floatProfit;
        const double price = isFutures ? (row.last > 0.000001 ? row.last : indexPrevious) : StockPriceOf(quotes, row);
        if (isFutures) {
            sums.sample += row.sampleQty;
            sums.opened += row.openedQty;
            sums.left += row.leftQty;
            sums.avgOpen += row.avgOpenPrice;
            futOpenNotional += std::fabs(row.openedQty * multiplier * head.openIndex);
            futPositionPoints += Abs(row.leftQty) * row.last;
        } else {
            spotPositionValue += Abs(row.leftQty) * price;
            spotOpenNotional += std::fabs(row.openedQty * row.avgOpenPrice);
        }
        const int done = closing ? row.closedQty : row.openedQty;
        const int goal = closing ? row.openedQty : row.sampleQty;
        if (Abs(done) < Abs(goal))
            complete = false;
        sums.done += Abs(done);
        sums.base += Abs(goal);
        sums.weight += std::fabs((isFutures ? multiplier : 1) * price * goal);
    }
    head.openedFutQty = static_cast<int>(futures.opened);
    head.futPositionQty = static_cast<int>(futures.left);
    head.openedSpotAmount = stocks.openAmount / 10000;
    head.spotPositionValue = spotPositionValue / 10000;
    // Nothing works any more for what is missing: the position waits for the trader, not for the market.
    const std::string_view stateText =
        underWay ? (closing ? kClosingText : kOpeningText) : (closing ? kCloseUnfinishedText : kOpenUnfinishedText);
    if (!known) {
        head.statusText = kStateUnknown;
    } else if (rows.empty()) {
        head.statusText = kOpeningText;
    } else if (!complete) {
        const double total = stocks.weight + futures.weight;
        const double w = total > 0 ? stocks.weight / total : 1;
        double progress = 0;
        if (stocks.base > 0)
            progress += w * stocks.done / stocks.base;
        if (futures.base > 0)
            progress += std::fabs(futures.done / futures.base * (1 - w));
        head.statusText = Format("%s(%.1f%%)", stateText, ShownPercent(100 * progress, 1));
    } else {
        // The state stays as the close window set it: only the text says that the rows are complete.
        head.statusText = closing ? kClosedText : kOpenedText;
    }
    head.openExposureYuan = spotOpenNotional - futOpenNotional;
    head.openExposure = head.openExposureYuan / 10000;
    const double indexLast = indexQuote ? indexQuote->lastPrice : 0;
    const double indexPrice = indexLast < 0.000005 ? indexPrevious : indexLast;
    head.positionExposure = (spotPositionValue - multiplier * std::fabs(futures.left) * indexPrice) / 10000;
    if (multiplier > 0 && futures.sample != 0) {
        // A basis of contracts that were never opened is no basis.
        head.openBasis = futures.opened != 0 ? futures.avgOpen - head.openIndex : 0;
        head.positionBasis = ((futPositionPoints + futures.closeAmount) -
                              (spotPositionValue + stocks.closeAmount - head.openExposureYuan) / multiplier) /
                             std::fabs(futures.sample);
        head.positionBasisCopy = head.positionBasis;
    }
    head.spotProfit = stocks.profit / 10000;
    head.futuresProfit = futures.profit / 10000;
    head.estimatedProfit = (stocks.profit + futures.profit) / 10000;
    const double invested = multiplier * futures.openAmount * 0.3 + stocks.openAmount;
    if (std::fabs(invested) > 0.000005)
        head.yieldPct = (stocks.profit + futures.profit) * 100 / invested;
}

}  // namespace tt::trading::indexarbitrage

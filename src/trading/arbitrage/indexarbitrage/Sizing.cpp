/*
 * Turns a sum of money into share counts for the stocks of a basket. For a quantity basket,
 * UnitsForNotional finds how many units meet the notional and SizeQuantityBasket multiplies the
 * sample quantities by them; a weight basket goes from amount to shares in one pass. The `quoted`
 * flags run parallel to the rows and must be at least as many.
 */
#include "trading/arbitrage/indexarbitrage/Sizing.h"

#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::indexarbitrage {
namespace {

/// A target to whole lots: half a lot or more goes up, and a stock of the basket keeps at least one lot.
int RoundTarget(int target)
{
    // Whole lots pass unchanged, zero included, so the one-lot minimum reaches only odd targets.
    // With a lot of 100, 30 becomes 100 while 0 stays 0.
    if (OddLotOf(target) == 0)
        return target;
    const int rounded = RoundToNearestLot(target);
    return rounded <= 0 ? kLot : rounded;
}

}  // namespace

std::optional<double> UnitsForNotional(std::span<const COMBSTOCK> stocks, const std::vector<bool>& quoted,
                                       double notional, int basis)
{
    double value = 0;
    for (std::size_t row = 0; row < stocks.size(); ++row)
        if (quoted[row])
            value += stocks[row].sampleQty * (basis == BASIS_CURRENT ? stocks[row].last : stocks[row].previousClose);
    if (value <= 0.000001)
        return std::nullopt;
    // A notional of 150 is 1,500,000 yuan; with stocks worth 3,000 yuan a unit it gives 500 units.
    return notional * kYuanPerWan / value;
}

void SizeQuantityBasket(std::span<COMBSTOCK> stocks, double units, bool matched)
{
    for (COMBSTOCK& stock : stocks) {
        // The cast drops the fraction before any rounding to lots. With a lot of 100, an unmatched
        // target of 130 stays 130 and orders 200.
        const int target = static_cast<int>(stock.sampleQty * units);
        stock.targetQty = matched ? RoundTarget(target) : target;
        stock.orderQty = matched ? stock.targetQty : RoundUpToLot(target);
    }
}

void SizeWeightBasket(std::span<COMBSTOCK> stocks, const std::vector<bool>& quoted, double amount, int basis)
{
    for (std::size_t row = 0; row < stocks.size(); ++row) {
        if (!quoted[row])
            continue;
        COMBSTOCK& stock = stocks[row];
        const double price =
            basis == BASIS_CURRENT ? (stock.last > 0.000001 ? stock.last : stock.previousClose) : stock.previousClose;
        int target = price > 0.000001 ? static_cast<int>(amount * kYuanPerWan * stock.weight / price) : 0;
        target = std::max(target, 0);
        const int rest = OddLotOf(target);
        // With a lot of 100 and a last price of 10, a target of 1230 becomes 1200 and hands 300
        // yuan on. A target of 30 falls to 0 and is raised to 100, so the rows after it get 700
        // yuan less. The order of the rows therefore affects the result.
        if (rest >= 1 && rest < kLot / 2) {
            target -= rest;
            amount += rest * stock.last / kYuanPerWan;
            if (target < 1) {
                target = kLot;
                amount -= kLot * stock.last / kYuanPerWan;
            }
        } else if (rest >= kLot / 2) {
            target += kLot - rest;
            amount -= (kLot - rest) * stock.last / kYuanPerWan;
        }
        stock.targetQty = target;
        stock.orderQty = target;
    }
}

}  // namespace tt::trading::indexarbitrage

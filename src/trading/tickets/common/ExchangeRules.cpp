#include "trading/tickets/common/api/ExchangeRules.h"

#include "base/Format.h"

namespace tt::trading {
namespace {

/// Prices compare to far below the smallest tick, whatever the sums before them left over.
constexpr double kPriceTolerance = 1e-7;

bool HasLimits(const ExchangeOrder& order)
{
    return order.upperLimit > 0 && order.lowerLimit > 0;
}

}  // namespace

std::optional<std::string> ExchangeRefusal(const ExchangeOrder& order)
{
    if (HasLimits(order) &&
        (order.price > order.upperLimit + kPriceTolerance || order.price < order.lowerLimit - kPriceTolerance))
        return Format("委托价格%.*f超出涨跌停范围(%.*f-%.*f)！", order.decimals, order.price, order.decimals,
                      order.lowerLimit, order.decimals, order.upperLimit);
    if (order.sellsHolding && order.sellable && order.quantity > *order.sellable)
        return Format("可卖数量不足，最多可卖%lld！", static_cast<long long>(*order.sellable));
    if (order.lot <= 1 || order.quantity % order.lot == 0)
        return std::nullopt;
    // The odd shares left of a holding go in one sale with it: its odd part is the holding's. Before the positions are
    // known, the broker judges that.
    if (order.sellsHolding && (!order.sellable || order.quantity % order.lot == *order.sellable % order.lot))
        return std::nullopt;
    return Format(order.sellsHolding ? "委托数量必须是%d的整数倍，零股须一次全部卖出！" : "委托数量必须是%d的整数倍！",
                  order.lot);
}

}  // namespace tt::trading

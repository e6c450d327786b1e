// A position whose file could not be read, taken up again from the accounts' orders of the day of its group: its file
// was written before its first orders went out, so those orders follow the second that names the file.

#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/core/api/DayOrders.h"

#include <algorithm>
#include <map>

namespace tt::trading::indexarbitrage {
namespace {

/// What one code of a group ordered on the side of its first order, less what was cancelled of it; refusals order
/// nothing.
struct Ordered {
    std::pair<int, int> first{};  ///< date and time of its first order
    char side = 0;
    int quantity = 0;
    int price = 0;
    std::uint8_t market = 0;
    std::string name;
    std::string wave;
};

// Rows of the group are filtered, put in time order and folded by code, so the earliest order of a
// code fixes its side, price, market and name. Buys of 500 with 100 cancelled and then of 200 give
// 600; a later sell of 300 leaves that as it is.
template <class OrderRow>
std::map<std::string, Ordered> OrderedByCode(std::span<const OrderRow> orders, std::string_view group)
{
    std::vector<const OrderRow*> own;
    for (const OrderRow& order : orders)
        if (SameBatch(order.szOrderGroup.view(), group, kPositionBatchLength) &&
            order.szOrderGroup.view().size() >= kPositionBatchLength && order.cOrderCategory != CATEGORY_REJECTED)
            own.push_back(&order);
    // The fold below takes the first row it meets of a code as its opening order, so the sort has
    // to come before it.
    std::ranges::sort(own, {}, [](const OrderRow* order) { return std::pair(+order->nOrderDate, +order->nOrderTime); });
    std::map<std::string, Ordered> byCode;
    for (const OrderRow* order : own) {
        const auto [entry, first] = byCode.try_emplace(order->szCode.str());
        Ordered& ordered = entry->second;
        if (first) {
            ordered.first = {+order->nOrderDate, +order->nOrderTime};
            ordered.side = SideOfDayOrder(*order);
            ordered.price = order->nOrderPrice;
            ordered.market = order->cMarket;
            ordered.name = order->szName.str();
            ordered.wave = order->szOrderGroup.str();
        }
        // A code whose orders were all cancelled stays in the map with quantity 0; LegsOfDayOrders
        // drops it.
        if (SideOfDayOrder(*order) == ordered.side)
            ordered.quantity += order->nOrderQty - order->nCancelQty;
    }
    return byCode;
}

// The quantity is what was ordered and not cancelled, whether filled or not. The caller still has
// to set the direction, which depends on the futures leg.
ARBLEG LegOf(const std::string& code, const Ordered& ordered, int accountType)
{
    const bool futures = accountType == LEG_FUTURES;
    ARBLEG leg;
    leg.code = code;
    leg.name = ordered.name;
    leg.market = futures ? "CF" : ordered.market == TRADE_MARKET_SZ ? "SZ" : "SH";
    leg.accountType = accountType;
    leg.side = ordered.side;
    leg.kind = futures ? OFFSET_OPEN : 0;
    leg.fullQty = leg.orderQty = ordered.quantity;
    // Only the target is signed: a sell of 3 gives -3 here, while fullQty and orderQty stay 3.
    leg.targetQty = ordered.side == SIDE_SELL ? -ordered.quantity : ordered.quantity;
    leg.orderPrice = ordered.price;
    leg.batchNo = ordered.wave;
    // While the leg is opening, UpdateDetail books its fills as opened, and moves it to LEG_OPENED
    // once they reach the target.
    leg.state = LEG_OPENING;
    leg.stateText = kOpeningText;
    return leg;
}

// Adds to what `firsts` already holds, so a call for futures and one for stocks leave the earliest
// time of each group over both accounts. Refused orders count here too.
template <class OrderRow>
void NoteGroups(std::span<const OrderRow> orders, std::map<std::string, std::pair<int, int>>& firsts)
{
    for (const OrderRow& order : orders) {
        const std::string_view batch = order.szOrderGroup.view();
        if (batch.size() < kPositionBatchLength || !batch.starts_with(kBatchPrefix))
            continue;
        const auto when = std::pair(+order.nOrderDate, +order.nOrderTime);
        const auto [entry, first] = firsts.try_emplace(std::string(batch.substr(0, kPositionBatchLength)), when);
        if (!first)
            entry->second = std::min(entry->second, when);
    }
}

}  // namespace

std::optional<std::string> LostGroup(std::int64_t id, const std::set<std::string>& known,
                                     std::span<const tagAns_Fun1113> futures, std::span<const tagAns_Fun1024> stocks)
{
    std::map<std::string, std::pair<int, int>> firsts;
    NoteGroups(futures, firsts);
    NoteGroups(stocks, firsts);
    // The last six digits of the id are the time and those before them the date: an id ending in
    // 093005 gives the time 93005.
    const auto made = std::pair(static_cast<int>(id / 1000000), static_cast<int>(id % 1000000));
    std::optional<std::string> found;
    std::pair<int, int> earliest{};
    for (const auto& [group, first] : firsts) {
        // An order in the very second of the id still qualifies. `known` must hold names cut to
        // kPositionBatchLength, as the keys here are.
        if (known.contains(group) || first.first != made.first || first < made)
            continue;
        if (!found || first < earliest) {
            found = group;
            earliest = first;
        }
    }
    return found;
}

std::vector<ARBLEG> LegsOfDayOrders(std::string_view group, std::span<const tagAns_Fun1113> futures,
                                    std::span<const tagAns_Fun1024> stocks, int stockType)
{
    std::vector<ARBLEG> legs;
    // At most one futures leg is taken, the one with the lowest code that has a quantity left. It
    // goes in first because the direction is read from the front leg, and IArbInfo looks for the
    // futures at index 0.
    for (const auto& [code, ordered] : OrderedByCode(futures, group))
        if (legs.empty() && ordered.quantity > 0)
            legs.push_back(LegOf(code, ordered, LEG_FUTURES));
    // A forward position sells the contract and buys the basket.
    const int direction = legs.empty() || legs.front().side == SIDE_SELL ? ARB_FORWARD : ARB_REVERSE;
    for (const auto& [code, ordered] : OrderedByCode(stocks, group))
        if (ordered.quantity > 0)
            legs.push_back(LegOf(code, ordered, stockType));
    for (ARBLEG& leg : legs)
        leg.direction = direction;
    return legs;
}

}  // namespace tt::trading::indexarbitrage

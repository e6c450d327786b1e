#include "trading/baskets/basketorders/Sending.h"

#include "base/Clock.h"
#include "trading/core/api/TradeMgr.h"

namespace tt::trading::basketorders {
namespace {

/// Every leg is covered by the holding: nothing needed to go out.
bool AllLegsEmpty(std::span<const COMBLEG> legs)
{
    return std::ranges::all_of(legs, [](const COMBLEG& leg) { return leg.orderQty <= 0; });
}

COMBORDERINFO MakeRecord(const NewOrderRequest& request, std::int64_t id, std::string_view groupCode,
                         const DateTime& now)
{
    COMBORDERINFO record;
    COMBORDERHEAD& head = record.head;
    head.name = request.name;
    head.orderGroup = groupCode;
    head.side = request.side;
    head.orderId = id;
    head.openDate = now.date;
    head.openTime = now.time;
    head.units = request.units;
    head.scale = request.scale;
    head.accountOnline = 1;
    head.account = request.account;
    head.settings = request.settings;
    record.viewNumber = request.viewNumber;
    return record;
}

/// The order's own legs: what a leg is to reach, and room for its reports.
std::vector<CombLeg> OrderLegs(std::span<const COMBLEG> sent, const COMBORDERINFO& record)
{
    std::vector<CombLeg> legs;
    legs.reserve(sent.size());
    for (COMBLEG leg : sent) {
        leg.fundAcct = record.head.account.szAcctNo.view();
        leg.openDate = record.head.openDate;
        leg.openTime = record.head.openTime;
        leg.round = COMB_ROUND_OPEN;
        leg.state = record.head.state;
        // The target of the whole order; inventory already counts as filled.
        leg.target = static_cast<std::int32_t>(leg.orderQty) + leg.inventoryUsed;
        legs.push_back({leg, {}});
    }
    return legs;
}

}  // namespace

SendOutcome SendNewOrder(CCombOrderDataMgr& orders, COrderGroupCounter& codes, ITradeMgr& trade, HWND replyTo,
                         NewOrderRequest request)
{
    SendOutcome outcome;
    if (orders.CountAccountOrders(request.account.szAcctNo.view()) >= kMostOrdersPerAccount) {
        outcome.message = kTooManyOrders;
        return outcome;
    }
    if (request.legs.empty() || request.legs.size() > kMostLegs) {
        outcome.message = kNothingTicked;
        return outcome;
    }
    const std::string groupCode = codes.NextGroupCode();
    const std::string batchCode = codes.NextBatchCode(groupCode);
    for (COMBLEG& leg : request.legs)
        leg.side = request.side;
    const LegOrderBatch batch = MakeLegOrders(request.legs, request.settings, batchCode, request.side, COMB_ROUND_OPEN);
    const int sent = SendLegOrders(trade, replyTo, batch, request.legs, request.settings.acctType, request.side);
    const bool coveredByInventory =
        request.side == SIDE_BUY && request.settings.open.useInventory && AllLegsEmpty(request.legs);
    if (sent == 0 && !coveredByInventory) {
        outcome.message = kSendFailed;
        return outcome;
    }
    const DateTime now = Clock::Now();
    MarkSent(request.legs, now);
    const std::int64_t id = orders.MakeOrderId();
    const COMBORDERINFO record = MakeRecord(request, id, groupCode, now);
    auto order = std::make_shared<CCombOrderData>(orders.FolderOf(id));
    const int legCount = static_cast<int>(request.legs.size());
    if (!order->SetOrder(id, request.viewNumber, OrderLegs(request.legs, record)) ||
        !orders.AddOrder(record, std::move(order), legCount, true)) {
        // The orders are out: the user must know that they are not followed here.
        outcome.message = kSendFailed;
        return outcome;
    }
    outcome.orderId = id;
    outcome.legs = std::move(request.legs);
    return outcome;
}

}  // namespace tt::trading::basketorders

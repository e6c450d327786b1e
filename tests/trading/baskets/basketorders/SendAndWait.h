#pragma once

#include "support/ui/UiTest.h"
#include "trading/baskets/basketorders/Sending.h"

namespace tt::trading::basketorders {

/// Sends a new order as 确认买入 does, and waits on the window thread for what became of it.
inline SendOutcome SendAndWait(tt::test::UiDriver& ui, CCombOrderDataMgr& orders, OrderGroupCounter& codes,
                               std::shared_ptr<ITradeMgr> trade, NewOrderRequest request)
{
    const auto outcome = std::make_shared<std::optional<SendOutcome>>();
    SendNewOrder(orders, codes, std::move(trade), 0, std::move(request),
                 [outcome](SendOutcome sent) { *outcome = std::move(sent); });
    if (!ui.WaitUntil([&] { return outcome->has_value(); }))
        return SendOutcome{.orderId = 0, .message = "no outcome", .legs = {}};
    return std::move(**outcome);
}

}  // namespace tt::trading::basketorders

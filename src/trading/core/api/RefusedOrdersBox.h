#pragma once

// The box before a send of many orders that names those the exchange or the account would refuse.

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/LegChecks.h"

#include <span>

namespace tt::trading {

/// Names the orders of a send that would be refused, before the send's own question. Where the others may go without
/// them (`restMayGo`: some are left and the desk sends its orders one by one), the user says whether they go; else
/// nothing goes and the user mends the orders. True when the send goes on without the refused orders. A desk that
/// asks its questions through a seam of its own passes it as `ask`.
template <class Owner, class Ask>
bool MaySendWithoutRefused(Owner* owner, std::span<const RefusedOrder> refused, bool restMayGo, Ask&& ask)
{
    if (refused.empty())
        return true;
    const std::string lines = RefusedOrderLines(refused);
    if (!restMayGo) {
        ask(owner, Format("%s\r\n\r\n%s", kRefusedOrders, lines), "提示", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return ask(owner, Format("%s\r\n\r\n%s\r\n%s", kRefusedOrdersLeftOut, lines, kSendTheRest), "提示",
               MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

inline bool MaySendWithoutRefused(const CWnd* owner, std::span<const RefusedOrder> refused, bool restMayGo)
{
    return MaySendWithoutRefused(owner, refused, restMayGo,
                                 [](const CWnd* parent, std::string_view text, std::string_view caption, UINT flags) {
                                     return VQMessageBox(parent, text, caption, flags);
                                 });
}

}  // namespace tt::trading

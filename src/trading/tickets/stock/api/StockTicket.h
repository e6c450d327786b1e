#pragma once

#include "trading/core/api/ViewIds.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::stock {

inline constexpr std::string_view kResourceName = "StockTicket";
inline constexpr int kViewId = TradingModuleIdOf("StockTicket");
/// Opens one more ticket window.
inline constexpr std::uint32_t RESCMD_TICKET_6002 = 6002;

/// The ticket of stock accounts.
class TT_API CVQWnd_StockTicket : public TicketWindow {
public:
    CVQWnd_StockTicket();

private:
    OwnedWnd<OrderSide> MakeOrderWindow() override;
};

/// Orders are confirmed again, and quantities no longer kept, as a user's document opens: "委托不确认" and "保留数量"
/// hold for all order windows of the plug-in, and were choices of the user before.
TT_API void ForgetOrderChoices();

}  // namespace tt::trading::stock

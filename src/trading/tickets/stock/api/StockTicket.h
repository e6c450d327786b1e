#pragma once

#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::stock {

inline constexpr std::string_view kResourceName = "StockTicket";
inline constexpr int kViewId = 4608;
/// Opens one more ticket window.
inline constexpr std::uint32_t RESCMD_TICKET_6002 = 6002;

/// The ticket of stock accounts.
class TT_API CVQWnd_StockTicket : public TicketWindow {
public:
    CVQWnd_StockTicket();

private:
    OwnedWnd<OrderSide> MakeOrderWindow() override;
};

}  // namespace tt::trading::stock

#pragma once

#include "trading/core/api/ViewIds.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::credit {

inline constexpr std::string_view kResourceName = "CreditTicket";
inline constexpr int kViewId = TradingModuleIdOf("CreditTicket");

/// The ticket of margin accounts.
class TT_API CVQWnd_CreditTicket : public TicketWindow {
public:
    CVQWnd_CreditTicket();

private:
    OwnedWnd<OrderSide> MakeOrderWindow() override;
};

/// Where the order window serves. A desk's account panel also tells what is owed of the security in shares and in
/// cash, may keep the price and the quantity after an order ("清空"), sends nothing for a code without a quote, and
/// asks before each order unless its own "下单不确认" is ticked.
enum class CreditOrderWindowUse { Ticket, AccountPanel };

/// The ticket's order window, for a desk that composes the margin account's pages itself.
TT_API OwnedWnd<OrderSide> MakeCreditOrderWindow(TicketAccount& account,
                                                 CreditOrderWindowUse use = CreditOrderWindowUse::Ticket);

/// Orders are confirmed again as a user's document opens: "委托不确认" holds for all order windows of the plug-in, and
/// was a choice of the user before.
TT_API void ForgetOrderChoices();

}  // namespace tt::trading::credit

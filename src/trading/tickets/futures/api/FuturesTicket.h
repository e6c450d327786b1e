#pragma once

#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/ViewIds.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::futures {

inline constexpr std::string_view kResourceName = "FuturesTicket";
inline constexpr int kViewId = TradingModuleIdOf("FuturesTicket");

/// The ticket of index futures accounts: the pages on the left, the order ticket on the right, 368 pixels wide.
class TT_API CVQWnd_FuturesTicket : public TicketWindow {
public:
    CVQWnd_FuturesTicket();

    /// Subscribes the quotes of all index futures contracts of today's code table; -1 when there are none.
    long ReUpLoadStock();
    /// Shows the lists anew from the answers at hand, as after a change of their settings.
    void ReloadLists();
    /// Opens the settings pages of the module's view.
    std::function<void()> onSettings = [] {};

private:
    int OnCreate() override;
    void OnDestroy() override;
    OwnedWnd<OrderSide> MakeOrderWindow() override;

    GUID m_subscriber = UuidCreate();
    std::uint32_t m_served = 0;
};

}  // namespace tt::trading::futures

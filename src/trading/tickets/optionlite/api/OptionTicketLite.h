#pragma once

#include "trading/core/api/ViewIds.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::optionlite {

inline constexpr int kViewId = TradingModuleIdOf("OptionTicketLite");
/// The resource's name and the view's title.
inline constexpr const char* kCaption = "期权涡轮";

/// The screen of warrants and other securities of stock accounts: the buy and the sell side on the left, and on the
/// right, one above the other, the working orders, today's deals and orders, and the positions.
class TT_API CVQWnd_OptionTicketLite : public TicketWindow {
public:
    CVQWnd_OptionTicketLite();

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    OwnedWnd<OrderSide> MakeOrderWindow() override;
    bool PreTranslateMessage(MSG& message) override;

    CVQWnd_QureyInfo m_working{m_account};
    CVQWnd_QureyInfo m_holdings{m_account};
};

}  // namespace tt::trading::optionlite

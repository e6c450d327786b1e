#pragma once

#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"
#include "trading/core/api/ViewIds.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::option {

inline constexpr std::string_view kResourceName = "OptionTicket";
inline constexpr int kViewId = TradingModuleIdOf("OptionTicket");
/// What the T-shaped board sends when the user picks an option: wParam its code, lParam its market.
inline constexpr UINT WM_OPTION_PICKED = 2229;

/// The ticket of stock option accounts: the T-shaped board across the top, the pages below on the left and the order
/// window below on the right.
class TT_API CVQWnd_QuikTradeSP : public TicketWindow {
public:
    CVQWnd_QuikTradeSP();

    /// Shows the option on the board, with its underlying and expiry.
    void SetSelectOptionCode(const std::string& code, const std::string& market);
    optionlab::CVQWnd_TShapePriceReport& Board() { return m_board; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    OwnedWnd<OrderSide> MakeOrderWindow() override;

    optionlab::CVQWnd_TShapePriceReport m_board;
};

}  // namespace tt::trading::option

#pragma once

#include "trading/tickets/common/api/OrderPanel.h"

namespace tt::trading::stock {

/// The order window of stock accounts: buys and sells at a typed or a followed price, and ETF creation and redemption.
class StockOrderWindow : public OrderPanel {
public:
    explicit StockOrderWindow(TicketAccount& account);
    int PreferredWidth() const override { return 413; }

private:
    void CreateOrderControls() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnOrderInputChanged() override;
    void QueryMaxQuantity() override;
    void OnOrderAccepted(unsigned function) override;
    void OnFiguresChanged(std::optional<QueryId> query) override;
    bool OnNavigationKey(UINT key) override;

    bool MoveFocus(bool forward, bool byEnter);
    /// The focus came back to the code box.
    void ReturnToCode(bool byEnter);
    void ClearInput();
    void SendOrder(char side);
    void SendEtfOrder(char kind);

    CVQCtrlGroupFocusSwitch m_focusOrder;
    VQCtrlGroup_Item *m_priceLink = nullptr, *m_message = nullptr;
    VQCtrlGroup_Item *m_buy = nullptr, *m_sell = nullptr, *m_create = nullptr, *m_redeem = nullptr;
    VQCtrlGroup_Item *m_buyable = nullptr, *m_sellable = nullptr, *m_held = nullptr, *m_funds = nullptr,
                     *m_assets = nullptr;
};

}  // namespace tt::trading::stock

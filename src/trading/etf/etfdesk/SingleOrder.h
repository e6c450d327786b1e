#pragma once

#include "trading/etf/etfdesk/Module.h"
#include "trading/tickets/common/api/OrderPanel.h"

namespace tt::trading::etfdesk {

/// "单笔委托": one order of the current stock account at a limit or a followed price, with quick quantities, and the
/// creation or redemption of an ETF. Its "委托不确认" is the desk's: its orders and its cancels go without a question.
class CVQWnd_BuySaleNew : public OrderPanel {
public:
    enum class Direction : int { Any = 0, Buy = 1, Sell = 2 };

    explicit CVQWnd_BuySaleNew(const DeskServices& desk);
    int PreferredWidth() const override { return 270; }
    /// As tall as the rows are with the least of their gaps and buttons.
    CSize GetLeastSize() override;

    void SetDirection(Direction direction);
    Direction GetDirection() const { return static_cast<Direction>(m_direction); }
    /// The quantity, as a row or a setting gives it.
    void SetQuantity(double quantity);
    double Quantity() const { return m_quantity; }

private:
    void CreateOrderControls() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnOrderInputChanged() override;
    void QueryMaxQuantity() override;
    void OnOrderAccepted(unsigned function) override;
    void OnFiguresChanged(std::optional<QueryId> query) override;
    bool OnNavigationKey(UINT key) override;

    void PlaceEntryRows(const CRect& client, int pitch);
    void SendOrder(char side);

    int m_direction = 0;
    VQCtrlGroup_Item *m_directionCaption = nullptr, *m_directionItem = nullptr, *m_priceLink = nullptr,
                     *m_message = nullptr;
    VQCtrlGroup_Item *m_buy = nullptr, *m_sell = nullptr, *m_create = nullptr, *m_redeem = nullptr;
    VQCtrlGroup_Item *m_funds = nullptr, *m_buyable = nullptr, *m_held = nullptr, *m_sellable = nullptr;
    std::vector<VQCtrlGroup_Item*> m_quick;
    CRect m_quickFrame;  ///< round the quick quantities
    /// What Enter, Tab, Down and Up walk: the code, the price, the quantity and the two order buttons.
    CVQCtrlGroupFocusSwitch m_walk;
};

}  // namespace tt::trading::etfdesk

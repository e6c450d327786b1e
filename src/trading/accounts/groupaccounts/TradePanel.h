#pragma once

// The trade panel of the view: the buy and the sell order window, each over its allocation, beside the security's
// book, and the basket buy and sell beside the basket's members; F1 and F2 switch the side, "设置账户组" edits the
// groups; "批单组合" keeps the preset batches.

#include "trading/accounts/groupaccounts/BasketPanel.h"
#include "trading/accounts/groupaccounts/OrderEntry.h"
#include "trading/accounts/groupaccounts/PresetPanel.h"

namespace tt::trading::groupaccounts {

/// What the panel shows: an order window of a side, a basket of a side, or the preset batches.
enum PanelSide : char {
    PANEL_BUY = SIDE_BUY,
    PANEL_SELL = SIDE_SELL,
    PANEL_BASKET_BUY = 'C',
    PANEL_BASKET_SELL = 'D',
    PANEL_PRESETS = 'P',
};

class TT_API CVQWnd_TradePannel : public CVQWnd_Base {
public:
    explicit CVQWnd_TradePannel(const DeskServices& desk);
    ~CVQWnd_TradePannel() override;

    void ShowSide(PanelSide side);
    CVQWnd_InputCombinationOrder& Basket(PanelSide side)
    {
        return side == PANEL_BASKET_SELL ? *m_basketSell : *m_basketBuy;
    }
    CVQWnd_AllocCombination& BasketAllocation(PanelSide side)
    {
        return side == PANEL_BASKET_SELL ? *m_basketSellAllocation : *m_basketBuyAllocation;
    }
    /// The order window shown last: a basket or the presets leave it as it was.
    CVQWnd_InputOrder& Current() { return m_entrySide == PANEL_BUY ? *m_buy : *m_sell; }
    /// Brought forward for an order, as a ticket is: the keys go to the code of the order window shown.
    void FocusOrderEntry();
    CVQList_AllocOrder& Allocation() { return m_entrySide == PANEL_BUY ? m_buyAllocation : m_sellAllocation; }
    CVQWnd_PreInstallTask& Presets() { return *m_presets; }
    CVQList_PresetOrders& PresetOrders() { return m_presetOrders; }
    /// After the groups changed: every account choice lists them anew.
    void RefreshGroupChoosers();
    /// Opens "设置账户组".
    void EditGroups();

    /// Told after the groups were edited.
    std::function<void()> onGroupsChanged;

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    bool PreTranslateMessage(MSG& message) override;

private:
    DeskServices m_desk;
    PanelSide m_side = PANEL_BUY;
    PanelSide m_entrySide = PANEL_BUY;
    CVQWnd_MiniBSHQ m_book;
    CVQList_AllocOrder m_buyAllocation;
    CVQList_AllocOrder m_sellAllocation;
    OwnedWnd<CVQWnd_InputOrder> m_buy;
    OwnedWnd<CVQWnd_InputOrder> m_sell;
    CVQList_Combination m_buyMembers;
    CVQList_Combination m_sellMembers;
    OwnedWnd<CVQWnd_AllocCombination> m_basketBuyAllocation;
    OwnedWnd<CVQWnd_AllocCombination> m_basketSellAllocation;
    OwnedWnd<CVQWnd_InputCombinationOrder> m_basketBuy;
    OwnedWnd<CVQWnd_InputCombinationOrder> m_basketSell;
    CVQList_PresetOrders m_presetOrders;
    OwnedWnd<CVQWnd_PreInstallTask> m_presets;
    VQCtrlGroup_Item* m_settings = nullptr;
    VQCtrlGroup_Item* m_title = nullptr;
};

}  // namespace tt::trading::groupaccounts

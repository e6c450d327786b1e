#pragma once

// The basket orders of the trade panel ("组合买入", "组合卖出"): a basket of the store bought or sold in every account
// of a group at once. The entry window runs the chosen strategy every second, so that the orders follow the quotes,
// funds and positions; the order button opens the ticked orders in the execute window.

#include "trading/accounts/groupaccounts/BasketAllocators.h"
#include "trading/accounts/groupaccounts/OrderEntry.h"

namespace tt::trading::groupaccounts {

/// A basket that the panel offers, with its members.
struct BasketEntry {
    std::string name;
    int kind = BASKET_QUANTITY;
    bool system = false;
    std::vector<ComponentEntry> members;
};

/// The system baskets, then the user's, as the basket store keeps them; none without the store.
TT_API std::vector<BasketEntry> StoredBaskets();

/// The members of the chosen basket with their quotes.
class TT_API CVQList_Combination : public CVQList_Base {
public:
    CVQList_Combination();
    void ShowMembers(const std::vector<ComponentEntry>& members);

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
};

/// The entry of a basket order for one side.
class TT_API CVQWnd_InputCombinationOrder : public CVQWnd_Base, public CVQZRTCtrlGroup_Observer {
public:
    CVQWnd_InputCombinationOrder(char side, CVQList_Combination& members, CVQList_AllocOrder& orders);
    ~CVQWnd_InputCombinationOrder() override;

    /// Offers these baskets; the one chosen before stays chosen when it is among them.
    void SetBaskets(std::vector<BasketEntry> baskets);
    /// Offers the store's baskets again.
    void ReloadBaskets();
    void ChooseBasket(int index);
    void ChooseAccount(int index);
    void ChooseStrategy(int index);
    void SetParam(double value);
    void ChoosePrice(int choice, int offset);
    void ReloadAccounts();
    /// Runs the strategy again, as the timer does.
    void Recalculate();
    /// The batch of the ticked orders with a volume; null when there is none.
    std::shared_ptr<CTask> BuildBatch() const;
    /// The order button.
    void PlaceBasketOrder();
    const CCombinationOrderAllocator* Strategy() const;

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTimer(UINT id) override;
    void OnDestroy() override;
    void OnItemValueChanged(VQCtrlGroup_Item& item) override;

private:
    void OnBasketChosen();
    void OnStrategyChosen();
    CAccount* Target() const;
    const BasketEntry* Basket() const;

    char m_side;
    CVQList_Combination& m_membersList;
    CVQList_AllocOrder& m_orders;
    std::vector<BasketEntry> m_baskets;
    int m_basketIndex = 0;
    int m_kind = -1;  ///< of the strategies made
    std::vector<std::unique_ptr<CCombinationOrderAllocator>> m_strategies;
    int m_strategyIndex = 0;
    std::vector<AllocParam> m_params{AllocParam{}};
    std::vector<AccountChoice> m_accounts;
    int m_accountIndex = 0;
    int m_priceChoice = 0;
    int m_offsetIndex = 7;  ///< "不浮动"
    int m_useHoldings = 0;
    int m_noBuyAtLimitDown = 0;
    int m_noSellAtLimitUp = 0;
    std::string m_lastKey;

    VQCtrlGroup_Item* m_basketItem = nullptr;
    VQCtrlGroup_Item* m_accountItem = nullptr;
    VQCtrlGroup_Item* m_strategyItem = nullptr;
    VQCtrlGroup_Item* m_paramLabel = nullptr;
    VQCtrlGroup_Item* m_paramItem = nullptr;
    VQCtrlGroup_Item* m_paramUnit = nullptr;
    VQCtrlGroup_Item* m_priceLabel = nullptr;
    VQCtrlGroup_Item* m_priceItem = nullptr;
    VQCtrlGroup_Item* m_offsetItem = nullptr;
    VQCtrlGroup_Item* m_useHoldingsItem = nullptr;
    VQCtrlGroup_Item* m_noBuyItem = nullptr;
    VQCtrlGroup_Item* m_noSellItem = nullptr;
    VQCtrlGroup_Item* m_orderButton = nullptr;
    std::vector<VQCtrlGroup_Item*> m_labels;
};

}  // namespace tt::trading::groupaccounts

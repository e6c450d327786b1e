#pragma once

// The basket orders of the trade panel ("组合买入", "组合卖出"): a basket of the store bought or sold in every account
// of a group at once. The entry window runs the chosen strategy every second, so that the orders follow the quotes,
// funds and positions; the order button opens the ticked orders in the execute window.

#include "trading/accounts/groupaccounts/BasketAllocators.h"
#include "trading/accounts/groupaccounts/OrderEntry.h"
#include "trading/baskets/basketstore/api/Baskets.h"

#include <map>

namespace tt::trading::groupaccounts {

/// A basket that the panel offers, with its members.
struct BasketEntry {
    std::string name;
    int kind = BASKET_QUANTITY;
    bool system = false;
    std::vector<ComponentEntry> members;
    baskets::VQCOMBHEAD head;  ///< as the basket store keeps it, which edits it by it
};

/// The system baskets, then the user's, as the basket store keeps them; none without the store.
TT_API std::vector<BasketEntry> StoredBaskets();

/// What the ticked orders of one member come to.
struct MemberTotal {
    std::int64_t volume = 0;
    double price = 0;
};

/// One account of a basket order, as "账户分配" shows it.
struct AllocAccountRow {
    bool checked = false;
    FixedText<64> chAccountID;
    char chSide = SIDE_BUY;
    double dOrderAmount = 0;
    double dAvailFund = 0;
    double dMarketValue = 0;
    double dTotalAssets = 0;
    FixedText<64> chRemark;
    FixedText<24> szAcctName;
    FixedText<128> brokerName;
    CAccount* pAccount = nullptr;
};

/// The ticked orders of a basket order summed: by member (its market text and code), by account in the order in
/// which the accounts first come, and in all.
struct BasketAllocationTotals {
    int orderCount = 0;  ///< ticked orders with a volume
    double amount = 0;
    std::map<std::string, MemberTotal> members;
    std::vector<AllocAccountRow> accounts;
};
TT_API BasketAllocationTotals TotalBasketAllocation(std::span<const CGroupOrder> orders,
                                                    const std::vector<bool>& ticked);

/// The members of the chosen basket with their quotes and what the ticked orders buy or sell of each.
class TT_API CVQList_Combination : public CVQList_Base {
public:
    CVQList_Combination();
    /// The members of a basket of this kind: a weight basket shows each member's weight, the others its quantity.
    void ShowMembers(const std::vector<ComponentEntry>& members, int kind);
    /// The volume and price of the ticked orders of each member, by market text and code; none gives 0.
    void SetOrderTotals(std::map<std::string, MemberTotal> totals);
    /// What the band above the members says of them: their value or count, and how many are halted or at a limit.
    std::string StatusText() const;

protected:
    void LayOutBands(CDC& dc, CRect& area) override;

private:
    std::vector<ComponentEntry> m_members;
    int m_kind = -1;
    std::map<std::string, MemberTotal> m_totals;
};

/// "账户分配": one ticked row per account of the basket order; a tick reaches every order of the account.
class TT_API CVQList_CombinationAllocAccount : public CVQList_Base {
public:
    CVQList_CombinationAllocAccount();
    /// Shows the rows, ticked as they say, without telling anyone.
    void SetRows(std::vector<AllocAccountRow> rows);

    std::function<void(CAccount& account, bool checked)> onAccountChecked;

protected:
    void OnCheckChanged(int record) override;

private:
    bool m_settingRows = false;
};

/// "委托明细": every generated order, one per account and member, ticked or not by the user.
class TT_API CVQList_CombinationAllocOrder : public CVQList_AllocOrder {
public:
    CVQList_CombinationAllocOrder();
    /// Ticks or unticks every order of an account, or of the same account.
    void CheckAccount(const CAccount& account, bool checked);
    /// Sums the ticked orders and tells `onRecount`.
    void Recount();

    std::function<void(const BasketAllocationTotals&)> onRecount;

protected:
    void SetSideColumns(char side) override;
    void OnOrdersChanged() override { Recount(); }
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void LayOutBands(CDC& dc, CRect& area) override;
};

/// The allocation pane of a basket order: the tabs "账户分配" and "委托明细" over their lists, what the ticked orders
/// come to, and the strategy's description.
class TT_API CVQWnd_AllocCombination : public CVQWnd_Base {
public:
    explicit CVQWnd_AllocCombination(CVQList_Combination& members);

    CVQList_CombinationAllocOrder& Orders() { return m_orders; }
    CVQList_CombinationAllocAccount& Accounts() { return m_accounts; }
    void SetDescription(std::string text);
    /// 0 for "账户分配", 1 for "委托明细".
    void ShowTab(int tab);
    int Tab() const { return m_tab; }
    const std::string& StatusText() const { return m_status; }

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void SetTabBarPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnDraw(CDC& dc) override;

private:
    void TakeTotals(const BasketAllocationTotals& totals);

    CVQList_Combination& m_members;
    CVQList_CombinationAllocOrder m_orders;
    CVQList_CombinationAllocAccount m_accounts;
    int m_tab = 0;
    std::string m_status = "委托笔数:0 总金额:0.00万";
    std::string m_description;
};

/// The entry of a basket order for one side.
class TT_API CVQWnd_InputCombinationOrder : public CVQWnd_Base, public CVQZRTCtrlGroup_Observer {
public:
    CVQWnd_InputCombinationOrder(const DeskServices& desk, char side, CVQList_Combination& members,
                                 CVQWnd_AllocCombination& allocation);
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
    const BasketEntry* Basket() const;
    /// The basket menu: "新建组合", "修改组合", then every basket to choose.
    CMenu BasketMenu() const;
    /// Runs a command of the basket menu.
    void OnBasketCommand(UINT id);
    /// Where the basket box is drawn; a click there opens the basket menu.
    CRect BasketBox() const { return m_basketBox; }

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTimer(UINT id) override;
    void OnShowWindow(bool shown) override;
    void OnDestroy() override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnItemValueChanged(VQCtrlGroup_Item& item) override;

private:
    void OnBasketChosen();
    void OnStrategyChosen();
    CAccount* Target() const;

    DeskServices m_desk;
    char m_side;
    CVQList_Combination& m_membersList;
    CVQWnd_AllocCombination& m_allocation;
    CVQCtrlGroupFocusSwitch m_keyOrder;
    CRect m_basketBox;
    std::vector<BasketEntry> m_baskets;
    int m_basketIndex = 0;
    int m_kind = -1;  ///< of the strategies made
    StrategyChoice<CCombinationOrderAllocator> m_strategy;
    std::vector<AllocParam> m_params{AllocParam{}};
    AccountChooser m_accountChoice;
    int m_priceChoice = 0;
    int m_offsetIndex = 7;  ///< "不浮动"
    int m_useHoldings = 0;
    int m_noBuyAtLimitDown = 0;
    int m_noSellAtLimitUp = 0;
    std::string m_lastKey;
    /// A change came while the entry was hidden, and waits for it to be shown.
    bool m_recalculateWhenShown = false;

    VQCtrlGroup_Item* m_strategyItem = nullptr;
    StrategyRows m_strategyRows;
    VQCtrlGroup_Item* m_priceLabel = nullptr;
    VQCtrlGroup_Item* m_priceItem = nullptr;
    VQCtrlGroup_Item* m_offsetItem = nullptr;
    VQCtrlGroup_Item* m_useHoldingsItem = nullptr;
    VQCtrlGroup_Item* m_noBuyItem = nullptr;
    VQCtrlGroup_Item* m_noSellItem = nullptr;
    std::vector<VQCtrlGroup_Item*> m_labels;
};

}  // namespace tt::trading::groupaccounts

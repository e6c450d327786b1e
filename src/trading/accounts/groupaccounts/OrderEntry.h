#pragma once

// The order for many accounts of one security: the accounts, the strategy that shares the volume out, the code and
// the price; below it the allocation, one ticked row per account, which the order button turns into a batch.

#include "frameworkapi/miniquote/MiniBSHQ.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/accounts/groupaccounts/Allocators.h"
#include "trading/accounts/groupaccounts/Groups.h"
#include "trading/accounts/groupaccounts/Module.h"
#include "trading/tickets/common/api/CellEdits.h"
#include "trading/tickets/common/api/CodeBox.h"
#include "trading/tickets/common/api/QuantityInput.h"
#include "trading/tickets/common/api/WndBase.h"

#include <memory>
#include <set>

namespace tt::trading::groupaccounts {

/// One entry of the account choice.
struct AccountChoice {
    CAccount* account = nullptr;
    std::string text;
};
/// "全部", then the user's groups, then every logged-in account as its id with its name.
TT_API std::vector<AccountChoice> AccountChoices(CAccount& all, const CAccountGroupManager& groups);

/// The account or group that a window's combo box chooses among the desk's AccountChoices.
class TT_API AccountChooser {
public:
    explicit AccountChooser(CGroupAccountsDesk& desk) : m_desk(desk) {}

    /// Adds the combo box to a window's controls; it lists the choices that the chooser holds, and those of each
    /// Reload.
    VQCtrlGroup_Item& Add(CVQCtrlGroup& group);
    /// Lists the choices anew, keeping the chosen one, or choosing the first where that went.
    void Reload();
    /// The account or group chosen, or null.
    CAccount* Chosen() const;
    /// Chooses the entry of an account or group; false, and nothing moves, when none is its.
    bool Choose(const CAccount* account);
    /// Chooses the entry at `index`, as the combo box does.
    void ChooseAt(int index) { m_index = index; }
    VQCtrlGroup_Item* Item() const { return m_item; }

private:
    std::vector<std::string> Texts() const;

    CGroupAccountsDesk& m_desk;
    std::vector<AccountChoice> m_choices;
    int m_index = 0;
    VQCtrlGroup_Item* m_item = nullptr;
};
/// The batch that an order window made, after "单笔委托数量超过100万股!" where a group order is that large; false when
/// there is none ("没有生成订单") or the user does not go on.
TT_API bool ConfirmBatch(CWnd* owner, const CTask* task);

/// The strategies that an order window offers, and the one that its box chooses.
template <class Strategy>
struct StrategyChoice {
    std::vector<std::unique_ptr<Strategy>> strategies;
    int index = 0;

    /// The chosen strategy; null while the box chooses none.
    Strategy* Chosen() const
    {
        return index >= 0 && index < std::ssize(strategies) ? strategies[index].get() : nullptr;
    }
    /// The box's lines.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& strategy : strategies)
            names.push_back(strategy->Name());
        return names;
    }
};

/// What both order windows show of the chosen strategy: the row of the number that it asks for (its caption, its box
/// and its unit), and the order button of the window's side.
struct StrategyRows {
    /// Adds the number's row to a window's controls, its box bound to `value` and stepping by `step`.
    void AddParam(CVQCtrlGroup& group, double& value, double step);
    /// "多账户买入" in red or "多账户卖出" in green, which calls `onClick`.
    void AddOrderButton(CVQCtrlGroup& group, char side, UINT id, std::function<void()> onClick);
    /// Shows a strategy's number, its box stepping by `step`; one without a highest value goes to 1e12.
    void ShowParam(const AllocParam& param, double step);
    /// The order button goes to an account, or to a group that has a member.
    void EnableOrder(const CAccount* target);
    /// The keys of an order window along `keyOrder`: Tab walks it, Enter walks on and presses the order button once it
    /// gets there, Down and Up walk but inside the two choices (`inChoice`). False for a key left to the control that
    /// has the focus, as on one outside the walk.
    bool WalkByKey(UINT key, CVQCtrlGroupFocusSwitch& keyOrder, const VQCtrlGroup_Item* focus, bool inChoice) const;

    VQCtrlGroup_Item* paramLabel = nullptr;
    VQCtrlGroup_Item* paramItem = nullptr;
    VQCtrlGroup_Item* paramUnit = nullptr;
    VQCtrlGroup_Item* orderButton = nullptr;
};
/// The order button's text before a strategy names it.
TT_API std::string_view OrderButtonText(char side);

/// The allocation: the rows that a strategy gave, each ticked unless the user unticked it.
class TT_API CVQList_AllocOrder : public CVQList_Base {
public:
    /// The columns that the list formats itself; a click on "委托数量" opens the volume editor.
    enum Column : int { COLUMN_KIND = 1, COLUMN_VOLUME, COLUMN_PRICE, COLUMN_FUNDS, COLUMN_ASSETS };

    CVQList_AllocOrder();

    /// Shows a new allocation; a row keeps its tick when the same account and security come again.
    void SetAllocResult(char side, std::vector<CGroupOrder> orders);
    /// The ticked rows with a volume, for a batch.
    std::vector<CGroupOrder> FillBatchOrders() const;
    /// The ticked rows that the allocation wanted something of and that order nothing for a reason that they name
    /// ("无该市场股东账户"), unticked: a basket's batch keeps them, to say what stayed out.
    std::vector<CGroupOrder> LeftOutOrders() const;
    /// Of `accounts`, those whose rows are not ticked, and, while the list shows rows, those that it does not show,
    /// as an account that logged in again since: a row comes back unticked, as its tick was not kept.
    std::set<const CAccount*> UntickedAccounts(std::span<CAccount* const> accounts) const;
    void CheckAll();
    void SetHint(std::string hint);
    void SetPriceDecimals(int decimals) { m_priceDecimals = decimals; }
    /// The total that the strategy was asked to share out; 0 when it shares none.
    void SetRequestedTotal(std::int64_t total) { m_requested = total; }
    /// Why the number typed for the strategy gives no allocation, shown in place of the totals; empty when it does.
    void SetInputError(std::string error)
    {
        if (std::exchange(m_inputError, std::move(error)) != m_inputError)
            Invalidate();
    }
    /// "委托账户:.. 委托总量:.." over the ticked rows, with what they leave of the requested total ("未分配:..").
    std::string SummaryText() const;
    /// Opens the volume editor over a line's "委托数量"; false when the line or the column is not shown.
    bool BeginQuantityEdit(int line);
    /// The edited volume goes into its row, 0 for none; one that is not a whole number is told, and stays in the
    /// editor to be mended. Nothing checks it against the account; the next allocation replaces it.
    void CommitQuantityEdit();
    bool IsEditingQuantity() const { return m_editedRecord >= 0; }

    /// Told when the user ticks or unticks a row, or all rows are ticked.
    std::function<void()> onTicksChanged;

protected:
    /// The columns of a side's rows.
    virtual void SetSideColumns(char side);
    /// The rows, a volume or a tick changed.
    virtual void OnOrdersChanged() {}

    int OnCreate() override;
    /// While shown, the rows' funds and holdings follow their accounts: a row made before its account's funds were
    /// read, as one that has just logged in, shows them once they come.
    void OnTimer(UINT id) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnCheckChanged(int record) override;

    static std::string Key(const CGroupOrder& order);
    char Side() const { return m_side; }

private:
    /// The same rows, changed in place, each keeping its tick.
    void ShowRowsInPlace(std::vector<CGroupOrder> rows);

    char m_side = SIDE_BUY;
    int m_priceDecimals = 4;
    bool m_closes = false;  ///< the rows buy back or sell futures positions
    std::string m_hint = "策略提示";
    std::int64_t m_requested = 0;
    std::string m_inputError;
    CNumEdit m_volumeEditor;
    int m_editedRecord = -1;
    CRect m_editedCell;
    bool m_tellingBadVolume = false;
    int m_volumeColumn = -1;  ///< as last drawn
};

/// The order window of one side.
class TT_API CVQWnd_InputOrder : public CVQWnd_Base, public CVQZRTCtrlGroup_Observer {
public:
    CVQWnd_InputOrder(const DeskServices& desk, char side, CVQList_AllocOrder& allocation,
                      CVQWnd_MiniBSHQ* book = nullptr);
    ~CVQWnd_InputOrder() override;

    char Side() const { return m_side; }
    /// Puts a security in, as a list's double click does.
    void SetOrderCode(std::string_view code);
    /// The keys to the code box, for a code to be typed at once.
    void FocusCode() { m_group.SetFocusItem(m_codeItem); }
    /// Lists the accounts and groups again, after the groups changed.
    void ReloadAccounts();
    /// Shares the volume out again by the current choices.
    void RecalcAllocation();
    /// The batch of the ticked rows, filled in as the order button sends it; null without a row.
    std::shared_ptr<CTask> BuildBatch() const;
    /// The order button: opens the batch in the execute window, which sends it.
    void PlaceBatchOrder();

    /// For the keys and the tests: the choices as the controls hold them.
    void ChooseAccount(int index);
    /// Chooses the entry of an account or group; nothing moves when none is its.
    void SelectAccountGroupByKey(const CAccount* account);
    /// The account or group chosen, or null.
    CAccount* ChosenAccount() const;
    /// Takes the other window's account or group and security, as the panel turns from it to this one.
    void CopyOrderInput(const CVQWnd_InputOrder& other);
    void ChooseStrategy(int index);
    void SetParam(double value);
    void SetPrice(double price);
    /// What a futures order does: OFFSET_OPEN, OFFSET_CLOSE or OFFSET_CLOSE_TODAY.
    void SetOpenClose(char openClose);
    char OpenClose() const;
    /// A futures contract is chosen: the open/close choice shows.
    bool TradesContracts() const;
    const COrderAllocator* Allocator() const;

    /// Told the name of the security whenever it changes.
    std::function<void(std::string_view name)> onSecurityName;

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    bool PreTranslateMessage(MSG& message) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnShowWindow(bool shown) override;
    void OnItemValueChanged(VQCtrlGroup_Item& item) override;
    void OnKillFocusItem(VQCtrlGroup_Item& item) override;

private:
    void OnAccountChanged();
    void OnStrategyChanged();
    void TakeOrderCode();
    /// The code is complete: its quote, then the number to type.
    void EnterCode();
    double DefaultPrice() const;
    void StepPrice(bool up);
    double Tick() const;

    DeskServices m_desk;
    char m_side;
    CVQList_AllocOrder& m_allocation;
    /// Expires with this window, for the list's call back.
    std::shared_ptr<void> m_alive = std::make_shared<char>();
    CVQWnd_MiniBSHQ* m_book;
    /// First the total volume by the accounts' assets.
    StrategyChoice<COrderAllocator> m_strategy;
    AccountChooser m_accountChoice;
    int m_openCloseIndex = 0;
    std::vector<AllocParam> m_params;
    double m_price = 0;
    int m_random = 0;
    double m_otherPrice = 0;
    CodeBox m_code;
    std::optional<stock_hq> m_quote;
    std::string m_lastKey;
    std::string m_lastInputs;  ///< of the allocation shown

    VQCtrlGroup_Item* m_strategyItem = nullptr;
    VQCtrlGroup_Item* m_codeItem = nullptr;
    VQCtrlGroup_Item* m_openCloseItem = nullptr;
    StrategyRows m_strategyRows;
    VQCtrlGroup_Item* m_priceLabel = nullptr;
    VQCtrlGroup_Item* m_priceItem = nullptr;
    VQCtrlGroup_Item* m_randomItem = nullptr;
    VQCtrlGroup_Item* m_otherPriceItem = nullptr;
    std::vector<VQCtrlGroup_Item*> m_labels;
    /// What Tab, Enter and the arrows walk: the choices, the code, the number, the prices and the order button.
    CVQCtrlGroupFocusSwitch m_keyOrder;
    bool m_shownOnce = false;
};

}  // namespace tt::trading::groupaccounts

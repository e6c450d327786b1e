#pragma once

// "多账户委托": a prepared batch is priced, checked and sent here, and then watched while it runs, with its
// cancel and chase. The same window closes every position of an account or group ("一键平仓").

#include "frameworkapi/controls/Dialog.h"
#include "trading/accounts/groupaccounts/OrderEntry.h"
#include "trading/tickets/common/api/QueryList.h"

#include <memory>

namespace tt::trading::groupaccounts {

/// How often the window prices and counts the batch again: the larger the batch, the rarer.
TT_API int ExecuteRefreshMilliseconds(std::size_t groupOrders);

/// The group orders of the batch, one ticked row each; the ticks decide what is sent.
class TT_API CVQList_ExecuteTask : public CVQList_Base {
public:
    enum Filter : int { FILTER_UNFINISHED = 0, FILTER_ALL = 1 };

    CVQList_ExecuteTask(const DeskQuotes& quotes, CTask& task);

    /// Shows copies of the group orders that the filter lets through. Unless the caller holds the batch's lock
    /// (`locked`), the ticks are first copied into the orders.
    void Refresh(bool locked = false);
    /// Every row's tick becomes its group order's selection; the caller holds the batch's lock.
    void CopyCheckMarks();
    int CheckedCount() const;
    void CheckAll(bool checked);
    void SetFilter(int filter);
    int GetFilter() const { return m_filter; }

protected:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    const DeskQuotes& m_quotes;
    CTask& m_task;
    int m_filter = FILTER_ALL;
    int m_unfinishedBox = 0;
    int m_allBox = 1;
    /// The group order of each shown record.
    std::vector<std::size_t> m_sources;
    std::vector<VQCtrlGroup_Item*> m_filterItems;
};

/// The batch's window inside its dialog.
class TT_API CVQWnd_ExecuteTask : public CVQWnd_Base, public CVQZRTCtrlGroup_Observer {
public:
    /// A batch that its caller prepared: new, or already running when opened from the batch list.
    CVQWnd_ExecuteTask(const DeskServices& desk, std::shared_ptr<CTask> task);
    /// The close-out of every position of an account or group, chosen in the window.
    CVQWnd_ExecuteTask(const DeskServices& desk, std::shared_ptr<CTask> task, CAccount* account);
    ~CVQWnd_ExecuteTask() override;

    CTask& Task() { return *m_task; }
    CVQList_ExecuteTask& List() { return m_list; }
    bool IsCloseAll() const { return m_closeAll; }

    /// Prices, counts and shows the batch again, as the timer does; `fromModeChoice` after a price mode was chosen.
    void RefreshCycle(bool fromModeChoice = false);
    /// The confirm button: sends the ticked orders; false when nothing went out.
    bool Send();
    /// Enter: sends while the confirm button has the focus.
    void PressEnter();
    /// One step of the price, as '+' and '-' do.
    void StepPrice(int direction);
    /// For the keys and the tests: the choices as the controls hold them.
    void ChoosePriceMode(int index);
    void ChooseCloseFraction(int index);
    void SetFollowMarket(bool on);
    void SetLimitGuards(bool noBuyAtLimitDown, bool noSellAtLimitUp);
    void TypePrice(double price, double otherPrice);
    /// Closes the dialog, as "返回" does.
    std::function<void()> onReturn;

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnTimer(UINT id) override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void OnItemValueChanged(VQCtrlGroup_Item& item) override;

private:
    bool IsNew() const;
    bool IsSingleSecurity();
    bool InCloseMode() const;
    char Side() const { return m_side; }
    void Subscribe();
    void LockEditing();
    void UpdateTotals();
    void UpdateHint();
    void ApplyCloseFraction();
    void ApplyLimitGuards();
    void UnifiedPrice();
    void Chase();
    void CancelOrders();
    void AccountChosen();
    double EditStep() const;

    DeskServices m_desk;
    std::shared_ptr<CTask> m_task;
    CVQList_ExecuteTask m_list;
    QuoteSubscription m_subscription;
    bool m_closeAll = false;
    char m_side = SIDE_BUY;
    double m_price = 0;
    double m_otherPrice = 0;
    bool m_randomPrice = false;
    int m_noBuyAtLimitDown = 0;
    int m_noSellAtLimitUp = 0;
    int m_followMarket = 0;
    int m_priceMode = 0;
    int m_floatUnits = 0;
    int m_selectAll = 1;
    int m_closeFraction = 0;
    /// Of "一键平仓": the account or group whose positions are closed.
    AccountChooser m_accountChoice;
    bool m_noMarket = false;
    bool m_editingLocked = false;

    VQCtrlGroup_Item* m_allocName = nullptr;
    VQCtrlGroup_Item* m_allocParam = nullptr;
    VQCtrlGroup_Item* m_priceCaption = nullptr;
    VQCtrlGroup_Item* m_priceItem = nullptr;
    VQCtrlGroup_Item* m_otherPriceItem = nullptr;
    VQCtrlGroup_Item* m_unifiedPrice = nullptr;
    VQCtrlGroup_Item* m_follow = nullptr;
    VQCtrlGroup_Item* m_priceModeItem = nullptr;
    VQCtrlGroup_Item* m_floatLabel = nullptr;
    VQCtrlGroup_Item* m_noBuyItem = nullptr;
    VQCtrlGroup_Item* m_noSellItem = nullptr;
    VQCtrlGroup_Item* m_accountLabel = nullptr;
    VQCtrlGroup_Item* m_selectAllItem = nullptr;
    VQCtrlGroup_Item* m_sideLabel = nullptr;
    VQCtrlGroup_Item* m_totals = nullptr;
    VQCtrlGroup_Item* m_hint = nullptr;
    VQCtrlGroup_Item* m_confirm = nullptr;
    VQCtrlGroup_Item* m_chase = nullptr;
    VQCtrlGroup_Item* m_cancel = nullptr;
    VQCtrlGroup_Item* m_return = nullptr;
    VQCtrlGroup_Item* m_closeCaption = nullptr;
    VQCtrlGroup_Item* m_closeItem = nullptr;
    VQCtrlGroup_Item* m_accountCaption = nullptr;
};

/// The dialog around the window. Enter goes to the window, which sends when its confirm button has the focus.
class TT_API CVQDialog_ExecuteTask : public CVQDialog {
public:
    CVQDialog_ExecuteTask(const DeskServices& desk, std::shared_ptr<CTask> task);
    /// "一键平仓" of an account or group.
    CVQDialog_ExecuteTask(const DeskServices& desk, CAccount* account);
    ~CVQDialog_ExecuteTask() override;

    CVQWnd_ExecuteTask& Window() { return *m_window; }

protected:
    void OnInitDialog(Form& form) override;
    void OnEnter() override;

private:
    std::unique_ptr<CVQWnd_ExecuteTask> m_window;
};

/// Opens the dialog for a batch, modally, over `owner`; a new batch with an order that would be refused is told and
/// not opened.
TT_API void OpenExecuteTask(const DeskServices& desk, std::shared_ptr<CTask> task, CWnd* owner);

}  // namespace tt::trading::groupaccounts

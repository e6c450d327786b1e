#pragma once

// The query lists of the accounts: each shows what the account or group chosen in its header has, and a choice made
// in one is shown by the others. Today's cancellable orders ("撤单(F3)") and orders ("委托(F6)"); the fills lists
// are in Fills.h.

#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/accounts/groupaccounts/OrderEntry.h"
#include "trading/accounts/groupaccounts/ScalablePane.h"
#include "trading/accounts/groupaccounts/TradeAccount.h"
#include "trading/tickets/common/api/QueryList.h"

#include <set>

namespace tt::trading::groupaccounts {

/// The colour of a line of orders or fills by its side; a cancelled order's, or a cancellation's, is teal.
TT_API COLORREF SideLineColor(char side, char status = 0);
/// An order's kind, with "撤-" or "废单-" before it: a futures order opens or closes, a stock order buys or sells,
/// also on credit.
TT_API std::string OrderKindText(const COrderItem& order);
/// hh:mm:ss of an hhmmss time; none for -1.
TT_API std::string TimeText(int time);

/// A list that shows its rows again on a clock while it is visible.
class TT_API CVQList_Refreshing : public CVQList_Base {
public:
    /// Shows what its accounts have now.
    virtual void Reload() = 0;

protected:
    /// Reloads every so many milliseconds; never for 0.
    explicit CVQList_Refreshing(int refreshMilliseconds) : m_refreshMilliseconds(refreshMilliseconds) {}
    /// Whether the clock may reload it now: a list in the midst of building a batch from its lines waits.
    virtual bool MayRefresh() const { return true; }

    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;

private:
    int m_refreshMilliseconds;
};

/// A list under a header with "查询帐户" and the accounts and groups to choose from.
class TT_API CVQList_AccountQuery : public CVQList_Refreshing {
public:
    /// Lists the accounts and groups again, keeping the choice.
    void ReloadChoices();
    CAccount* Chosen() const;
    /// Chooses as the user does, and tells the other lists.
    void Choose(CAccount* account);

    /// A line's security was clicked: the order window takes it.
    std::function<void(std::string_view code)> onPickCode;

protected:
    CVQList_AccountQuery(const DeskServices& desk, std::string title, int refreshMilliseconds);

    /// Hands the security of the line under a click to the order window.
    template <class Row, class Code>
    void PickCode(CPoint point, const Code& code)
    {
        const int line = GetRecordFromPoint(point);
        if (const Row* row = line >= 0 ? GetItemData<Row>(line) : nullptr; row && onPickCode)
            onPickCode(code(*row));
    }

    /// After the choice changed: by default shows it and asks its accounts again.
    virtual void OnChosen();
    /// Places what the header has after the selector, from `x`; by default the title over the rest of the row.
    virtual void PlaceHeaderItems(int x, int top, int bottom, int right);
    /// Draws and places what lies under the lines, and takes it out of `area`.
    virtual void LayOutFooter(CDC&, CRect& /*area*/) {}
    /// Asks the chosen accounts for their funds, positions, orders and deals.
    void QueryChosen();

    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void LayOutBands(CDC& dc, CRect& area) override;

    DeskServices m_desk;
    VQCtrlGroup_Item* m_title = nullptr;

private:
    std::string m_titleText;
    AccountChooser m_accountChoice;
    VQCtrlGroup_Item* m_label = nullptr;
};

/// The rows of today's orders of the chosen accounts, by order time.
std::vector<COrderItem> TodayOrdersOf(CAccount* chosen, bool cancellableOnly);

/// The batches that can be cancelled, of the account or group chosen in a query list.
class TT_API CVQList_CanCancelTask : public CVQList_Task {
public:
    CVQList_CanCancelTask(const DeskServices& desk, const CVQList_AccountQuery& owner)
        : CVQList_Task(desk, false), m_owner(owner)
    {
    }

protected:
    bool LoadRows(std::vector<CTaskData>& rows, int& total, bool tryOnly) override;

private:
    const CVQList_AccountQuery& m_owner;
};

/// "撤单(F3)": today's orders that can still be cancelled. Ticked ones go with "撤单" or Enter, all with
/// "全部撤单 /", one with a double click. Above them a folding pane lists the batches that can be cancelled; while it
/// is open, the batch chosen there narrows the orders to its own.
class TT_API CVQList_CanCancel : public CVQList_AccountQuery, public CVQWnd_Scalable_Observer {
public:
    explicit CVQList_CanCancel(const DeskServices& desk);

    CVQWnd_Scalable& Pane() { return m_pane; }
    CVQList_Task& Batches() { return m_batches; }
    /// The batch whose orders are listed; empty for all.
    const std::string& BatchFilter() const { return m_batchFilter; }

    void Reload() override;
    /// Cancels the ticked orders, after the question unless "撤单不确认" is ticked.
    void CancelTicked();
    /// Cancels every listed order, likewise.
    void CancelAll();

protected:
    int OnCreate() override;
    void LayOutFooter(CDC& dc, CRect& area) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnScalableChanged(bool expanded) override;

private:
    static std::string Key(const COrderItem& order);
    void ReloadBatches();
    /// The batch chosen in the pane while it is open, else none.
    void FilterByChosenBatch();
    /// Asks unless told not to, then cancels the copies and unticks every line.
    void Cancel(const std::vector<COrderItem>& orders, const std::string& question);

    std::set<std::string> m_tickedKeys;
    int m_noConfirm = 0;
    CheckAllBox m_checkAll{m_group, *this};
    VQCtrlGroup_Item* m_checkAllItem = nullptr;
    VQCtrlGroup_Item* m_noConfirmItem = nullptr;
    VQCtrlGroup_Item* m_cancelItem = nullptr;
    VQCtrlGroup_Item* m_cancelAllItem = nullptr;
    VQCtrlGroup_Item* m_batchLabel = nullptr;
    CVQWnd_Scalable m_pane;
    CVQList_CanCancelTask m_batches{m_desk, *this};
    std::string m_batchFilter;
};

/// "委托(F6)": today's orders.
class TT_API AccountsOrderList : public CVQList_AccountQuery {
public:
    explicit AccountsOrderList(const DeskServices& desk);
    void Reload() override;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
};

}  // namespace tt::trading::groupaccounts

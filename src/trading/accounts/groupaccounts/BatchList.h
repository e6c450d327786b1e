#pragma once

// "批单操作": the batches with their progress. A double click opens a batch in its execute window; the links and the
// menu cancel, chase, reverse and delete batches.

#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/framework/VQWnd.h"
#include "trading/accounts/groupaccounts/Module.h"
#include "trading/accounts/groupaccounts/Records.h"
#include "trading/tickets/common/api/WndBase.h"

#include <map>
#include <memory>
#include <span>

namespace tt::trading::groupaccounts {

/// Which batches "删除当前批单" and its kin take from the list.
enum class DeleteScope { Current, Finished, NotToday, All };

/// The batch numbers that a delete takes: the selected rows, the finished ones, those not ordered today (also those
/// never executed), or all.
TT_API std::vector<std::string> BatchesToDelete(std::span<const CTaskData> rows, std::span<const int> selected,
                                                DeleteScope scope, int today);
/// The question before batches are deleted; empty when there is nothing to delete.
TT_API std::string DeleteQuestion(std::span<const CTaskData* const> batches);

/// "反向下单": a new batch that undoes the fills of a live batch, one group order for each group order with fills,
/// on the other side and in whole lots for a buy, within the available volume for a sell. Accounts that are not
/// logged in are left out. The batch may come out without group orders. An order read back from the store finds its
/// account among the desk's `accounts`.
TT_API std::shared_ptr<CTask> BuildReverseTask(const DeskQuotes& quotes, CTask& source,
                                               const AccountDirectory& accounts);

/// "批单明细": the group orders of the batch chosen in the batch list, one row per account, over a line that sums
/// the batch.
class TT_API CVQList_TaskDetail : public CVQList_Base {
public:
    explicit CVQList_TaskDetail(const DeskQuotes& quotes);

    /// The batch to show, or none.
    void SetTask(std::shared_ptr<CTask> task);
    const std::shared_ptr<CTask>& Task() const { return m_task; }
    /// Copies the group orders of the batch that pass the filter, with fresh quotes.
    void Refresh();

    /// A row's security was clicked: the order window takes it.
    std::function<void(std::string_view code)> onPickCode;

protected:
    int OnCreate() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void LayOutBands(CDC& dc, CRect& area) override;

private:
    void SetFilter(int filter);
    void DrawSummary(CDC& dc, CRect line) const;

    const DeskQuotes& m_quotes;
    std::shared_ptr<CTask> m_task;
    /// 0 every group order, 1 those not filled.
    int m_filter = 0;
    std::vector<VQCtrlGroup_Item*> m_options;
    VQCtrlGroup_Item* m_title = nullptr;
};

/// The list of batch rows, with the links "追补" and "撤单" of each batch that can still be chased or cancelled, and
/// the menu of the batch under the cursor.
class TT_API CVQList_Task : public CVQList_Base {
public:
    /// `withFilters` shows "全部批单", "未完成" and "预设批单" over the rows; `detail`, when given, shows the
    /// batch under the cursor.
    explicit CVQList_Task(const DeskServices& desk, bool withFilters = true, CVQList_TaskDetail* detail = nullptr);

    /// Shows the registry's batches again; with `tryOnly` a busy registry leaves the rows. Whether they were replaced.
    virtual bool RefreshRows(bool tryOnly);
    /// Shows the batch of a number as the selected row.
    void SelectTask(std::string_view batch);

    /// After the list changed batches: cancelled, chased, deleted or ordered anew.
    std::function<void()> onChanged;

    /// The actions of the list, on the batch of a row.
    void View(const CTaskData& batch);
    void Chase(const CTaskData& batch);
    void Cancel(const CTaskData& batch);
    void Reverse(const CTaskData& batch);
    void Delete(DeleteScope scope);

protected:
    /// The rows to show, and how many batches there are in all.
    virtual bool LoadRows(std::vector<CTaskData>& rows, int& total, bool tryOnly);

    DeskServices m_desk;

    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnChangedSelectItem(int line) override;
    void LayOutBands(CDC& dc, CRect& area) override;

private:
    void Changed();
    /// The detail list shows the batch of a line, or none.
    void SelectTaskRow(int line);
    void ShowMenu(CPoint point);

    bool m_withFilters;
    CVQList_TaskDetail* m_detail;
    /// `TaskFilter` of the rows shown.
    int m_filter = 0;
    VQCtrlGroup_Item* m_allOption = nullptr;
    std::vector<VQCtrlGroup_Item*> m_options;
    /// Where each link column is shown now; the user may move the columns.
    std::map<int, int> m_linkColumns;
};

/// "批单操作(F9)": the batch list over the detail list of its chosen batch.
class CVQWnd_Task : public CVQWnd {
public:
    explicit CVQWnd_Task(const DeskServices& desk) : m_detail(desk.quotes), m_list(desk, true, &m_detail) {}

    /// Shows the registry's batches again; a busy registry leaves the rows until the next refresh.
    void Reload();
    /// Shows a batch that was just sent as the selected row.
    void SelectTask(std::string_view batch) { m_list.SelectTask(batch); }
    /// Asks and cancels every live order of the batch under the cursor.
    void CancelCurrent();
    CVQList_Task& List() { return m_list; }
    CVQList_TaskDetail& Detail() { return m_detail; }

private:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;
    void OnKeyDown(UINT key) override;

    CVQList_TaskDetail m_detail;
    CVQList_Task m_list;
};

/// Asks, then cancels every live order of a batch; a batch without any gets a message.
void CancelBatchAfterQuestion(CTaskManager& tasks, CWnd* owner, const CTaskData& batch);
/// Opens "追单补单" for a batch.
void ChaseBatchInDialog(const DeskServices& desk, CWnd* owner, const CTaskData& batch);

/// "买入", "卖出", "买/卖" for a batch of both sides, else "未知".
TT_API std::string_view GetSideText(char side);
/// A futures order's kind: "买入" or "卖出" followed by "开仓", "平仓" or "平今仓"; a part that is neither stays empty.
TT_API std::string GetFuturesSideText(char side, char openClose);
/// The "操作" of a batch: "买/卖" for both sides, else the kind of its side and credit flag.
TT_API std::string_view BatchSideText(const CTaskData& batch);

/// The mark of a group order's state in the lists: refused when some of its orders failed, waiting while an order,
/// a cancel or a chase of it is under way, else none.
const CBitmap* StatusIcon(const CGroupOrder& order);
/// The mark of a batch: refused when some of its orders failed, else none.
const CBitmap* StatusIcon(const CTaskData& batch);
/// Puts the mark of a group order or batch into the cell of a list's mark column.
template <class Row>
void ShowStatusIcon(const Row& row, ListCell& cell)
{
    cell.icon = StatusIcon(row);
}
/// A price with its security's decimals; 0 stays as the list shows it.
void ShowPrice(ListCell& cell, double price, int decimals);
/// A price column of batches or group orders, to their security's decimals and `more` of them for an average.
template <class Row>
ListColumn<Row> PriceColumn(std::string_view title, int width, double Row::*price, int more = 0,
                            const ListColumnOptions& options = {})
{
    return {title, width, price, options,
            [price, more](const Row& row, ListCell& cell) { ShowPrice(cell, row.*price, row.nDec + more); }};
}
/// An order's side, red for a buy and green for a sale.
void ShowOrderSide(const COrderItem& order, ListCell& cell);

/// The question before a batch is cancelled.
std::string CancelQuestion(const CTaskData& batch);

}  // namespace tt::trading::groupaccounts

#pragma once

// "批单操作": the batches with their progress; a double click opens a batch in its execute window, Delete cancels a
// running batch.

#include "frameworkapi/framework/VQWnd.h"
#include "trading/accounts/groupaccounts/Records.h"
#include "trading/tickets/common/api/WndBase.h"

#include <map>

namespace tt::trading::groupaccounts {

/// The list of batch rows, with the links "追补" and "撤单" of each batch that can still be chased or cancelled.
class CVQList_Batches : public CVQList_Base {
public:
    CVQList_Batches();

    std::function<void(const CTaskData&)> onChase;
    std::function<void(const CTaskData&)> onCancel;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    /// Where each link column is shown now; the user may move the columns.
    std::map<int, int> m_linkColumns;
};

class CVQWnd_Batches : public CVQWnd {
public:
    /// Shows the registry's batches again; a busy registry leaves the rows until the next refresh.
    void Reload();
    /// Asks and cancels every live order of the batch under the cursor.
    void CancelCurrent();
    /// Asks and cancels every live order of a batch.
    void Cancel(const CTaskData& batch);
    /// Opens the execute window of a live batch, as the double click does.
    void View(const CTaskData& batch);
    /// Opens "追单补单" for a batch.
    void Chase(const CTaskData& batch);

private:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;
    void OnKeyDown(UINT key) override;

    CVQList_Batches m_list;
};

/// Asks, then cancels every live order of a batch; a batch without any gets a message.
void CancelBatchAfterQuestion(CWnd* owner, const CTaskData& batch);
/// Opens "追单补单" for a batch.
void ChaseBatchInDialog(CWnd* owner, const CTaskData& batch);

/// "买入", "卖出", "买/卖" for a batch of both sides, else "未知".
std::string_view SideText(char side);

/// The mark of a group order's state in the lists: refused when some of its orders failed, waiting while an order,
/// a cancel or a chase of it is under way, else none.
const CBitmap* StatusIcon(const CGroupOrder& order);
/// The mark of a batch: refused when some of its orders failed, else none.
const CBitmap* StatusIcon(const CTaskData& batch);

/// The question before a batch is cancelled.
std::string CancelQuestion(const CTaskData& batch);

}  // namespace tt::trading::groupaccounts

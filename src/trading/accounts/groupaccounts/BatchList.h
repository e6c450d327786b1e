#pragma once

// "批单操作": the batches with their progress; a double click or Delete cancels a running batch.

#include "frameworkapi/framework/VQWnd.h"
#include "trading/accounts/groupaccounts/Records.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::groupaccounts {

/// The list of batch rows.
class CVQList_Batches : public CVQList_Base {
public:
    CVQList_Batches();

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
};

class CVQWnd_Batches : public CVQWnd {
public:
    /// Shows the registry's batches again; a busy registry leaves the rows until the next refresh.
    void Reload();
    /// Asks and cancels every live order of the batch under the cursor.
    void CancelCurrent();

private:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;
    void OnKeyDown(UINT key) override;

    CVQList_Batches m_list;
};

/// The question before a batch is cancelled.
std::string CancelQuestion(const CTaskData& batch);

}  // namespace tt::trading::groupaccounts

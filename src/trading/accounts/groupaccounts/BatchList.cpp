#include "trading/accounts/groupaccounts/BatchList.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/ChaseDialog.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/ButtonFaces.h"

namespace tt::trading::groupaccounts {
namespace {

constexpr UINT kRefreshTimer = 1;
constexpr int kRefreshMilliseconds = 1000;
enum BatchColumn : int { COLUMN_STATUS = 1, COLUMN_SIDE, COLUMN_CHASE, COLUMN_CANCEL, COLUMN_MARK };
/// The colour of the links in the cells.
constexpr COLORREF kLinkColor = 0x504CAA;

bool CanChase(const CTaskData& row)
{
    return row.nTaskStatus != TASK_FINISHED;
}

bool CanCancel(const CTaskData& row)
{
    return row.nCanCancelOrderCount != 0;
}

const std::vector<ListColumn<CTaskData>>& Columns()
{
    static const std::vector<ListColumn<CTaskData>> columns = {
        {" ", 20, [](const CTaskData&) { return ""; }, {.id = COLUMN_MARK}},
        {"批号", 72, [](const CTaskData& row) { return row.chBatchNO.view(); }},
        {"追补", 40, [](const CTaskData& row) { return CanChase(row) ? "追补" : ""; }, {.id = COLUMN_CHASE}},
        {"撤单", 40, [](const CTaskData& row) { return CanCancel(row) ? "撤单" : ""; }, {.id = COLUMN_CANCEL}},
        {"状态", 110, [](const CTaskData& row) { return row.szTxtStatus.view(); }, {.id = COLUMN_STATUS}},
        {"账户", 100, [](const CTaskData& row) { return row.chAccountName.view(); }},
        {"品种", 110, [](const CTaskData& row) { return row.szCombinationName.view(); }},
        {"方向", 48, [](const CTaskData& row) { return SideText(row.chSide); }, {.id = COLUMN_SIDE}},
        {"委托数量", 80, &CTaskData::iOrderVolumn},
        {"成交数量", 80, &CTaskData::iMadeVolumn},
        {"成交均价", 72, &CTaskData::dMadeAvgPrice, {.decimals = 3}},
        {"账户数", 56, &CTaskData::nAccountCount},
        {"可撤单", 56, &CTaskData::nCanCancelOrderCount},
        {"错误", 48, &CTaskData::nErrorOrderCount},
        {"分配方式", 160, [](const CTaskData& row) { return row.chAllocName.view(); }},
        {"时间", 64, &CTaskData::nOrderTimeInSeconds, {.format = ListFormat::Time}},
    };
    return columns;
}

}  // namespace

std::string_view SideText(char side)
{
    switch (side) {
    case 'B': return "买入";
    case 'S': return "卖出";
    case 'A': return "买/卖";
    default: return "未知";
    }
}

const CBitmap* StatusIcon(const CGroupOrder& order)
{
    if (order.nErrorOrderCount > 0 || order.chStatus == ORDER_FAILED)
        return &RefusedOrderIcon();
    const std::string_view status = order.szTxtStatus.view();
    if (status == "下单" || status == "撤单" || status == "追单")
        return &UnansweredOrderIcon();
    return nullptr;
}

const CBitmap* StatusIcon(const CTaskData& batch)
{
    return batch.nErrorOrderCount > 0 ? &RefusedOrderIcon() : nullptr;
}

std::string CancelQuestion(const CTaskData& batch)
{
    return Format("批单(%s %s %s)\r\n\r\n是否确认全部撤单？", SideText(batch.chSide), batch.chCode, batch.chObjectName);
}

CVQList_Batches::CVQList_Batches()
{
    SetHeadDef<CTaskData>(Columns());
    SetListItemOrder(true, 32);
    EnableSort(true);
}

void CVQList_Batches::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const CTaskData* row = GetRecordData<CTaskData>(record);
    if (!row)
        return;
    if (head.id == COLUMN_CHASE || head.id == COLUMN_CANCEL) {
        m_linkColumns[head.id] = cell.column;
        cell.textColor = kLinkColor;
        cell.align = ListAlign::Center;
    } else if (head.id == COLUMN_SIDE)
        cell.textColor = row->chSide == 'S' ? TradeColor::Green : TradeColor::Red;
    else if (head.id == COLUMN_STATUS && row->nErrorOrderCount > 0)
        cell.textColor = TradeColor::Red;
    else if (head.id == COLUMN_MARK)
        cell.icon = StatusIcon(*row);
}

void CVQList_Batches::OnLButtonDown(UINT flags, CPoint point)
{
    CVQList_Base::OnLButtonDown(flags, point);
    const CTaskData* row = GetItemData<CTaskData>(GetRecordFromPoint(point));
    if (!row)
        return;
    const CTaskData batch = *row;
    const int column = GetColumnFromPoint(point);
    const auto shows = [&](int id) {
        const auto found = m_linkColumns.find(id);
        return found != m_linkColumns.end() && found->second == column;
    };
    if (shows(COLUMN_CANCEL) && CanCancel(batch) && onCancel)
        onCancel(batch);
    else if (shows(COLUMN_CHASE) && CanChase(batch) && onChase)
        onChase(batch);
}

int CVQWnd_Batches::OnCreate()
{
    if (!m_list.Create(this, GetClientRect()))
        return -1;
    m_list.onActivate = [this](int) {
        if (const CTaskData* selected = m_list.GetSelectedData<CTaskData>())
            View(CTaskData(*selected));
    };
    m_list.onCancel = [this](const CTaskData& batch) { Cancel(batch); };
    m_list.onChase = [this](const CTaskData& batch) { Chase(batch); };
    SetTimer(kRefreshTimer, kRefreshMilliseconds);
    Reload();
    return 0;
}

void CVQWnd_Batches::OnSize(CSize size)
{
    m_list.MoveWindow({0, 0, size.cx, size.cy});
}

void CVQWnd_Batches::OnTimer(UINT id)
{
    if (id == kRefreshTimer)
        Reload();
}

void CVQWnd_Batches::OnKeyDown(UINT key)
{
    if (key == VK_DELETE)
        CancelCurrent();
    else
        CVQWnd::OnKeyDown(key);
}

void CVQWnd_Batches::Reload()
{
    std::vector<CTaskData> rows;
    int total = 0;
    if (!CTaskManager::Instance().GetTaskRows(rows, TASKS_ALL, nullptr, total, true))
        return;
    m_list.SetListData(std::move(rows));
    m_list.Invalidate();
}

void CVQWnd_Batches::CancelCurrent()
{
    // Copied first: the list refreshes while the question is open.
    if (const CTaskData* selected = m_list.GetSelectedData<CTaskData>())
        Cancel(CTaskData(*selected));
}

void CVQWnd_Batches::Cancel(const CTaskData& batch)
{
    CancelBatchAfterQuestion(this, batch);
    Reload();
}

void CVQWnd_Batches::View(const CTaskData& batch)
{
    if (const auto task = CTaskManager::Instance().Find(batch.chBatchNO))
        OpenExecuteTask(task, this);
    Reload();
}

void CVQWnd_Batches::Chase(const CTaskData& batch)
{
    ChaseBatchInDialog(this, batch);
    Reload();
}

void CancelBatchAfterQuestion(CWnd* owner, const CTaskData& batch)
{
    if (batch.nCanCancelOrderCount == 0) {
        VQMessageBox(owner, Format("批单%s没有可撤的委托", batch.chBatchNO), "撤单");
        return;
    }
    if (VQMessageBox(owner, CancelQuestion(batch), "确认撤单", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (const auto task = CTaskManager::Instance().Find(batch.chBatchNO))
        CTaskManager::Instance().CancelBatch(*task);
}

void ChaseBatchInDialog(CWnd* owner, const CTaskData& batch)
{
    LogUsagePoint("多账户批单追单", "922600620208");
    const auto task = CTaskManager::Instance().Find(batch.chBatchNO);
    if (!task)
        return;
    CVQDialog_CancelAndReOrder dialog(task);
    dialog.DoModal(owner);
}

}  // namespace tt::trading::groupaccounts

#include "trading/accounts/groupaccounts/BatchList.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/TaskManager.h"

namespace tt::trading::groupaccounts {
namespace {

constexpr UINT kRefreshTimer = 1;
constexpr int kRefreshMilliseconds = 1000;
enum BatchColumn : int { COLUMN_STATUS = 1, COLUMN_SIDE };

std::string_view SideText(char side)
{
    switch (side) {
    case 'B': return "买入";
    case 'S': return "卖出";
    case 'A': return "混合";
    default: return "";
    }
}

const std::vector<ListColumn<CTaskData>>& Columns()
{
    static const std::vector<ListColumn<CTaskData>> columns = {
        {"批号", 72, [](const CTaskData& row) { return row.chBatchNO.view(); }},
        {"账户", 140, [](const CTaskData& row) { return row.chAccountName.view(); }},
        {"品种", 120, [](const CTaskData& row) { return row.szCombinationName.view(); }},
        {"方向", 48, [](const CTaskData& row) { return SideText(row.chSide); }, {.id = COLUMN_SIDE}},
        {"委托数量", 80, &CTaskData::iOrderVolumn},
        {"成交数量", 80, &CTaskData::iMadeVolumn},
        {"成交均价", 72, &CTaskData::dMadeAvgPrice, {.decimals = 3}},
        {"账户数", 56, &CTaskData::nAccountCount},
        {"可撤单", 56, &CTaskData::nCanCancelOrderCount},
        {"错误", 48, &CTaskData::nErrorOrderCount},
        {"状态", 120, [](const CTaskData& row) { return row.szTxtStatus.view(); }, {.id = COLUMN_STATUS}},
        {"分配方式", 160, [](const CTaskData& row) { return row.chAllocName.view(); }},
        {"时间", 64, &CTaskData::nOrderTimeInSeconds, {.format = ListFormat::Time}},
    };
    return columns;
}

}  // namespace

std::string CancelQuestion(const CTaskData& batch)
{
    return Format("批单(%s %s %s)\r\n\r\n是否确认全部撤单？", batch.chBatchNO, batch.szCombinationName,
                  batch.chAllocName);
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
    if (head.id == COLUMN_SIDE)
        cell.textColor = row->chSide == 'S' ? TradeColor::Green : TradeColor::Red;
    else if (head.id == COLUMN_STATUS && row->nErrorOrderCount > 0)
        cell.textColor = TradeColor::Red;
}

int CVQWnd_Batches::OnCreate()
{
    if (!m_list.Create(this, GetClientRect()))
        return -1;
    m_list.onActivate = [this](int) { CancelCurrent(); };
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
    const CTaskData* selected = m_list.GetSelectedData<CTaskData>();
    if (!selected)
        return;
    const CTaskData batch = *selected;
    if (batch.nCanCancelOrderCount == 0) {
        VQMessageBox(this, Format("批单%s没有可撤的委托", batch.chBatchNO), "撤单");
        return;
    }
    if (!AskYesNo(this, CancelQuestion(batch), "撤单"))
        return;
    if (const auto task = CTaskManager::Instance().Find(batch.chBatchNO))
        CTaskManager::Instance().CancelBatch(*task);
    Reload();
}

}  // namespace tt::trading::groupaccounts

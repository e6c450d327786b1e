/*
 * Lists today's orders of the chosen accounts and cancels orders from them. A choice in a header
 * is written to the desk's shared QueryChoice and leads to OnChosen, which reloads the rows and
 * queries the logged-in accounts; a list that becomes visible takes over the shared choice before
 * it reloads. In between, a timer calls Reload while the list is visible. That timer can replace
 * the rows while a confirmation is open, so cancelling works on copies. The cancellable list also
 * narrows its rows to a batch picked in its folding pane and carries ticks over a reload by order
 * key.
 */
#include "trading/accounts/groupaccounts/QueryLists.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ListSetup.h"
#include "trading/accounts/groupaccounts/ListTicks.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/QueryList.h"

#include <algorithm>

namespace tt::trading::groupaccounts {
namespace {

constexpr UINT kRefreshTimer = 1001;
constexpr int kHeaderHeight = 28;
constexpr COLORREF kHeaderBack = 0xF3EEDB;
// A COLORREF keeps red in its low byte and blue in its high one, so 0x0000FF is red, 0xFF0000 blue
// and 0x808000 teal.
constexpr COLORREF kBuyColor = 0x0000FF, kSellColor = 0xFF0000, kCancelledColor = 0x808000, kRedeemColor = 0x404000;
// DecorateOrder tells columns apart by these ids, not by position, so columns can be moved without
// touching it.
enum OrderColumn : int { COLUMN_TIME = 1, COLUMN_KIND, COLUMN_PRICE, COLUMN_STATUS, COLUMN_AVERAGE, COLUMN_MARKET };

// A reported order gets an empty text, and a status without a case shows its raw character instead
// of vanishing.
std::string StatusText(char status)
{
    switch (status) {
    case ORDER_REPORTED: return {};
    case ORDER_CANCELLED: return "已撤";
    case ORDER_FAILED: return "无效";
    default: return std::string(1, status);
    }
}

std::vector<ListColumn<COrderItem>> OrderColumns()
{
    // The price and the average are declared with 4 decimals, but DecorateOrder rewrites both
    // texts to the row's own nDec.
    return {
        {"资金账号", 88, [](const COrderItem& row) { return row.chAccountID.view(); }},
        {"委托时间", 72, &COrderItem::nOrderTime, {.id = COLUMN_TIME}},
        {"代码", 56, [](const COrderItem& row) { return row.chCode.view(); }},
        {"名称", 72, [](const COrderItem& row) { return row.chObjectName.view(); }},
        {"类别", 72, [](const COrderItem& row) { return OrderKindText(row); }, {.id = COLUMN_KIND}},
        {"委托数量", 72, &COrderItem::orderVolume},
        {"委托价格", 72, &COrderItem::dOrderPrice, {.id = COLUMN_PRICE, .decimals = 4}},
        {"状态说明", 72, [](const COrderItem& row) { return StatusText(row.chStatus); }, {.id = COLUMN_STATUS}},
        {"成交数量", 72, &COrderItem::filledVolume},
        {"成交均价", 72, &COrderItem::avgFillPrice, {.id = COLUMN_AVERAGE, .decimals = 4}},
        {"委托编号", 72, [](const COrderItem& row) { return row.chOrderNumber.view(); }},
        {"批号", 72, [](const COrderItem& row) { return row.chBatchNO.view(); }},
        {"股东代码", 88, [](const COrderItem& row) { return row.chUserID.view(); }},
        {"市场", 40, [](const COrderItem& row) { return GetMarketText(row.chMarketType); }, {.id = COLUMN_MARKET}},
    };
}

/// The colour of an order's line and the texts of its time and prices; `zeroAverage` shows an average of 0.
void DecorateOrder(const VQLISTCTRL_HEAD& head, const COrderItem& row, ListCell& cell, bool zeroAverage)
{
    // Set before the column is looked at, so the colour covers the whole line.
    cell.textColor = SideLineColor(row.chSide, row.chStatus);
    switch (head.id) {
    case COLUMN_TIME: cell.text = TimeText(row.nOrderTime); break;
    case COLUMN_PRICE: cell.text = row.dOrderPrice < 0 ? " " : Format("%0.*f", row.nDec, row.dOrderPrice); break;
    case COLUMN_AVERAGE:
        // The average gets one decimal more than the price: with nDec 2, a price of 10.5 reads
        // "10.50" and an average of 10.5 reads "10.500". A negative average is blank in both order
        // lists; a 0 depends on zeroAverage.
        cell.text = row.avgFillPrice < 0 || (!zeroAverage && row.avgFillPrice == 0)
                        ? " "
                        : Format("%0.*f", row.nDec + 1, row.avgFillPrice);
        break;
    default: break;
    }
}

}  // namespace

std::string OrderKindText(const COrderItem& order)
{
    std::string text = order.chStatus == ORDER_CANCELLED ? "撤-" : order.chStatus == ORDER_FAILED ? "废单-" : "";
    const CAccount* account = order.pAccount;
    // Without an account the type is unknown, and the order is worded as a securities order.
    if (account && account->GetAccountType() == ACCOUNT_FUTURES) {
        text += GetFuturesSideText(order.chSide, order.chOCFlag);
    } else {
        text += GetBusinessTypeText(order.chSide, order.chAdditionFlag);
    }
    return text;
}

COLORREF SideLineColor(char side, char status)
{
    // The status is tested before the side, so a cancelled buy is teal and not red.
    if (status == ORDER_CANCELLED)
        return kCancelledColor;
    if (IsBuySide(side))
        return kBuyColor;
    if (IsSellSide(side))
        return kSellColor;
    if (side == SIDE_ETF_CREATE)
        return kCancelledColor;
    // A side that none of the tests recognise comes out as 0, which is black.
    return side == SIDE_ETF_REDEEM ? kRedeemColor : 0;
}

std::string TimeText(int time)
{
    // Integer arithmetic splits the digits: 93015 gives 9, then 930 % 100 = 30, then 15, hence
    // "09:30:15". Any negative time, not just -1, gives an empty text.
    return time < 0 ? std::string() : Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
}

// --- The header ---

// --- The clock ---

int CVQList_Refreshing::OnCreate()
{
    // The timer belongs to the window, so the base has to create that first; if it fails, no timer
    // is started.
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    if (m_refreshMilliseconds > 0)
        SetTimer(kRefreshTimer, m_refreshMilliseconds);
    return 0;
}

void CVQList_Refreshing::OnDestroy()
{
    KillTimer(kRefreshTimer);
    CVQList_Base::OnDestroy();
}

void CVQList_Refreshing::OnTimer(UINT id)
{
    // Ticks of other timers are passed on, or the base would lose its own.
    if (id != kRefreshTimer)
        return CVQList_Base::OnTimer(id);
    // A hidden list skips the tick; the account lists catch up through the Reload in OnShowWindow.
    if (IsWindowVisible() && MayRefresh())
        Reload();
}

CVQList_AccountQuery::CVQList_AccountQuery(const DeskServices& desk, std::string title, int refreshMilliseconds)
    : CVQList_Refreshing(refreshMilliseconds), m_desk(desk), m_titleText(std::move(title)), m_accountChoice(desk.desk)
{
    NumberLines(*this);
    EnableSort(true);
    m_copyMenu = true;
}

int CVQList_AccountQuery::OnCreate()
{
    if (CVQList_Refreshing::OnCreate() < 0)
        return -1;
    m_label = &m_group.AddLabel("查询帐户");
    // The handler does for a pick by the user what Choose does for one from code: the shared
    // choice is written first, then OnChosen runs.
    m_accountChoice.Add(m_group).OnChange([this] {
        LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户切换查询账户", "922600620017");
        m_desk.desk.QueryChoice() = Chosen();
        OnChosen();
    });
    m_title = &m_group.AddLabel(m_titleText);
    // This ends in the virtual Reload, so a derived override runs before the derived OnCreate has
    // added its own controls and must cope with their absence.
    ReloadChoices();
    return 0;
}

void CVQList_AccountQuery::OnShowWindow(bool shown)
{
    CVQList_Base::OnShowWindow(shown);
    // The choice of the list shown last comes along.
    CAccount* const shared = m_desk.desk.QueryChoice();
    // Goes to the selector directly and not through Choose of the list, so taking over the shared
    // choice does not query the accounts again. If the selector does not take the account, the
    // list keeps its own choice.
    if (shown && shared && shared != Chosen() && m_accountChoice.Choose(shared))
        m_group.UpdateData(false);
    if (shown)
        Reload();
}

void CVQList_AccountQuery::ReloadChoices()
{
    m_accountChoice.Reload();
    m_group.UpdateData(false);
    Reload();
}

CAccount* CVQList_AccountQuery::Chosen() const
{
    return m_accountChoice.Chosen();
}

void CVQList_AccountQuery::Choose(CAccount* account)
{
    // An account that the selector refuses changes nothing: the shared choice stays and no query
    // goes out.
    if (!m_accountChoice.Choose(account))
        return;
    m_group.UpdateData(false);
    m_desk.desk.QueryChoice() = account;
    OnChosen();
}

void CVQList_AccountQuery::OnChosen()
{
    // What the accounts already hold is shown first; whatever the queries bring appears with a
    // later Reload.
    Reload();
    QueryChosen();
}

void CVQList_AccountQuery::QueryChosen()
{
    for (CAccount* account : AccountsOf(Chosen()))
        if (auto* traded = dynamic_cast<CTradeAccount*>(account); traded && traded->GetLoginState() == kLoggedIn)
            traded->QueryAll();
}

void CVQList_AccountQuery::PlaceHeaderItems(int x, int top, int bottom, int right)
{
    m_title->Place({x + 8, top, right, bottom});
}

void CVQList_AccountQuery::LayOutBands(CDC& dc, CRect& area)
{
    // Each band takes its height out of `area`, so the footer starts below the header and the
    // remainder is left for the lines. The controls are drawn last, or the fills would cover them.
    dc.FillSolidRect({area.left, area.top, area.right, area.top + kHeaderHeight}, kHeaderBack);
    const int top = area.top + 4, bottom = top + 18;
    // With area.left at 0, the label starts at 2, the selector at 62 and the items of
    // PlaceHeaderItems at 216.
    int x = area.left + 2;
    m_label->Place({x, top, x + 60, bottom});
    x += 60;
    m_accountChoice.Item()->Place({x, top, x + 154, bottom});
    m_title->Show(!m_titleText.empty());
    PlaceHeaderItems(x + 154, top, bottom, area.right);
    area.top += kHeaderHeight;
    LayOutFooter(dc, area);
    m_group.OnDraw(dc);
}

std::vector<COrderItem> TodayOrdersOf(CAccount* chosen, bool cancellableOnly)
{
    std::vector<COrderItem> orders;
    for (CAccount* account : AccountsOf(chosen))
        if (const auto* traded = dynamic_cast<const CTradeAccount*>(account))
            for (COrderItem& order : cancellableOnly ? traded->GetCancellableOrders() : traded->TodayOrders())
                orders.push_back(std::move(order));
    // The sort is stable: orders of the same second keep the sequence in which the accounts gave
    // them.
    std::ranges::stable_sort(orders, {}, &COrderItem::nOrderTime);
    return orders;
}

// --- Cancellable orders ---

CVQList_CanCancel::CVQList_CanCancel(const DeskServices& desk) : CVQList_AccountQuery(desk, "可撤单委托", 1000)
{
    SetHeadDef<COrderItem>(OrderColumns());
    EnableCheck(true);
}

int CVQList_CanCancel::OnCreate()
{
    if (CVQList_AccountQuery::OnCreate() < 0)
        return -1;
    m_checkAllItem = &m_checkAll.Add("全选");
    m_noConfirmItem = &m_group.AddCheck("撤单不确认", &m_noConfirm);
    m_cancelItem = &AddBarButton(m_group, "撤单", kBuyColor, [this] { CancelTicked(); });
    m_cancelAllItem = &AddBarButton(m_group, "全部撤单 /", kBuyColor, [this] { CancelAll(); });
    m_batchLabel = &m_group.AddLabel("全部");
    // The batch list is a child of the pane, so the pane is created first. The base's OnCreate has
    // already run one Reload by now, which is why Reload tests the pane's handle.
    m_pane.Create({}, this, 100);
    m_batches.Create({}, &m_pane, 1);
    m_pane.SetChild(&m_batches);
    m_pane.SetObserver(this);
    m_pane.ShowWindow(true);
    m_batches.onChanged = [this] { Reload(); };
    // The filter has to be renewed before the reload, because Reload applies m_batchFilter without
    // working it out again.
    m_batches.onSelect = [this](int) {
        FilterByChosenBatch();
        Reload();
    };
    ReloadBatches();
    return 0;
}

bool CVQList_CanCancelTask::LoadRows(std::vector<CTaskData>& rows, int& total, bool tryOnly)
{
    // The owner is asked for its choice at each load, so the batches follow the header without
    // being told of a change.
    return m_desk.tasks.GetTaskRows(rows, TASKS_CANCELLABLE, m_owner.Chosen(), total, tryOnly);
}

void CVQList_CanCancel::ReloadBatches()
{
    // The title changes only when RefreshRows returns true; three batches give "可撤批单(3)".
    if (m_batches.RefreshRows(true))
        m_pane.SetScalableTitle(Format("可撤批单(%d)", m_batches.GetRecordCount()));
}

void CVQList_CanCancel::FilterByChosenBatch()
{
    // A folded pane counts as no choice even if a row in it is still selected, so folding it
    // brings back the orders of all batches.
    const CTaskData* batch = m_pane.IsExpanded() ? m_batches.GetSelectedData<CTaskData>() : nullptr;
    m_batchFilter = batch ? batch->chBatchNO.str() : std::string();
    if (m_batchLabel)
        m_batchLabel->SetText(batch ? batch->chObjectName.str() : "全部");
}

void CVQList_CanCancel::OnScalableChanged(bool expanded)
{
    if (expanded)
        LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户可撤批单", "922600620018");
    // Opening and folding both change the filter. The focus then returns to the list, where Enter
    // cancels the ticked orders.
    FilterByChosenBatch();
    Reload();
    SetFocus();
}

std::string CVQList_CanCancel::Key(const COrderItem& order)
{
    // Record numbers shift as orders come and go, so a tick is tied to its order by these texts
    // instead.
    return order.chOrderNumber.str() + order.chCode.str() + order.chMarket.str();
}

void CVQList_CanCancel::Reload()
{
    // The ticks have to be read while the old rows are still in place.
    m_tickedKeys = TickedKeys<COrderItem>(*this, Key);
    std::vector<COrderItem> orders = TodayOrdersOf(Chosen(), true);
    if (!m_batchFilter.empty())
        std::erase_if(orders, [this](const COrderItem& order) { return order.chBatchNO.view() != m_batchFilter; });
    if (m_pane.GetSafeHwnd())
        ReloadBatches();
    SetRowsKeepingTicks(*this, std::move(orders), m_tickedKeys, Key);
    Invalidate();
}

void CVQList_CanCancel::CancelTicked()
{
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户撤单", "922600620019");
    std::vector<COrderItem> ticked;
    // GetCheck goes by record and the loop by line, so each line is translated first; the orders
    // are thus gathered in the sequence shown. They are copied because the rows may be replaced
    // during the question.
    for (int line = 0; line < GetLineCount(); ++line)
        if (const int record = GetDataBufferRecord(line); record >= 0 && GetCheck(record))
            ticked.push_back(*GetRecordData<COrderItem>(record));
    if (ticked.empty())
        return;
    const COrderItem& first = ticked.front();
    // One order is spelled out, several are counted: three ticked orders read "共3笔可撤单委托已选".
    const std::string question =
        ticked.size() == 1 ? Format("资金账号:%s\r\n合同编号:%s\r\n证券品种:%s  %s\r\n委托方向:%s\r\n\r\n是否确定撤单?",
                                    first.chAccountID, first.chOrderNumber, first.chCode, first.chObjectName,
                                    first.chSide == SIDE_BUY ? "买入" : "卖出")
                           : Format("共%d笔可撤单委托已选\r\n\r\n是否确认撤单？", static_cast<int>(ticked.size()));
    Cancel(ticked, question);
}

void CVQList_CanCancel::CancelAll()
{
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户全部撤单", "922600620020");
    // Copied first: the list refreshes while the question is open.
    const auto orders = Rows<COrderItem>();
    if (orders.empty())
        return;
    // The listed rows have already passed the batch filter, so with a batch chosen "all" means the
    // orders of that batch.
    Cancel(orders, Format("共%d笔可撤单\r\n\r\n是否确认全部撤单？", static_cast<int>(orders.size())));
    SetFocus();
}

void CVQList_CanCancel::Cancel(const std::vector<COrderItem>& orders, const std::string& question)
{
    // Brings the state of the check box into m_noConfirm; without it the test would use a stale
    // value.
    m_group.UpdateData(true);
    if (!m_noConfirm && VQMessageBox(this, question, "全部撤单", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    for (COrderItem order : orders)
        order.Cancel(CANCEL_BY_USER);
    // The lines are unticked; the "全选" box stays as the user left it.
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, false);
    Invalidate();
}

void CVQList_CanCancel::OnLButtonDblClkOnListRecord(int line)
{
    const COrderItem* row = GetItemData<COrderItem>(line);
    if (!row)
        return;
    // The pointer leads into the list's data, which a reload can replace while the question is
    // open, so the order is copied first.
    const COrderItem order = *row;
    Cancel({order}, Format("资金账号:%s\r\n合同编号:%s\r\n证券品种:%s  %s\r\n委托方向:%s\r\n\r\n是否确定撤单?",
                           order.chAccountID, order.chOrderNumber, order.chCode, order.chObjectName,
                           order.chSide == SIDE_BUY ? "买入" : "卖出"));
}

bool CVQList_CanCancel::PreTranslateMessage(MSG& message)
{
    // Enter counts only while the list itself has the focus, so it does not cancel orders from
    // another control.
    if (message.IsKeyDown(VK_RETURN) && HasFocus()) {
        CancelTicked();
        return true;
    }
    return CVQList_AccountQuery::PreTranslateMessage(message);
}

void CVQList_CanCancel::LayOutFooter(CDC& dc, CRect& area)
{
    // An open pane takes a little under half the height: a client height of 600 gives (600 - 56) /
    // 2 - 28 = 244. In a small window it does not go below the folded height.
    const int height = m_pane.IsExpanded()
                           ? std::max(CVQWnd_Scalable::kFoldedHeight, (GetClientRect().Height() - 56) / 2 - 28)
                           : CVQWnd_Scalable::kFoldedHeight;
    m_pane.MoveWindow({area.left + 1, area.top, area.right - 1, area.top + height});
    // The pane and the batch label take the top of `area` and the buttons go to its bottom, so the
    // order lines lie between them.
    area.top += height;
    m_batchLabel->Place({area.left + 4, area.top + 6, area.right, area.top + 24});
    area.top += 30;
    const CRect bar = BottomBar(dc, area, 28);
    m_checkAllItem->Place({bar.left, bar.top, bar.left + 48, bar.bottom});
    m_noConfirmItem->Place({bar.left + 58, bar.top, bar.left + 158, bar.bottom});
    m_cancelItem->Place({bar.right - 230, bar.top, bar.right - 150, bar.bottom});
    m_cancelAllItem->Place({bar.right - 130, bar.top, bar.right - 30, bar.bottom});
}

void CVQList_CanCancel::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    if (const COrderItem* row = GetRecordData<COrderItem>(record))
        DecorateOrder(head, *row, cell, false);
}

// --- Today's orders ---

AccountsOrderList::AccountsOrderList(const DeskServices& desk) : CVQList_AccountQuery(desk, "当日委托查询", 1500)
{
    SetHeadDef<COrderItem>(OrderColumns());
}

void AccountsOrderList::Reload()
{
    // This list has no ticks to carry over, so the rows are simply replaced.
    SetListData(TodayOrdersOf(Chosen(), false));
    Invalidate();
}

void AccountsOrderList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    // An unfilled order shows its average as 0, to the decimals of a filled one.
    if (const COrderItem* row = GetRecordData<COrderItem>(record))
        DecorateOrder(head, *row, cell, true);
}

void AccountsOrderList::OnLButtonDown(UINT flags, CPoint point)
{
    // The picker receives a view of the row's code and must copy it to keep it beyond the call.
    PickCode<COrderItem>(point, [](const COrderItem& row) { return row.chCode.view(); });
    CVQList_AccountQuery::OnLButtonDown(flags, point);
}

}  // namespace tt::trading::groupaccounts

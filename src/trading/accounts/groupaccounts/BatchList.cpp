/*
 * Shows the batches of group orders in a list, optionally with a second list of one batch's group
 * orders, and turns clicks, menu choices and the Delete key into view, chase, cancel, reverse and
 * delete actions. A timer in CVQWnd_Task makes the batch list reload; it takes row data from the
 * task manager and then has the detail list rebuild itself from the task it holds. The rows are
 * only data, so an action on a batch finds its task again by batch number. The detail list and the
 * reverse builder share live tasks and read their group orders under the task's lock. Rows can be
 * replaced whenever the list reloads, so handlers copy a row before they open a menu, question or
 * window.
 */
#include "trading/accounts/groupaccounts/BatchList.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/accounts/groupaccounts/ChaseDialog.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/accounts/groupaccounts/ListSetup.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/ListClipboard.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/ButtonFaces.h"

#include <algorithm>

namespace tt::trading::groupaccounts {
namespace {

constexpr UINT kRefreshTimer = 1;
constexpr int kRefreshMilliseconds = 1000;
/// The links of a batch's line, which a click on them follows wherever the user moved their columns.
enum LinkColumn : int { COLUMN_CHASE = 1, COLUMN_CANCEL };
/// The colour of the links in the cells.
constexpr COLORREF kLinkColor = 0x504CAA;
constexpr int kFilterBandHeight = 28;
constexpr double kTenThousand = 10000;
/// The trading-price mode "自动盘口" that a reverse batch starts from.
constexpr int kAutomaticPriceMode = -3;

// Any status other than finished qualifies, so a batch that was never executed offers the chase as
// well.
bool CanChase(const CTaskData& row)
{
    return row.nTaskStatus != TASK_FINISHED;
}

bool CanCancel(const CTaskData& row)
{
    return row.nCanCancelOrderCount != 0;
}

// An income of exactly 0 counts as a gain and is red.
COLORREF IncomeColor(double income)
{
    return income >= 0 ? TradeColor::Red : TradeColor::Green;
}

/// The profit of a batch or group order, red while it gains.
template <class Row>
ListColumn<Row> IncomeColumn(std::string_view title, int width)
{
    return {title, width, &Row::dIncome, {.decimals = 2}, [](const Row& row, ListCell& cell) {
                cell.textColor = IncomeColor(row.dIncome);
            }};
}

/// A sum of a batch in ten thousands; 0 stays as the list shows it.
ListColumn<CTaskData> AmountColumn(std::string_view title, double CTaskData::*amount)
{
    // Only the cell's text is divided; the column's value stays the full amount. An amount of
    // 1234567 is shown as 123.46.
    return {title, 88, amount, {}, [amount](const CTaskData& row, ListCell& cell) {
                if (row.*amount != 0)
                    cell.text = Format("%0.2f", row.*amount / kTenThousand);
            }};
}

// An empty text hides the link. CVQList_Task::OnLButtonDown tests the same CanChase and CanCancel,
// so a cell without its link does not react to a click; keep the two in step.
std::string_view ChaseLink(const CTaskData& row)
{
    return CanChase(row) ? "追补" : "";
}

std::string_view CancelLink(const CTaskData& row)
{
    return CanCancel(row) ? "撤单" : "";
}

void ShowLink(const CTaskData&, ListCell& cell)
{
    cell.textColor = kLinkColor;
    cell.align = ListAlign::Center;
}

// A side that is neither buy nor sell, such as a mixed basket, gets colour 0, which is black.
void ShowBatchSide(const CTaskData& row, ListCell& cell)
{
    cell.textColor = row.chSide == SIDE_BUY ? TradeColor::Red : row.chSide == SIDE_SELL ? TradeColor::Green : 0;
}

// The average is shown with one decimal more than the batch's prices, since it can lie between two
// price steps: nDec of 2 gives three decimals. An average of 0 leaves the text the column already
// put into the cell.
void ShowBatchAverage(const CTaskData& row, ListCell& cell)
{
    // A basket has no one market, so no one average price.
    if (row.chMarket.empty())
        cell.text.clear();
    else
        ShowPrice(cell, row.avgFillPrice, row.nDec + 1);
}

const std::vector<ListColumn<CTaskData>>& Columns()
{
    // The returned views point into the row itself, so they are good only while that row exists.
    constexpr auto text = [](auto field) { return [field](const CTaskData& row) { return (row.*field).view(); }; };
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid. Only the two link columns carry an id, because they alone must be recognised
    // again after the user has moved columns.
    static const std::vector<ListColumn<CTaskData>> columns = {
        {" ", 16, [](const CTaskData&) { return ""; }, {}, ShowStatusIcon<CTaskData>},
        {"追补", 40, ChaseLink, {.id = COLUMN_CHASE}, ShowLink},
        {"撤单", 40, CancelLink, {.id = COLUMN_CANCEL}, ShowLink},
        {"状态", 88, text(&CTaskData::szTxtStatus)},
        {"品种/组合", 120, text(&CTaskData::szCombinationName)},
        {"操作", 40, BatchSideText, {}, ShowBatchSide},
        AmountColumn("初始规模(万)", &CTaskData::dOrderAmount),
        {"委托数量", 88, &CTaskData::orderVolume},
        {"成交数量", 88, &CTaskData::filledVolume},
        {"成交均价", 64, &CTaskData::avgFillPrice, {.decimals = 4}, ShowBatchAverage},
        AmountColumn("成交金额(万)", &CTaskData::filledAmount),
        PriceColumn<CTaskData>("现价", 48, &CTaskData::dLastPrice),
        IncomeColumn<CTaskData>("盈亏(元)", 88),
        {"账户(组)", 88, text(&CTaskData::chAccountName)},
        {"分配策略", 88, text(&CTaskData::chAllocName)},
        {"批号", 88, text(&CTaskData::chBatchNO)},
        {"委托时间", 88, &CTaskData::nOrderTime, {.format = ListFormat::Time}},
        {"委托日期", 88, &CTaskData::nFirstOrderDate, {.format = ListFormat::Date}},
    };
    return columns;
}

/// The filters over the rows: all batches, those executed and not finished, those not yet executed.
struct FilterOption {
    std::string_view text;
    int filter;
    // An option that is not shown is still created and keeps its place among the options.
    bool shown;
};
// The option for all batches must stay first: CVQList_Task::OnCreate takes the front option as the
// one whose text receives the count. The 0 in its text is replaced by the first successful
// refresh.
constexpr FilterOption kFilters[] = {
    {"全部批单(0)", TASKS_ALL, true},
    {"未完成", TASKS_RUNNING, true},
    {"预设批单", TASKS_NOT_EXECUTED, false},
};

enum MenuCommand : UINT {
    ID_VIEW = 3527,
    ID_CHASE = 3528,
    ID_CANCEL = 3529,
    ID_DELETE_CURRENT = 3530,
    ID_COPY = 3531,
    ID_REVERSE = 3532,
    ID_DELETE_FINISHED = 3533,
    ID_DELETE_NOT_TODAY = 3534,
    ID_DELETE_ALL = 3535,
};

/// One item of the menu, and when it cannot be chosen for the batch under the cursor (null: none).
struct BatchMenuEntry {
    UINT id;
    std::string_view text;
    bool (*disabled)(const CTaskData* batch);
};
// Id 0 marks a separator for ShowMenu, so no real command may use 0.
constexpr BatchMenuEntry kSeparator{0, {}, nullptr};
// The conditions are called with null when no batch lies under the cursor, so they must test the
// pointer before they follow it. ShowMenu follows the batch unchecked for view, chase and cancel,
// which holds only because these entries are disabled on null. A new entry that needs a batch must
// do the same or check for itself.
constexpr BatchMenuEntry kMenu[] = {
    {ID_VIEW, "查看委托(双击)", [](const CTaskData* batch) { return !batch; }},
    {ID_CHASE, "追单补单", [](const CTaskData* batch) { return !batch || !CanChase(*batch); }},
    {ID_CANCEL, "撤单", [](const CTaskData* batch) { return !batch || !CanChase(*batch) || !CanCancel(*batch); }},
    {ID_REVERSE, "反向下单", [](const CTaskData*) { return false; }},
    kSeparator,
    {ID_DELETE_CURRENT, "删除当前批单", [](const CTaskData* batch) { return !batch; }},
    {ID_DELETE_FINISHED, "删除列表中已完成批单", [](const CTaskData*) { return false; }},
    {ID_DELETE_NOT_TODAY, "删除列表中非今日批单", [](const CTaskData*) { return false; }},
    {ID_DELETE_ALL, "删除列表中全部批单", [](const CTaskData*) { return false; }},
    kSeparator,
    {ID_COPY, "复制到剪贴板", [](const CTaskData*) { return false; }},
};

std::string_view OrderSideText(const CGroupOrder& row)
{
    return GetBusinessTypeText(row.chSide, row.chAdditionFlag);
}

/// A group order keeps the time of its send as hhmmssmmm; -1 before it was sent.
std::string SendTimeText(int time)
{
    if (time < 0)
        return {};
    // For example 93015250 gives 09:30:15:250: 9 hours, then 930 % 100 = 30 minutes, 93015 % 100 =
    // 15 seconds and 250 milliseconds.
    return Format("%02d:%02d:%02d:%03d", time / 10000000, time / 100000 % 100, time / 1000 % 100, time % 1000);
}

const std::vector<ListColumn<CGroupOrder>>& DetailColumns()
{
    constexpr auto text = [](auto field) { return [field](const CGroupOrder& row) { return (row.*field).view(); }; };
    static const std::vector<ListColumn<CGroupOrder>> columns = {
        {"*", 16, [](const CGroupOrder&) { return ""; }, {}, ShowStatusIcon<CGroupOrder>},
        {"资金账号", 88, text(&CGroupOrder::chAccountID)},
        {"状态", 88, text(&CGroupOrder::szTxtStatus)},
        {"代码", 72, text(&CGroupOrder::chCode)},
        {"名称", 72, text(&CGroupOrder::chObjectName)},
        {"操作", 40, OrderSideText, {}, ShowOrderSide},
        {"目标数量", 72, &CGroupOrder::orderVolume},
        {"成交数量", 72, &CGroupOrder::filledVolume},
        PriceColumn<CGroupOrder>("成交均价", 72, &CGroupOrder::avgFillPrice, 1),
        PriceColumn<CGroupOrder>("最新价", 72, &CGroupOrder::dLastPrice),
        IncomeColumn<CGroupOrder>("浮动盈亏", 72),
        {"备注", 72, text(&CGroupOrder::chRemark)},
        {"账户名", 88, text(&CGroupOrder::szAcctName)},
        {"开始时间", 88, [](const CGroupOrder& row) { return SendTimeText(row.sendTime); }},
    };
    return columns;
}

// CVQList_TaskDetail::Refresh compares the filter with 0 only, so any other value hides the filled
// group orders.
constexpr FilterOption kDetailFilters[] = {{"全部", 0, true}, {"未完成", 1, true}};
enum DetailCommand : UINT { ID_DETAIL_COPY = 90000, ID_DETAIL_UNFINISHED = 90001, ID_DETAIL_ALL = 90002 };
constexpr int kSummaryHeight = 28;

// Decides by the row's own data alone. The current scope depends on the selection instead, which
// BatchesToDelete handles before it comes here, so that scope takes nothing.
bool TakenBy(const CTaskData& row, DeleteScope scope, int today)
{
    switch (scope) {
    case DeleteScope::Finished: return row.nTaskStatus == TASK_FINISHED;
    // A batch that was never executed has no order date, which is not today's either.
    case DeleteScope::NotToday: return row.stOrderTime.date != today;
    case DeleteScope::All: return true;
    case DeleteScope::Current: break;
    }
    return false;
}

/// The reverse of one group order's fills; its volume is 0 when nothing of it can be undone now.
CGroupOrder ReverseOf(const DeskQuotes& quotes, const CGroupOrder& source, int sn, const AccountDirectory& accounts)
{
    CGroupOrder order;
    order.nSN = sn;
    order.chBrokerID = source.chBrokerID;
    order.chAccountID = source.chAccountID;
    order.chUserID = source.chUserID;
    // Any side other than a plain buy is reversed into a buy.
    order.chSide = source.chSide == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
    order.chCode = source.chCode;
    order.chMarket = source.chMarket;
    order.chMarketType = source.chMarketType;
    order.chObjectName = source.chObjectName;
    // What was filled is undone, not what was ordered: an order for 1000 with 300 filled starts
    // from 300.
    order.orderVolume = source.filledVolume;
    order.chPriceFlag = source.chPriceFlag;
    order.chAdditionFlag = source.chAdditionFlag;
    // An opening order is undone by closing; any other flag turns into opening.
    order.chOCFlag = source.chOCFlag == OFFSET_OPEN ? OFFSET_CLOSE : OFFSET_OPEN;
    order.nDec = source.nDec;
    order.nObjectType = source.nObjectType;
    order.pAccount = source.pAccount;
    order.szAcctName = source.szAcctName;
    order.brokerName = source.brokerName;
    order.lotSize = source.lotSize;
    order.nPriceMode = kAutomaticPriceMode;
    order.nPriceUnits = 0;
    order.UpdatePrice(quotes, true, kAutomaticPriceMode, 0);
    // Without a logged-in account the volume becomes 0, which makes BuildReverseTask drop the
    // order.
    const CAccount* account = AccountOf(order, accounts);
    if (!account || account->GetLoginState() != kLoggedIn) {
        order.orderVolume = 0;
        return order;
    }
    // A lot size of 0 or less counts as 1, so the rounding below never works with a unit of 0.
    const std::int64_t unit = std::max(order.lotSize, 1);
    // A buy is rounded up to whole lots, so undoing 250 sold with lots of 100 buys 300 and may
    // exceed the fill.
    if (IsBuySide(order.chSide)) {
        order.orderVolume = RoundUpToUnit(order.orderVolume, unit);
    } else {
        // The available volume is read just below, so the account figures have to be refreshed
        // first. With 250 to sell and lots of 100, an available volume of 1000 gives 200, while
        // one of 230 gives all 230: selling everything that is available skips the rounding, so an
        // odd remainder can go out with it. Nothing available gives 0, and the order is dropped.
        order.RefreshAccountFigures();
        order.orderVolume = order.orderVolume >= order.availableVolume ? order.availableVolume
                                                                       : RoundDownToUnit(order.orderVolume, unit);
    }
    return order;
}

}  // namespace

std::string_view GetSideText(char side)
{
    switch (side) {
    case SIDE_BUY: return "买入";
    case SIDE_SELL: return "卖出";
    case SIDE_MIXED: return "买/卖";
    default: return "未知";
    }
}

std::string GetFuturesSideText(char side, char openClose)
{
    // An unknown side leaves the direction empty, and an exercise shows the direction alone,
    // without an open or close text.
    const std::string_view direction = side == SIDE_BUY ? "买入" : side == SIDE_SELL ? "卖出" : "";
    return std::string(direction).append(openClose == OFFSET_EXERCISE ? "" : GetOpenCloseText(openClose));
}

std::string_view BatchSideText(const CTaskData& batch)
{
    return batch.chSide == SIDE_MIXED ? "买/卖" : GetBusinessTypeText(batch.chSide, batch.chAdditionFlag);
}

// A price of 0 means there is nothing to format, and the cell keeps the text it had.
void ShowPrice(ListCell& cell, double price, int decimals)
{
    if (price != 0)
        cell.text = Format("%0.*f", decimals, price);
}

void ShowOrderSide(const COrderItem& order, ListCell& cell)
{
    // Unlike in ShowBatchSide there is no neutral colour here: whatever is not a buy is green.
    cell.textColor = order.chSide == SIDE_BUY ? TradeColor::Red : TradeColor::Green;
}

// A refusal is tested first and wins over a pending status. The pending states are recognised by
// their display texts, so changing those texts where they are set would lose this icon. Null means
// that neither case applies.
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
    return Format("批单(%s %s %s)\r\n\r\n是否确认全部撤单？", GetSideText(batch.chSide), batch.chCode,
                  batch.chObjectName);
}

// The selected numbers are indexes into rows, so both must be taken from the list at the same
// moment. Indexes outside the rows are skipped. The result holds batch numbers rather than rows,
// so it stays usable after the list has reloaded.
std::vector<std::string> BatchesToDelete(std::span<const CTaskData> rows, std::span<const int> selected,
                                         DeleteScope scope, int today)
{
    std::vector<std::string> batches;
    if (scope == DeleteScope::Current) {
        for (const int record : selected)
            if (record >= 0 && record < static_cast<int>(rows.size()))
                batches.push_back(rows[record].chBatchNO.str());
        return batches;
    }
    for (const CTaskData& row : rows)
        if (TakenBy(row, scope, today))
            batches.push_back(row.chBatchNO.str());
    return batches;
}

// An empty result means that there is nothing to ask, and CVQList_Task::Delete stops on it. A
// single batch is described by side, code and name, several only by their count.
std::string DeleteQuestion(std::span<const CTaskData* const> batches)
{
    if (batches.empty())
        return {};
    if (batches.size() > 1)
        return Format("是否确认删除%d项批单？", static_cast<int>(batches.size()));
    const CTaskData& batch = *batches.front();
    return Format("批单(%s %s %s)\r\n\r\n是否确认删除？", GetSideText(batch.chSide), batch.chCode, batch.chObjectName);
}

// Builds a new task with the opposite of the source's fills and sends nothing itself. The task
// comes back without group orders when nothing can be undone, so the caller has to check for that.
std::shared_ptr<CTask> BuildReverseTask(const DeskQuotes& quotes, CTask& source, const AccountDirectory& accounts)
{
    auto task = std::make_shared<CTask>();
    {
        // Everything read from the source is read under its lock. The new task needs no lock,
        // since no one else knows of it yet.
        std::scoped_lock guard(source.lock);
        for (std::size_t i = 0; i < source.groupOrders.size(); ++i) {
            const CGroupOrder& filled = source.groupOrders[i];
            if (filled.filledVolume <= 0)
                continue;
            // The serial number is the position in the source, so it can have gaps: if the second
            // of three orders has no fill, the new ones carry 0 and 2.
            CGroupOrder order = ReverseOf(quotes, filled, static_cast<int>(i), accounts);
            if (order.orderVolume > 0)
                task->groupOrders.push_back(std::move(order));
        }
        task->chAccountName = source.chAccountName;
        task->chAccountID = source.chAccountID;
        task->chBrokerID = source.chBrokerID;
        task->pAccount = source.pAccount;
        task->szCombinationName = source.szCombinationName;
        const std::string name = Format("反向下单(%s)", source.chBatchNO);
        task->chAllocName = name;
        task->chPrimitiveAllocName = name;
    }
    task->dOrderPrice = 0;
    task->dOtherPrice = 0;
    task->randomPrice = false;
    // The side and the totals are worked out from the group orders, so these calls must follow the
    // loop that adds them.
    task->UpdateSide();
    task->RecalcOrderTotals();
    return task;
}

// --- The detail list ---

CVQList_TaskDetail::CVQList_TaskDetail(const DeskQuotes& quotes) : m_quotes(quotes)
{
    SetUpList(*this, DetailColumns(), {.sort = true});
}

int CVQList_TaskDetail::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    // The options belong to the group and only their addresses are kept here, for LayOutBands to
    // place them. A change of option writes m_filter through the pointer and then refreshes.
    for (const FilterOption& option : kDetailFilters)
        m_options.push_back(&m_group.AddOption(option.text, &m_filter, option.filter).OnChange([this] { Refresh(); }));
    m_title = &m_group.AddLabel("批单明细");
    return 0;
}

// Only swaps the task; the rows shown stay as they are until Refresh is called. Null is allowed
// and empties the list at that point.
void CVQList_TaskDetail::SetTask(std::shared_ptr<CTask> task)
{
    m_task = std::move(task);
}

void CVQList_TaskDetail::SetFilter(int filter)
{
    m_filter = filter;
    // The filter was set from code, not by a click on an option, so the options have to be brought
    // in line with it.
    m_group.UpdateData(false);
    Refresh();
}

void CVQList_TaskDetail::Refresh()
{
    std::vector<CGroupOrder> rows;
    if (m_task) {
        // The price update below writes into the live group orders, so the lock is needed for more
        // than reading. It is released before the rows go to the list.
        std::scoped_lock guard(m_task->lock);
        for (CGroupOrder& order : m_task->groupOrders)
            if (m_filter == 0 || order.chStatus != GROUP_FILLED) {
                // Only orders that pass the filter get the new price; a filled one that is hidden
                // keeps its last figures until it is shown again.
                order.UpdatePrice(m_quotes, false, PRICE_MODE_LAST, 0);
                // The row is a copy without the single orders below it, which this list has no
                // column for.
                rows.push_back(order.WithoutOrders());
            }
    }
    SetListData(std::move(rows));
    Invalidate();
}

// The area is cut down to what is left for the rows: the filter band goes off the top and the
// summary off the bottom. An area from 0 to 300 comes back as 28 to 272. The options must be
// placed before the group is drawn.
void CVQList_TaskDetail::LayOutBands(CDC& dc, CRect& area)
{
    dc.FillSolidRect({area.left, area.top, area.right, area.top + kFilterBandHeight}, TradeColor::Background);
    CRect place{area.left + 2, area.top + 4, area.left + 82, area.top + 24};
    for (VQCtrlGroup_Item* option : m_options) {
        option->Place(place);
        place = place.Moved(place.Width() + 10, 0);
    }
    m_title->Place({place.left, area.top + 4, area.right, area.top + 24});
    area.top += kFilterBandHeight;
    const CRect summary{area.left, area.bottom - kSummaryHeight, area.right, area.bottom};
    area.bottom = summary.top;
    dc.FillSolidRect(summary, TradeColor::Background);
    m_group.OnDraw(dc);
    DrawSummary(dc, summary.Deflated(2, 6, 2, 2));
}

void CVQList_TaskDetail::DrawSummary(CDC& dc, CRect line) const
{
    if (!m_task)
        return;
    CTaskData batch;
    {
        // The batch's figures are copied under the lock so that formatting and drawing run without
        // holding it.
        std::scoped_lock guard(m_task->lock);
        batch = *m_task;
    }
    const std::pair<std::string, COLORREF> parts[] = {
        {Format("%s   账户:%d  成交总额:%0.2f万元  浮动盈亏:", batch.szTxtStatus, batch.nAccountCount,
                batch.filledAmount / kTenThousand),
         COLORREF{0}},
        {Format("%0.2f", batch.dIncome), IncomeColor(batch.dIncome)},
        {"元", COLORREF{0}},
    };
    // The income has its own colour, so the line is drawn in pieces, and each piece moves the left
    // edge past its own width plus 2.
    for (const auto& [text, color] : parts) {
        dc.DrawText(text, line, DT_CELL_LEFT, color);
        line.left += dc.TextWidth(text) + 2;
    }
}

void CVQList_TaskDetail::OnLButtonDown(UINT flags, CPoint point)
{
    const int line = GetRecordFromPoint(point);
    if (const CGroupOrder* row = line >= 0 ? GetItemData<CGroupOrder>(line) : nullptr; row && onPickCode)
        onPickCode(row->chCode.view());
    CVQList_Base::OnLButtonDown(flags, point);
}

void CVQList_TaskDetail::OnRButtonUp(UINT flags, CPoint point)
{
    // Clicks outside the list's own area, for instance on the filter band, are left to the base
    // class.
    if (!GetListRect().PtInRect(point)) {
        CVQList_Base::OnRButtonUp(flags, point);
        return;
    }
    CMenu menu;
    menu.Add(ID_DETAIL_ALL, "全部");
    menu.Add(ID_DETAIL_UNFINISHED, "未完成");
    menu.Add(ID_DETAIL_COPY, "复制到剪贴板").Enable(GetRecordCount() > 0);
    switch (menu.Choose(ClientToScreen(point), *this)) {
    case ID_DETAIL_ALL: SetFilter(0); break;
    case ID_DETAIL_UNFINISHED: SetFilter(1); break;
    case ID_DETAIL_COPY: CopyShownLines(*this); break;
    default: break;
    }
}

// --- The list ---

CVQList_Task::CVQList_Task(const DeskServices& desk, bool withFilters, CVQList_TaskDetail* detail)
    : m_desk(desk), m_withFilters(withFilters), m_detail(detail)
{
    SetUpList(*this, Columns(), {.sort = true});
}

int CVQList_Task::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    if (m_withFilters) {
        for (const FilterOption& option : kFilters) {
            VQCtrlGroup_Item& item = m_group.AddOption(option.text, &m_filter, option.filter).Show(option.shown);
            item.OnChange([this] { RefreshRows(false); });
            m_options.push_back(&item);
        }
        // Stays unset in a list without filters, and RefreshRows then leaves out the count.
        m_allOption = m_options.front();
    }
    return 0;
}

void CVQList_Task::OnShowWindow(bool shown)
{
    CVQList_Base::OnShowWindow(shown);
    if (shown) {
        m_group.UpdateData(false);
        RefreshRows(false);
    }
}

void CVQList_Task::LayOutBands(CDC& dc, CRect& area)
{
    if (!m_withFilters)
        return;
    dc.FillSolidRect({area.left, area.top, area.right, area.top + kFilterBandHeight}, TradeColor::Background);
    CRect place{area.left + 2, area.top + 4, area.left + 122, area.top + 22};
    for (VQCtrlGroup_Item* option : m_options) {
        option->Place(place);
        place = place.Moved(place.Width() + 4, 0);
    }
    area.top += kFilterBandHeight;
    m_group.OnDraw(dc);
}

bool CVQList_Task::LoadRows(std::vector<CTaskData>& rows, int& total, bool tryOnly)
{
    return m_desk.tasks.GetTaskRows(rows, m_filter, nullptr, total, tryOnly);
}

// Returns false when no rows could be had; the old rows and the detail then stay as they are. The
// timer passes tryOnly as true and simply comes again, while user actions pass false.
bool CVQList_Task::RefreshRows(bool tryOnly)
{
    std::vector<CTaskData> rows;
    int total = 0;
    if (!LoadRows(rows, total, tryOnly))
        return false;
    // Must be read before the rows are moved into the list. An empty list clears the detail;
    // otherwise a task already in the detail stays there, even if the filter no longer lists its
    // batch.
    const bool empty = rows.empty();
    SetListData(std::move(rows));
    if (m_detail) {
        if (empty)
            m_detail->SetTask(nullptr);
        else if (!m_detail->Task())
            // Below the list there is always a batch to see while there are any.
            SelectTaskRow(std::max(GetCursorLine(), 0));
        m_detail->Refresh();
    }
    if (m_allOption)
        m_allOption->SetText(Format("全部批单(%d)", total));
    Invalidate();
    return true;
}

// The list is reloaded first so that a batch added just now can be found. If the filter hides the
// batch, the cursor stays where it was.
void CVQList_Task::SelectTask(std::string_view batch)
{
    RefreshRows(false);
    for (int line = 0; line < GetRecordCount(); ++line)
        if (const CTaskData* row = GetItemData<CTaskData>(line); row && row->chBatchNO.view() == batch) {
            SetCursorLine(line);
            Invalidate();
        }
}

void CVQList_Task::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int, ListCell& cell)
{
    // Where the user may have moved the links to: a click there follows them.
    if (head.id == COLUMN_CHASE || head.id == COLUMN_CANCEL)
        m_linkColumns[head.id] = cell.column;
}

void CVQList_Task::OnLButtonDown(UINT flags, CPoint point)
{
    CVQList_Base::OnLButtonDown(flags, point);
    const CTaskData* row = GetItemData<CTaskData>(GetRecordFromPoint(point));
    if (!row)
        return;
    // Cancel and Chase refresh the list, which replaces the rows this pointer leads into, so they
    // are given a copy.
    const CTaskData batch = *row;
    const int column = GetColumnFromPoint(point);
    // A link column that has not been drawn yet is not in the map and so matches no click.
    const auto shows = [&](int id) {
        const auto found = m_linkColumns.find(id);
        return found != m_linkColumns.end() && found->second == column;
    };
    if (shows(COLUMN_CANCEL) && CanCancel(batch))
        Cancel(batch);
    else if (shows(COLUMN_CHASE) && CanChase(batch))
        Chase(batch);
}

void CVQList_Task::OnChangedSelectItem(int line)
{
    SelectTaskRow(line);
    CVQList_Base::OnChangedSelectItem(line);
}

void CVQList_Task::SelectTaskRow(int line)
{
    const CTaskData* row = GetItemData<CTaskData>(line);
    if (!row || !m_detail)
        return;
    // The detail gets the shared task itself, not the row, so its later refreshes read current
    // figures. If the batch is gone, the result is null and the detail is emptied.
    m_detail->SetTask(m_desk.tasks.Find(row->chBatchNO));
    m_detail->Refresh();
}

void CVQList_Task::OnLButtonDblClkOnListRecord(int line)
{
    if (const CTaskData* row = GetItemData<CTaskData>(line))
        View(CTaskData(*row));
    CVQList_Base::OnLButtonDblClkOnListRecord(line);
}

void CVQList_Task::OnRButtonUp(UINT flags, CPoint point)
{
    if (!GetListRect().PtInRect(point)) {
        CVQList_Base::OnRButtonUp(flags, point);
        return;
    }
    const int line = GetRecordFromPoint(point);
    if (line >= 0)
        SetCursorLine(line);
    ShowMenu(point);
}

void CVQList_Task::ShowMenu(CPoint point)
{
    // Copied first: the list refreshes while the menu or a question is open.
    const CTaskData* under = GetItemData<CTaskData>(GetRecordFromPoint(point));
    const std::optional<CTaskData> batch = under ? std::optional(*under) : std::nullopt;
    // Points into the local copy, so it stays good while the menu is open.
    const CTaskData* chosen = batch ? &*batch : nullptr;
    CMenu menu;
    for (const BatchMenuEntry& entry : kMenu) {
        if (entry.id == 0)
            menu.AddSeparator();
        else
            menu.Add(entry.id, entry.text).Enable(!entry.disabled(chosen));
    }
    const UINT command = menu.Choose(ClientToScreen(point), *this);
    switch (command) {
    case ID_VIEW: View(*batch); break;
    case ID_CHASE: Chase(*batch); break;
    case ID_CANCEL: Cancel(*batch); break;
    // This entry is enabled even with no batch under the cursor, so the check is needed here.
    case ID_REVERSE:
        if (batch)
            Reverse(*batch);
        break;
    // Works on the list's selected records, not on the copy made above.
    case ID_DELETE_CURRENT: Delete(DeleteScope::Current); break;
    case ID_DELETE_FINISHED: Delete(DeleteScope::Finished); break;
    case ID_DELETE_NOT_TODAY: Delete(DeleteScope::NotToday); break;
    case ID_DELETE_ALL: Delete(DeleteScope::All); break;
    case ID_COPY: CopyShownLines(*this); break;
    default: break;
    }
}

// The list is reloaded before the callback runs, so whoever listens finds the new rows already in
// place.
void CVQList_Task::Changed()
{
    RefreshRows(false);
    if (onChanged)
        onChanged();
}

void CVQList_Task::View(const CTaskData& batch)
{
    if (const auto task = m_desk.tasks.Find(batch.chBatchNO))
        OpenExecuteTask(m_desk, task, this);
    // Runs even when the batch was not found, so a row whose task has gone disappears.
    Changed();
}

void CVQList_Task::Chase(const CTaskData& batch)
{
    ChaseBatchInDialog(m_desk, this, batch);
    Changed();
}

void CVQList_Task::Cancel(const CTaskData& batch)
{
    CancelBatchAfterQuestion(m_desk.tasks, this, batch);
    Changed();
}

void CVQList_Task::Reverse(const CTaskData& batch)
{
    const auto source = m_desk.tasks.Find(batch.chBatchNO);
    if (!source)
        return;
    const auto reverse = BuildReverseTask(m_desk.quotes, *source, m_desk.accounts);
    // Happens when nothing was filled, the accounts are not logged in or nothing is available to
    // sell.
    if (reverse->groupOrders.empty()) {
        VQMessageBox(this, "暂时没有需要反向的委托单!", "反向下单", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The reverse batch is only opened in the execute window here; it is not sent by this method.
    OpenExecuteTask(m_desk, reverse, this);
    Changed();
}

void CVQList_Task::Delete(DeleteScope scope)
{
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户删除批单", "922600620024");
    // Only rows loaded under the current filter are considered, so deleting all with the
    // unfinished filter on leaves the finished batches alone. The copy also has to outlive the
    // pointers collected in named.
    const std::vector<CTaskData> rows = Rows<CTaskData>();
    const std::vector<int> selected = GetSelectedRecords();
    const std::vector<std::string> batches = BatchesToDelete(rows, selected, scope, Clock::Today());
    std::vector<const CTaskData*> named;
    for (const std::string& number : batches)
        if (const auto found = std::ranges::find(rows, std::string_view(number),
                                                 [](const CTaskData& row) { return row.chBatchNO.view(); });
            found != rows.end())
            named.push_back(&*found);
    const std::string question = DeleteQuestion(named);
    if (question.empty())
        return;
    if (VQMessageBox(this, question, "确认删除", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The batch numbers were fixed before the question, so a refresh while it was open does not
    // change what is deleted.
    m_desk.tasks.DeleteTasks(batches);
    Changed();
}

// --- The window ---

int CVQWnd_Task::OnCreate()
{
    // Both lists must exist before the first Reload, which fills the one and refreshes the other.
    if (!m_list.Create(this, GetClientRect()) || !m_detail.Create(this, GetClientRect()))
        return -1;
    SetTimer(kRefreshTimer, kRefreshMilliseconds);
    Reload();
    return 0;
}

void CVQWnd_Task::OnSize(CSize size)
{
    // The upper half goes to the batches, and one pixel row stays free between the lists. A height
    // of 601 gives the list 0 to 300 and the detail 301 to 601.
    const int split = size.cy / 2;
    m_list.MoveWindow({0, 0, size.cx, split});
    m_detail.MoveWindow({0, split + 1, size.cx, size.cy});
}

void CVQWnd_Task::OnTimer(UINT id)
{
    if (id == kRefreshTimer)
        Reload();
}

void CVQWnd_Task::OnKeyDown(UINT key)
{
    // The Delete key cancels the selected batch's open orders after a question; it does not remove
    // the batch from the list.
    if (key == VK_DELETE)
        CancelCurrent();
    else
        CVQWnd::OnKeyDown(key);
}

void CVQWnd_Task::Reload()
{
    // With true the reload may give up without rows, which costs a timer tick nothing but one
    // refresh.
    m_list.RefreshRows(true);
}

void CVQWnd_Task::CancelCurrent()
{
    // Copied first: the list refreshes while the question is open.
    if (const CTaskData* selected = m_list.GetSelectedData<CTaskData>())
        m_list.Cancel(CTaskData(*selected));
}

// Refreshes nothing itself; CVQList_Task::Cancel does so afterwards, and another caller has to see
// to it on its own.
void CancelBatchAfterQuestion(CTaskManager& tasks, CWnd* owner, const CTaskData& batch)
{
    if (batch.nCanCancelOrderCount == 0) {
        VQMessageBox(owner, Format("批单%s没有可撤的委托", batch.chBatchNO), "撤单");
        return;
    }
    if (VQMessageBox(owner, CancelQuestion(batch), "确认撤单", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The task is looked up only after the answer, since the batch may have been deleted while the
    // question was open.
    if (const auto task = tasks.Find(batch.chBatchNO))
        tasks.CancelBatch(*task);
}

// The dialog is modal, so this returns only once it is closed, and the caller's refresh then picks
// up what was done in it. If the batch no longer exists, no dialog appears.
void ChaseBatchInDialog(const DeskServices& desk, CWnd* owner, const CTaskData& batch)
{
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户批单追单", "922600620208");
    const auto task = desk.tasks.Find(batch.chBatchNO);
    if (!task)
        return;
    CVQDialog_CancelAndReOrder dialog(desk, task);
    dialog.DoModal(owner);
}

}  // namespace tt::trading::groupaccounts

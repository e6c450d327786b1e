/*
 * Shows the combination orders and turns clicks on them into actions. The list itself only deletes
 * and copies; chasing, cancelling, re-ordering and closing go out through callbacks, of which the
 * window around it fills the first two and passes the others on from its owner. Both actions of
 * that window take one path: find the order with its account, ask the user, find the account
 * again, then hand the legs to the hub's chase. Rows are copies of the order records, so actions
 * go back to the hub by order id.
 */
#include "trading/baskets/basketorders/OrderCentre.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/LegCells.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/baskets/basketorders/Sending.h"
#include "trading/baskets/basketorders/SettingsDialogs.h"
#include "trading/core/api/ListClipboard.h"
#include "trading/core/api/RecordTimes.h"

namespace tt::trading::basketorders {
namespace {

using namespace TradeColor;

}  // namespace

// The finished states show a fixed 100%, whatever progress is recorded. A state without a case of
// its own falls to the default and reads as opening.
std::string OrderStateText(const COMBORDERINFO& record)
{
    const int percent = PercentReached(record.head.progress);
    switch (record.head.state) {
    case COMB_STATE_ADJUSTING: return "正在调仓";
    case COMB_STATE_OPENED: return "开仓OK(100%)";
    case COMB_STATE_CLOSING: return Format("正在平仓(%d%%)", percent);
    case COMB_STATE_CLOSED: return "平仓OK(100%)";
    case COMB_STATE_LEGS_LOST: return "明细丢失";
    default: return Format("正在开仓(%d%%)", percent);
    }
}

namespace {

/// An order's money in ten-thousand yuan, blank when there is none.
std::string TenThousands(double yuan)
{
    // Amounts within 0.00005 yuan of zero count as none. Negative ones still show: -25000 gives
    // "-2.50".
    return std::abs(yuan) > 0.00005 ? Format("%0.2f", yuan / 10000) : " ";
}

/// A column of an order's money, in ten-thousand yuan.
ListColumn<COMBORDERINFO> MoneyColumn(std::string_view caption, int width, double COMBORDERHEAD::*money)
{
    // The money field comes as a pointer to member, so one function builds all four columns. The
    // cells hold ready-made text, which is why right alignment is asked for.
    return {caption,
            width,
            [money](const COMBORDERINFO& record) { return TenThousands(record.head.*money); },
            {.align = ListAlign::Right}};
}

/// The open direction of an order, with the credit directions on a credit account: an order's side holds the credit
/// direction itself.
std::string OpenDirectionText(const COMBORDERINFO& record)
{
    return DirectionText(record.head.side, record.head.side, record.head.account.nAcctType == ACCT_TYPE_CREDIT);
}

// The icons, the clicks on them and the menu all ask here, so that they agree on what may be
// chased. An order whose legs are lost counts as unfinished.
bool IsFinished(const COMBORDERINFO& record)
{
    return record.head.state == COMB_STATE_OPENED || record.head.state == COMB_STATE_CLOSED;
}

/// A profit shown from the side of the opening: a basket sold short gains what its value loses.
void ProfitCell(const COMBORDERINFO& record, double value, bool percent, ListCell& cell)
{
    if (std::abs(value) <= 0.00005) {
        cell.text = " ";
        return;
    }
    // The sign turns for an order opened by selling, then the unit changes: a ratio of 0.0312
    // becomes 3.12%, and a profit of 20000 yuan becomes 2.00. A value of -20000 on a basket sold
    // short therefore shows as 2.00 in red.
    const double shown = (IsBuySide(record.head.side) ? value : -value) * (percent ? 100 : 1.0 / 10000);
    cell.text = Format(percent ? "%0.2f%%" : "%0.2f", shown);
    if (shown != 0)
        cell.textColor = shown > 0 ? Red : Green;
}

/// "已执行组合单": the combination orders of the current account. The icon cells delete an order, chase it and cancel

}  // namespace

CVQList_CombOrder::CVQList_CombOrder(const DeskServices& desk) : m_desk(desk)
{
    using Record = COMBORDERINFO;
    // Makes the painter of an icon column. It keeps a reference to the picture, which holds
    // because the icon functions return statics. With onFinished set the icon shows on every
    // order, otherwise only on unfinished ones.
    const auto icon = [](const CBitmap& picture, bool onFinished) {
        return [&picture, onFinished](const Record& record, ListCell& cell) {
            if (onFinished || !IsFinished(record))
                cell.icon = &picture;
        };
    };
    SetHeadDef(std::vector<ListColumn<Record>>{
        {"", 20, [](const Record&) { return std::string(); }, {.id = kDeleteColumn}, icon(DeleteIcon(), true)},
        {"操作", 40, [](const Record&) { return std::string(); }, {.id = kChaseColumn}, icon(ChaseIcon(), false)},
        {"撤单", 40, [](const Record&) { return std::string(); }, {.id = kCancelColumn}, icon(CancelIcon(), false)},
        {"状态", 100, &OrderStateText, {.growsToText = true}},
        {"组合名称", 120, [](const Record& record) { return record.head.name.str(); }},
        {"初始规模",
         56,
         [](const Record& record) {
             return record.head.scale > 0 ? Format("%0.2f", record.head.scale) : std::string(" ");
         },
         {.align = ListAlign::Right}},
        {"开仓方式",
         56,
         &OpenDirectionText,
         {},
         [](const Record& record, ListCell& cell) { cell.textColor = IsBuySide(record.head.side) ? Red : Green; }},
        MoneyColumn("买入成交", 56, &COMBORDERHEAD::buyAmount),
        MoneyColumn("持买市值", 64, &COMBORDERHEAD::buyValue),
        MoneyColumn("卖出成交", 64, &COMBORDERHEAD::sellAmount),
        MoneyColumn("卖空市值", 64, &COMBORDERHEAD::sellValue),
        {"浮动盈亏",
         64,
         [](const Record& record) { return record.head.profit; },
         {},
         [](const Record& record, ListCell& cell) { ProfitCell(record, record.head.profit, false, cell); }},
        {"盈亏比",
         48,
         [](const Record& record) { return record.head.profitRatio; },
         {},
         [](const Record& record, ListCell& cell) { ProfitCell(record, record.head.profitRatio, true, cell); }},
        {"资金账号", 72, [](const Record& record) { return record.head.account.szAcctNo.str(); }},
        {"买入成交数量", 96, &Record::firstQty},
        {"卖出成交数量", 96, &Record::secondQty},
        {"批号", 64, [](const Record& record) { return record.head.orderGroup.str(); }},
        {"开仓时间", 140,
         [](const Record& record) { return DateTimeText(record.head.openDate, record.head.openTime, " "); }},
        {"平仓时间", 140,
         [](const Record& record) { return DateTimeText(record.head.closeDate, record.head.closeTime, " "); }},
        {"索引号", 120, [](const Record& record) { return record.head.orderId; }},
    });
    // Switches on the leading row-number column, which ColumnAt has to subtract from the column it
    // hits.
    SetListItemOrder(true, 24);
    EnableSort(true);
}

const CBitmap& CVQList_CombOrder::DeleteIcon()
{
    static const CBitmap icon(StockIcon::Delete);
    return icon;
}

const CBitmap& CVQList_CombOrder::ChaseIcon()
{
    static const CBitmap icon = CBitmap::Sketch("2,8 12,8; 9,4 13,8 9,12", Red);
    return icon;
}

const CBitmap& CVQList_CombOrder::CancelIcon()
{
    static const CBitmap icon = CBitmap::Sketch("4,4 12,12; 12,4 4,12", Blue);
    return icon;
}

void CVQList_CombOrder::OnChangedSelectItem(int line)
{
    CVQList_Base::OnChangedSelectItem(line);
    // A line without a record is reported as order 0, so the listener can tell that nothing is
    // chosen.
    const auto* record = GetItemData<COMBORDERINFO>(line);
    if (onChosen)
        onChosen(record ? record->head.orderId : 0);
}

void CVQList_CombOrder::SelectOrder(std::int64_t orderId)
{
    // Walks the lines as displayed, because SetCursorLine takes a line number.
    for (int line = 0; line < GetLineCount(); ++line)
        if (const auto* record = GetItemData<COMBORDERINFO>(line); record && record->head.orderId == orderId) {
            SetCursorLine(line);
            return;
        }
}

CVQList_CombOrder::OrderColumn CVQList_CombOrder::ColumnAt(CPoint point) const
{
    // The hit position counts the row-number column while that has a width, so a hit on 2 means
    // position 1 among the real columns, and a hit on the numbers gives -1 and no action. The head
    // order then maps the position to a column, which keeps the icons working where display order
    // and definition order differ.
    const int column = GetColumnFromPoint(point) - (GetListItemOrderWidth() > 0 ? 1 : 0);
    const auto& order = GetHeadOrder();
    if (column < 0 || column >= static_cast<int>(order.size()))
        return kNoColumn;
    // The const_cast is there only to reach GetHeads; nothing but an id is read.
    return static_cast<OrderColumn>(
        const_cast<CVQList_CombOrder*>(this)->GetHeads()[static_cast<std::size_t>(order[column])].id);
}

void CVQList_CombOrder::OnLButtonDown(UINT flags, CPoint point)
{
    // The base goes first, so that the clicked row is the chosen one when Chosen is read. A click
    // that hits no record stops after it, or it would act on the row chosen before.
    CVQList_Base::OnLButtonDown(flags, point);
    if (GetRecordFromPoint(point) < 0)
        return;
    const COMBORDERINFO* chosen = Chosen();
    if (!chosen)
        return;
    // A copy, because the actions open message boxes and DeleteOrder replaces the rows, after
    // which a pointer into the list may no longer hold.
    const COMBORDERINFO record = *chosen;
    switch (ColumnAt(point)) {
    case kDeleteColumn: DeleteOrder(record); break;
    case kChaseColumn:
        // The same test as the icon's painter: a finished order's cell is empty but can still be
        // clicked.
        if (!IsFinished(record) && onChase)
            onChase(record);
        break;
    case kCancelColumn:
        if (!IsFinished(record) && onCancel)
            onCancel(record);
        break;
    default: break;
    }
}

void CVQList_CombOrder::OnRButtonUp(UINT flags, CPoint point)
{
    if (!GetListRect().PtInRect(point)) {
        CVQList_Base::OnRButtonUp(flags, point);
        return;
    }
    // Calls the handler of CVQSelectList by name, past this class's own OnLButtonDown, which would
    // delete or chase at once when the right click lands on an icon cell.
    CVQSelectList::OnLButtonDown(flags, point);
    const COMBORDERINFO* chosen = Chosen();
    if (!chosen)
        return;
    const COMBORDERINFO record = *chosen;
    // Binds a callback and a record into a menu handler. Both are captured by value, so the
    // handler depends neither on the list's rows nor on this call's locals; an unset callback
    // makes the item do nothing.
    const auto act = [](const std::function<void(const COMBORDERINFO&)>& action, const COMBORDERINFO& on) {
        return [action, on] {
            if (action)
                action(on);
        };
    };
    CMenu menu;
    // A finished order has nothing to chase, as its "操作" cell without an icon says too.
    menu.Add("追补", act(onChase, record)).Enable(!IsFinished(record));
    menu.Add("撤单", act(onCancel, record));
    menu.Add("补单", act(onReorder, record)).Enable(!IsFinished(record));
    // Unlike chasing, closing stays available for a fully opened order; only one that is already
    // closed is barred.
    menu.Add("组合平仓", act(onClose, record)).Enable(record.head.state != COMB_STATE_CLOSED);
    menu.Add("删除", [this, record] { DeleteOrder(record); });
    menu.Add("复制至剪贴板", [this] { CopyShownLines(*this); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void CVQList_CombOrder::DeleteOrder(const COMBORDERINFO& record)
{
    const std::string question = Format("是否删除%s(%s)?", record.head.name.view(), record.head.orderGroup.view());
    if (VQMessageBox(this, question, "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // Read before the rows are replaced, since new data may move the cursor.
    const int line = GetCursorLine();
    m_desk.hub.orders.DeleteOrder(record.head.orderId);
    std::vector<COMBORDERINFO> rows = Rows<COMBORDERINFO>();
    std::erase_if(rows, [&](const COMBORDERINFO& row) { return row.head.orderId == record.head.orderId; });
    SetListData(std::move(rows));
    if (GetRecordCount() > 0)
        SetCursorLine(std::max(line - 1, 0));
    else if (onChosen)
        onChosen(0);
    Invalidate();
}

void CVQWnd_CombOrderMgr::Show(std::vector<COMBORDERINFO> records)
{
    m_list.SetListData(std::move(records));
    m_list.Invalidate();
}

void CVQWnd_CombOrderMgr::CreateCtrl()
{
    m_title = &m_group.AddLabel("已执行组合单   (单位：万元)");
    m_list.onChase = [this](const COMBORDERINFO& record) { Chase(record); };
    m_list.onCancel = [this](const COMBORDERINFO& record) { Cancel(record); };
    m_list.Create({}, this, 0);
    m_list.Show();
}

void CVQWnd_CombOrderMgr::ResetCtrlPos(const CRect& area)
{
    m_title->Place({area.left + 10, area.top + 3, area.left + 310, area.top + 23});
    m_list.MoveWindow({area.left, area.top + 26, area.right, area.bottom});
}

std::pair<std::shared_ptr<CCombOrderData>, const ACCTINFO*>
CVQWnd_CombOrderMgr::OrderAndAccount(const COMBORDERINFO& record)
{
    BasketHub& hub = m_desk.hub;
    auto order = hub.orders.FindOrder(record.head.orderId);
    if (!order) {
        VQMessageBox(this, "请先选择组合单！", "提示", MB_ICONINFORMATION);
        return {nullptr, nullptr};
    }
    const ACCTINFO* account = hub.OrderAccountOrSay(this, record.head.orderId);
    // Both or neither: without an account the order is dropped too, so callers need to test the
    // order alone.
    return {account ? std::move(order) : nullptr, account};
}

void CVQWnd_CombOrderMgr::Cancel(const COMBORDERINFO& record)
{
    const auto [order, account] = OrderAndAccount(record);
    if (!order)
        return;
    const auto rows = order->GetCancellable();
    if (rows.empty()) {
        VQMessageBox(this, kNothingToCancel, "提示", MB_ICONINFORMATION);
        return;
    }
    if (VQMessageBox(this, kAskCancel, "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // Read again: the account may have logged out while the question was open, and its place in the list be
    // another's.
    const ACCTINFO* now = m_desk.hub.OrderAccountOrSay(this, record.head.orderId);
    // A cancel is a chase in cancel mode, started with empty rules. Without an account the chase
    // is not tried, and the failure message stays away.
    if (now && !ChaseLegs(m_desk.hub.chase, *order, MakeChaseEntries(rows, *now, {}), KCD_MODE_CANCEL))
        VQMessageBox(this, kCancelFailed, "提示", MB_ICONINFORMATION);
}

void CVQWnd_CombOrderMgr::Chase(const COMBORDERINFO& record)
{
    const auto [order, account] = OrderAndAccount(record);
    if (!order)
        return;
    // Counted before the rules are confirmed, so a chase that the user then gives up is counted as
    // well.
    LogUsage(kUsageChase);
    BasketHub& hub = m_desk.hub;
    const bool opening = record.head.round == COMB_ROUND_OPEN;
    // Opening orders on the basket's own side, closing on the opposite one. A bought basket being
    // closed gives true == false, so it sells; a short one being closed gives false == false, so
    // it buys.
    const bool buysNow = IsBuySide(record.head.side) == opening;
    const auto rules =
        ConfirmChaseRules(this, hub.settings, opening ? record.head.settings.open : record.head.settings.close,
                          account->nAcctType, buysNow ? ChaseRows::BuyOnly : ChaseRows::SellOnly, false);
    if (!rules)
        return;
    // Read again: the account may have logged out while the question was open, and its place in the list be
    // another's.
    const ACCTINFO* now = hub.OrderAccountOrSay(this, record.head.orderId);
    if (!now)
        return;
    const std::string batch = NextBatchCode(hub.Codes(), record.head.orderGroup.view());
    // Legs and working orders are read here, after the dialog, so that fills which arrived while
    // it was open are taken into account.
    const ChaseOutcome outcome = ReorderUnfilled(hub.chase, *order, order->GetLegs(true), order->GetCancellable(), *now,
                                                 *rules, batch, Clock::Now());
    if (!outcome.message.empty())
        VQMessageBox(this, outcome.message, "提示", MB_ICONINFORMATION);
}

}  // namespace tt::trading::basketorders

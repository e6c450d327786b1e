#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/PriceModes.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/UserInfoMgr.h"
#include "trading/tickets/common/api/QueryList.h"

#include <set>

namespace tt::strategy::desk {
namespace {

constexpr UINT IDC_CANCELLABLE = 40001, IDC_ALL_ORDERS = 40002;
constexpr UINT IDC_CHASE = 40002, IDC_CANCEL = 40003, IDC_TICK_ALL = 40006, IDC_TICK_BUYS = 40007,
               IDC_TICK_SELLS = 40008;
constexpr int kBandHeight = 26;
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF, kTeal = 0x808000, kDarkTeal = 0x404000;

std::string PriceOrBlank(int price)
{
    return price > 0 ? RoundedPriceText(price, 3) : std::string(" ");
}

template <class Order>
std::string KindText(const Order& order)
{
    return std::string(trading::GetBusinessTypeText(order.cBsType, order.cBsSubType));
}

template <class Order>
std::string MarketText(const Order& order)
{
    return trading::GetMarketText(order.cMarket);
}

std::vector<ListColumn<tagAns_Fun1025>> CancellableColumns()
{
    using Order = tagAns_Fun1025;
    const ListColumnOptions right{.align = ListAlign::Right};
    return {
        {"时间", 72, &Order::nOrderTime, {.format = ListFormat::Time}},
        {"证券代码", 56, [](const Order& order) { return order.szCode.view(); }},
        {"证券名称", 72, [](const Order& order) { return order.szName.view(); }},
        {"委托类别", 72, KindText<Order>},
        {"委托数量", 72, &Order::nOrderQty},
        {"委托价格", 64, [](const Order& order) { return PriceOrBlank(order.nOrderPrice); }, right},
        {"成交数量", 72, &Order::nDealQty},
        {"成交均价", 64, [](const Order& order) { return PriceOrBlank(order.nDealAvgPrice); }, right},
        {"备注", 104, [](const Order& order) { return order.szRemark.view(); }, {.growsToText = true}},
        {"合同号", 56, [](const Order& order) { return order.szContractNo.view(); }, {.growsToText = true}},
        {"撤单数量", 72, &Order::nCancelQty},
        {"日期", 72, &Order::nOrderDate, {.format = ListFormat::Date}},
        {"市场", 40, MarketText<Order>},
        {"股东代码", 88, [](const Order& order) { return order.szHolderAcct.view(); }},
    };
}

std::vector<ListColumn<tagAns_Fun1024>> TodayColumns()
{
    using Order = tagAns_Fun1024;
    const ListColumnOptions right{.align = ListAlign::Right};
    // Every cell takes the colour of the order's kind.
    const auto kindColor = [](const Order& order, ListCell& cell) {
        switch (order.cBsType) {
        case SIDE_BUY: cell.textColor = kRed; break;
        case SIDE_SELL: cell.textColor = cell.isCursor ? kYellow : kBlue; break;
        case SIDE_ETF_CREATE: cell.textColor = kTeal; break;
        case SIDE_ETF_REDEEM: cell.textColor = kDarkTeal; break;
        default: cell.textColor = 0;
        }
    };
    return {
        {"时间", 72, &Order::nOrderTime, {.format = ListFormat::Time}, kindColor},
        {"类别", 72, KindText<Order>, {}, kindColor},
        {" 合同号", 56, [](const Order& order) { return order.szContractNo.view(); }, {.growsToText = true}, kindColor},
        {"代码", 72, [](const Order& order) { return order.szCode.view(); }, {}, kindColor},
        {"证券名称", 72, [](const Order& order) { return order.szName.view(); }, {}, kindColor},
        {"委托数量", 72, &Order::nOrderQty, {}, kindColor},
        {"委托价格", 64, [](const Order& order) { return PriceOrBlank(order.nOrderPrice); }, right, kindColor},
        {"成交数量", 72, &Order::nDealQty, {}, kindColor},
        {"成交均价", 64, [](const Order& order) { return PriceOrBlank(order.nDealAvgPrice); }, right, kindColor},
        {"撤单数量", 72, &Order::nCancelQty, {}, kindColor},
        {"委托日期", 72, &Order::nOrderDate, {.format = ListFormat::Date}, kindColor},
        {"备注", 104, [](const Order& order) { return order.szRemark.view(); }, {.growsToText = true}, kindColor},
        {"市场", 40, MarketText<Order>, {}, kindColor},
        {"批号", 88, [](const Order& order) { return order.szOrderGroup.view(); }, {}, kindColor},
    };
}

/// The buttons act for the account that the position belongs to.
bool OfCurrentAccount(const TLMgr& positions)
{
    const auto current = positions.GetCurTLHead();
    return current && current->ofCurrentAccount != 0;
}

}  // namespace

OrderFilter FilterOf(const tagAns_Fun1025& order)
{
    const auto [side, credit] = orderpricing::SplitCreditDirection(order.cBsType, order.cBsSubType);
    if (side == SIDE_BUY)
        return OrderFilter::Buy;
    // A sale that repays financing is neither: no filter ticks it.
    if (side == SIDE_SELL && credit != CREDIT_SELL_TO_REPAY)
        return OrderFilter::Sell;
    return OrderFilter::Other;
}

// --- The cancellable orders ---

CVQList_OrderDetail::CVQList_OrderDetail(const DeskServices& desk) : m_desk(desk)
{
    SetListItemOrder(true);
    SetHeadDef(CancellableColumns());
    EnableCheck(true);
    EnableSort(false);
}

int CVQList_OrderDetail::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_tickAll = &m_group.AddCheck("全选", &m_all, IDC_TICK_ALL);
    m_tickBuys = &m_group.AddCheck("买单(0)", &m_buys, IDC_TICK_BUYS);
    m_tickSells = &m_group.AddCheck("卖单(0)", &m_sells, IDC_TICK_SELLS);
    m_chaseLabel = &m_group.AddLabel("追单价格");
    m_chaseModes = &m_group.AddCombo(orderpricing::GetPriceModeList(orderpricing::PRICE_TABLE_PLAIN), &m_chaseMode);
    m_cancel = &m_group.AddButton("撤单", IDC_CANCEL);
    m_chase = &m_group.AddButton("撤单追单", IDC_CHASE);
    m_desk.positions.RegObserver(GetSafeHwnd());
    return 0;
}

void CVQList_OrderDetail::SetOrders(std::vector<tagAns_Fun1025> orders, bool keepTicks)
{
    // The position refreshes its orders every half second: the user's ticks stay on the orders that are still there.
    std::set<std::string> ticked;
    if (keepTicks)
        for (const tagAns_Fun1025& order : TickedOrders())
            ticked.insert(order.szContractNo.str());
    SetListData(std::move(orders));
    for (int record = 0; record < GetRecordCount(); ++record)
        if (const auto* order = GetRecordData<tagAns_Fun1025>(record))
            SetCheck(record, ticked.contains(order->szContractNo.str()));
    if (!keepTicks) {
        m_all = m_buys = m_sells = 0;
        m_group.UpdateData(false);
    }
    CountKinds();
    FollowAccount();
    Invalidate();
}

std::vector<tagAns_Fun1025> CVQList_OrderDetail::TickedOrders() const
{
    return Rows<tagAns_Fun1025>(GetCheckedRecords());
}

void CVQList_OrderDetail::ClearTicks()
{
    SelectByKind(std::nullopt);
    m_all = m_buys = m_sells = 0;
    m_group.UpdateData(false);
}

std::int32_t CVQList_OrderDetail::ChaseMode()
{
    m_group.UpdateData(true);
    return m_chaseMode;
}

void CVQList_OrderDetail::FollowAccount()
{
    const bool ours = OfCurrentAccount(m_desk.positions);
    m_cancel->Enable(ours);
    m_chase->Enable(ours);
}

void CVQList_OrderDetail::CountKinds()
{
    int buys = 0, sells = 0;
    for (const tagAns_Fun1025& order : Rows<tagAns_Fun1025>()) {
        const OrderFilter filter = FilterOf(order);
        buys += filter == OrderFilter::Buy;
        sells += filter == OrderFilter::Sell;
    }
    m_tickBuys->SetText(Format("买单(%d)", buys));
    m_tickSells->SetText(Format("卖单(%d)", sells));
}

void CVQList_OrderDetail::SelectByKind(std::optional<OrderFilter> filter)
{
    for (int record = 0; record < GetRecordCount(); ++record)
        if (const auto* order = GetRecordData<tagAns_Fun1025>(record))
            SetCheck(record, filter && FilterOf(*order) == *filter);
    Invalidate();
}

void CVQList_OrderDetail::OnLButtonDblClkOnListRecord(int line)
{
    // A double click ticks or unticks the order, as its box does.
    if (const int record = GetDataBufferRecord(line); record >= 0) {
        SetCheck(record, !GetCheck(record));
        Invalidate();
    }
    CVQList_Base::OnLButtonDblClkOnListRecord(line);
}

void CVQList_OrderDetail::OnTradeNotify(WPARAM event, LPARAM)
{
    if (event == STRATEGY_EVENT_TL_TOTALS)
        FollowAccount();
}

void CVQList_OrderDetail::LayOutBands(CDC& dc, CRect& area)
{
    const CRect band = trading::FramedFooter(dc, area, kBandHeight);
    const int top = band.top + 5, bottom = band.top + 23, x = band.left;
    m_tickAll->Place({x + 10, top, x + 60, bottom});
    m_tickBuys->Place({x + 65, top, x + 130, bottom});
    m_tickSells->Place({x + 135, top, x + 200, bottom});
    m_chaseLabel->Place({x + 250, top, x + 305, bottom});
    m_chaseModes->Place({x + 307, top - 1, x + 387, bottom});
    m_cancel->Place({band.right - 70, top - 1, band.right - 30, bottom});
    m_chase->Place({band.right - 150, top - 1, band.right - 80, bottom});
}

LRESULT CVQList_OrderDetail::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CTRLGROUP_COMMAND)
        return CVQList_Base::OnMessage(message, wParam, lParam);
    m_group.UpdateData(true);
    switch (wParam) {
    case IDC_CANCEL:
    case IDC_CHASE:
        if (TickedOrders().empty()) {
            VQMessageBox(this, "请勾选要进行撤单/追单的记录!", "提示", MB_ICONINFORMATION);
            break;
        }
        wParam == IDC_CANCEL ? onCancel() : onChase();
        ClearTicks();
        break;
    case IDC_TICK_ALL:
        m_buys = m_sells = 0;
        m_group.UpdateData(false);
        for (int record = 0; record < GetRecordCount(); ++record)
            SetCheck(record, m_all != 0);
        Invalidate();
        break;
    case IDC_TICK_BUYS:
    case IDC_TICK_SELLS: {
        const bool buys = wParam == IDC_TICK_BUYS;
        const bool chosen = (buys ? m_buys : m_sells) != 0;
        m_all = 0;
        (buys ? m_sells : m_buys) = 0;
        m_group.UpdateData(false);
        SelectByKind(chosen ? std::optional(buys ? OrderFilter::Buy : OrderFilter::Sell) : std::nullopt);
        break;
    }
    default: break;
    }
    return 1;
}

// --- The pane ---

void CVQWnd_OrderDetail::CreateCtrl()
{
    m_orders.SetHeadDef(TodayColumns());
    m_orders.EnableSort(false);
    m_orders.SetListItemOrder(true);
    m_cancellable.onCancel = [this] { CancelTicked(); };
    m_cancellable.onChase = [this] { CancelAndChase(); };
    for (CVQSelectList* list : std::initializer_list<CVQSelectList*>{&m_cancellable, &m_orders})
        list->Create({}, this);
    m_showCancellable = &m_group.AddCheck("可撤单", &m_cancellablePage, IDC_CANCELLABLE);
    m_showAll = &m_group.AddCheck("全部委托", &m_allPage, IDC_ALL_ORDERS);
    ShowLists(true);
    m_desk.positions.RegObserver(GetSafeHwnd());
}

void CVQWnd_OrderDetail::ResetCtrlPos(const CRect& r)
{
    m_showAll->Place({r.right - 80, r.top + 2, r.right - 20, r.top + 20});
    m_showCancellable->Place({r.right - 145, r.top + 2, r.right - 85, r.top + 20});
    const CRect lists{r.left, r.top + 20, r.right, r.bottom};
    m_cancellable.MoveWindow(lists);
    m_orders.MoveWindow(lists);
}

void CVQWnd_OrderDetail::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, trading::TradeColor::Background);
    dc.TextOut(client.left + 10, client.top + 5, m_name, 0);
    DrawCtrls(dc);
}

void CVQWnd_OrderDetail::ShowLists(bool cancellable)
{
    m_cancellablePage = cancellable;
    m_allPage = !cancellable;
    m_group.UpdateData(false);
    m_cancellable.Show(cancellable);
    m_orders.Show(!cancellable);
    Invalidate();
}

void CVQWnd_OrderDetail::OnCtrlGroupCommand(UINT id)
{
    if (id == IDC_CANCELLABLE || id == IDC_ALL_ORDERS)
        ShowLists(id == IDC_CANCELLABLE);
}

void CVQWnd_OrderDetail::Reset()
{
    ShowLists(true);
    Refill(false);
}

void CVQWnd_OrderDetail::Refill(bool keepTicks)
{
    TLMgr& positions = m_desk.positions;
    const auto current = positions.GetCurTLHead();
    m_name = current ? current->strategyName.str() : std::string(" ");
    m_cancellable.SetOrders(current ? positions.GetCurTLOrders() : std::vector<tagAns_Fun1025>{}, keepTicks);
    m_orders.SetListData(current ? positions.GetCurTLOrders1024() : std::vector<tagAns_Fun1024>{});
    Invalidate();
}

void CVQWnd_OrderDetail::OnTradeNotify(WPARAM event, LPARAM change)
{
    if (event == STRATEGY_EVENT_CUR_TL_CHANGED)
        Refill(change != CUR_TL_SWITCHED);
    else if (event == STRATEGY_EVENT_TL_DELETED && m_desk.positions.GetTLHeadList().empty())
        Refill(false);
}

bool CVQWnd_OrderDetail::CancelTicked()
{
    const auto account = m_desk.accounts.GetCurAcctInfo();
    if (!account || !m_chase)
        return false;
    // Each row keeps the order group that its order went with, the position's tag: the cancel service logs the cancel
    // under it, beside the position's orders.
    std::vector<trading::KCDINFO> entries;
    for (const tagAns_Fun1025& order : m_cancellable.TickedOrders())
        entries.push_back(trading::CancelEntryOf(order, *account));
    // All ticked orders go in one request.
    return m_chase->KCDOprate(entries, trading::KCD_MODE_CANCEL);
}

void CVQWnd_OrderDetail::UseChaseAccounts(trading::CUserInfoMgr& accounts)
{
    // The position learns how much more or less a chase ordered, or that it gave up.
    m_chase = std::make_unique<trading::CKCDMgr>(
        accounts, [&positions = m_desk.positions](const trading::KCDINFO& entry, trading::ChaseResult result) {
            const auto& order = std::get<tagAns_Fun1025>(entry.szOrderRow);
            positions.MarkLegOrder(order.szOrderGroup.view(), order.szCode.view(), order.nOrderQty,
                                   result == trading::ChaseResult::GivenUp);
        });
}

bool CVQWnd_OrderDetail::CancelAndChase()
{
    const auto account = m_desk.accounts.GetCurAcctInfo();
    if (!account || !m_chase)
        return false;
    const int mode = orderpricing::GetPriceModeText(m_cancellable.ChaseMode(), orderpricing::PRICE_TABLE_PLAIN).nCode;
    const std::vector<tagAns_Fun1025> ticked = m_cancellable.TickedOrders();
    std::vector<trading::KCDINFO> entries;
    for (const tagAns_Fun1025& order : ticked)
        entries.push_back({.szOrderRow = order,
                           .nAcctType = ACCT_TYPE_CREDIT,
                           .nLinkId = account->nLinkId,
                           .nPriceMode = mode,
                           .nGiveUpAfter = kChaseGiveUp,
                           .nGiveUpTone = kChaseGiveUpTone});
    if (!m_chase->KCDOprate(entries, trading::KCD_MODE_CHASE))
        return false;
    // What each chase will order again counts as sent from now on.
    const auto chases = m_chase->GetCDZDInfo(ACCT_TYPE_CREDIT);
    for (const trading::CDZDINFO& chase : chases) {
        const auto order = std::ranges::find_if(
            ticked, [&](const tagAns_Fun1025& row) { return row.szContractNo.view() == chase.szContractNo.view(); });
        if (order != ticked.end())
            m_desk.positions.MarkLegOrder(order->szOrderGroup.view(), order->szCode.view(), chase.nQty, false);
    }
    return !chases.empty();
}

}  // namespace tt::strategy::desk

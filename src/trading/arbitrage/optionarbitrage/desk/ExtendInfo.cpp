#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"
#include "trading/arbitrage/optionarbitrage/desk/Pictures.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/desk/LegOrders.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RecordTimes.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/ButtonFaces.h"
#include "trading/tickets/common/api/QueryList.h"

#include <map>
#include <set>

namespace tt::trading::optionarbitrage {
namespace {

enum : UINT { ID_STATUS_ALL = 40000, ID_STATUS_UNFINISHED = 40001, ID_STATUS_REORDER = 40002 };
enum : UINT {
    ID_DETAIL_CANCELLABLE = 40001,
    ID_DETAIL_ALL = 40002,
    ID_ORDERS_CHASE = 40002,
    ID_ORDERS_CANCEL = 40003,
    ID_ORDERS_ALL = 40006,
    ID_ORDERS_BUYS = 40007,
    ID_ORDERS_SELLS = 40008,
};
enum : int { TAB_STATUS = 4000, TAB_DETAIL = 4001 };
constexpr UINT kTimer = 1000;
/// A chased order whose cancel no answer shows within this long is not ordered again.
constexpr int kChaseGiveUpSeconds = 300;
constexpr int kStatusFooter = 30, kOrdersFooter = 26;
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000, kWhite = 0xFFFFFF, kYellow = 0x00FFFF,
                   kLoss = 0xBD8109;

std::string Blank(double value, std::string text)
{
    return value > 0.00005 ? text : std::string(" ");
}

int Decimals(std::string_view code, std::string_view market)
{
    const auto quote = quotes::GetQuoteByCode(code, market);
    return quote ? quote->decimals : 3;
}

std::string OrderPrice(int price, std::string_view code, std::uint8_t market)
{
    return price < 1 ? std::string(" ")
                     : Format("%0.*f", Decimals(code, GetQuoteMarketCode(market)), PriceFromInt(price));
}

std::string OpenCloseText(char openClose)
{
    switch (openClose) {
    case OFFSET_OPEN: return "开";
    case OFFSET_CLOSE:
    case OFFSET_CLOSE_TODAY: return "平";
    case OFFSET_EXERCISE: return "行权";
    default: return {};
    }
}

std::string InitialText(const OPENPOSPARAM& leg)
{
    if (leg.tradeAccountType == ACCT_TYPE_OPTION || leg.legKind == LEG_KIND_OPTION)
        return FormatTradeTypeText(leg.side, leg.tradeKind, leg.covered);
    return std::string(GetBusinessTypeText(leg.side, leg.tradeKind));
}

/// A figure of a leg that its orders give: blank while the position read back has not taken them up.
ListColumn<OPENPOSPARAM> FromOrders(ListColumn<OPENPOSPARAM> column)
{
    return BlankWhileUnknown(std::move(column),
                             [](const OPENPOSPARAM& leg) { return leg.statusText.view() == kStateUnknown; });
}

std::vector<ListColumn<OPENPOSPARAM>> StatusColumns()
{
    using Leg = OPENPOSPARAM;
    const auto price = [](double Leg::*field) {
        return [field](const Leg& leg) {
            return Blank(leg.*field, Format("%0.*f", Decimals(leg.code.view(), leg.market.view()), leg.*field));
        };
    };
    const ListColumnOptions right{.align = ListAlign::Right};
    return {
        {"  ", 25, [](const Leg&) { return std::string(); }},
        {"证券代码/证券名称", 184, [](const Leg& leg) { return Format("%s/%s", leg.code.view(), leg.name.view()); }},
        {"初始", 56, InitialText},
        {"样本数量", 56, &Leg::targetQty},
        // What a leg held back by its close says is long: "未平10000：当日买入的股票须下一交易日才能卖出".
        {"状态", 184, &Leg::statusText, {.growsToText = true}},
        FromOrders({"开仓数量", 72, &Leg::openedQty}),
        FromOrders({"待开仓", 56, &Leg::toOpenQty}),
        FromOrders({"待平仓", 56, &Leg::heldQty}),
        {"最新价", 64,
         [](const Leg& leg) {
             const auto quote = quotes::GetQuoteByCode(leg.code.view(), leg.market.view());
             return quote ? Format("%0.*f", quote->decimals, (*quote)[Field::Last]) : std::string(" ");
         },
         right},
        FromOrders({"浮动盈亏", 80,
                    [](const Leg& leg) { return leg.profit == 0 ? std::string(" ") : Format("%0.2f", leg.profit); },
                    right}),
        FromOrders({"账户持仓", 72,
                    [](const Leg& leg) {
                        return leg.legKind == LEG_KIND_OPTION ? Format("%d/%d", leg.positionQty, leg.shortQty)
                                                              : std::to_string(leg.positionQty);
                    },
                    right}),
        FromOrders({"开仓金额", 88,
                    [](const Leg& leg) { return Blank(leg.openedAmount, Format("%0.3f", leg.openedAmount)); }, right}),
        FromOrders({"开仓均价", 72, price(&Leg::avgOpenPrice), right}),
        FromOrders(
            {"平仓数量", 72,
             [](const Leg& leg) { return leg.closedQty == 0 ? std::string(" ") : std::to_string(leg.closedQty); },
             right}),
        FromOrders({"平仓金额", 88,
                    [](const Leg& leg) { return Blank(leg.closedAmount, Format("%0.3f", leg.closedAmount)); }, right}),
        FromOrders({"平仓均价", 72, price(&Leg::avgClosePrice), right}),
        {"开仓时间", 168, [](const Leg& leg) { return DateTimeText(leg.lastOrderDate, leg.lastOrderTime, " "); }},
        {"平仓时间", 168, [](const Leg& leg) { return DateTimeText(leg.closeDate, leg.closeTime, " "); }},
        {"交易所", 72, [](const Leg& leg) { return std::string(GetMarketName(leg.market.view())); }},
    };
}

/// The cells that the two order lists show alike: both records keep these under the same names.
template <class Order>
struct OrderCells {
    /// A price of the order as its security shows it.
    static auto Price(std::int32_t Order::*field)
    {
        return [field](const Order& order) {
            return OrderPrice(ReadMember(order, field), order.code.view(), order.market);
        };
    }
    static std::string Side(const Order& order)
    {
        return std::string(GetBusinessTypeText(order.side, order.stockFlags[0]));
    }
    static std::string OpenClose(const Order& order) { return OpenCloseText(order.openClose); }
};

std::vector<ListColumn<TLCANCELINFO>> CancellableColumns()
{
    using Order = TLCANCELINFO;
    using Cells = OrderCells<Order>;
    const ListColumnOptions right{.align = ListAlign::Right};
    return {
        {"时间", 72, &Order::orderTime, {.format = ListFormat::Time}},
        {"证券代码", 56, &Order::code},
        {"证券名称", 184, &Order::name},
        {"买卖", 72, Cells::Side},
        {"开平", 56, Cells::OpenClose},
        {"委托数量", 72, &Order::orderQty},
        {"委托价格", 64, Cells::Price(&Order::orderPrice), right},
        {"成交数量", 72, &Order::dealQty},
        {"成交均价", 64, Cells::Price(&Order::dealAvgPrice), right},
        {"备注", 104, &Order::remark},
        {"合同号", 56, &Order::contractNo},
        {"撤单数量", 72, &Order::cancelQty},
        {"日期", 72, &Order::orderDate, {.format = ListFormat::Date}},
        {"市场", 40, [](const Order& order) { return GetMarketText(order.market); }},
        {"股东代码", 88, &Order::holderAccount},
    };
}

std::vector<ListColumn<TLORDERINFO>> TodayColumns()
{
    using Order = TLORDERINFO;
    using Cells = OrderCells<Order>;
    const ListColumnOptions right{.align = ListAlign::Right};
    return {
        {"时间", 72, &Order::orderTime, {.format = ListFormat::Time}},
        {"类别", 72, Cells::Side},
        {"开平", 56, Cells::OpenClose},
        {" 合同号", 56, &Order::contractNo},
        {"代码", 72, &Order::code},
        {"证券名称", 184, &Order::name},
        {"委托数量", 72, &Order::orderQty},
        {"委托价格", 64, Cells::Price(&Order::orderPrice), right},
        {"成交数量", 72, &Order::dealQty},
        {"成交均价", 64, Cells::Price(&Order::dealAvgPrice), right},
        {"撤单数量", 72, &Order::cancelQty},
        {"委托日期", 72, &Order::orderDate, {.format = ListFormat::Date}},
        {"备注", 104, &Order::remark},
        {"市场", 40, [](const Order& order) { return GetMarketText(order.market); }},
        {"批号", 88, &Order::batchNo},
    };
}

/// What became of a chase, for the position whose batch the order carries.
void OnChaseResult(TLMgr& positions, const KCDINFO& entry, ChaseResult result)
{
    TLCANCELINFO record;
    std::visit(
        [&](const auto& row) {
            record.code = row.szCode.view();
            record.batchTag = row.szOrderGroup.view();
            record.orderQty = row.nOrderQty;
        },
        entry.szOrderRow);
    positions.MatchOrderAnswers({&record, 1},
                                result == ChaseResult::QuantityDiffers ? ANSWER_RESENT : ANSWER_WITHDRAWN);
}

/// The two pages of the information area: a line about the position above their list.
void DrawPageLine(CDC& dc, const CRect& client, std::string_view line)
{
    dc.FillSolidRect(client, TradeColor::Background);
    dc.TextOut(client.left + 10, client.top + 5, line, 0);
}

}  // namespace

bool IsUnfinishedLeg(const OPENPOSPARAM& leg, int state)
{
    return state < TL_STATE_CLOSING ? leg.toOpenQty > 0 : leg.heldQty >= 1;
}

std::pair<int, int> LegCounts(const STRATEGYTLHEAD& head)
{
    const int legs = head.LegCount();
    return {legs, legs - (head.state < TL_STATE_CLOSING ? head.openDoneLegs : head.closeDoneLegs)};
}

OrderSide SideOf(const TLCANCELINFO& order)
{
    switch (order.side) {
    case SIDE_BUY:
    case SIDE_FINANCING_BUY:
    case SIDE_BUY_TO_RETURN: return OrderSide::Buy;
    case SIDE_SELL:
    case SIDE_LENDING_SELL: return OrderSide::Sell;
    default: return OrderSide::Other;
    }
}

std::optional<KCDINFO> ChaseEntryOf(CUserInfoMgr& accounts, const TLCANCELINFO& order, int priceMode)
{
    const auto queries = accounts.GetDataMgr(order.accountType, order.linkId);
    if (!queries)
        return std::nullopt;
    KCDINFO entry{.nAcctType = order.accountType,
                  .nLinkId = order.linkId,
                  .nPriceMode = priceMode,
                  .nGiveUpAfter = kChaseGiveUpSeconds};
    const auto find = [&]<class Row>(std::type_identity<Row>) {
        for (const Row& row : queries->Rows<Row>())
            if (row.szContractNo.view() == order.contractNo.view()) {
                entry.szOrderRow = row;
                return true;
            }
        return false;
    };
    const bool found = order.rowKind == ROW_OPTION ? find(std::type_identity<tagAns_Fun1340>{})
                                                   : find(std::type_identity<tagAns_Fun1025>{});
    return found ? std::optional(entry) : std::nullopt;
}

std::string ReorderLogText(const KCDINFO& chase, int price, int quantity)
{
    const auto [kind, side] = std::visit(
        []<class Row>(const Row& row) -> std::pair<std::string_view, char> {
            if constexpr (std::is_same_v<Row, tagAns_Fun1340>)
                return {"期权", row.cDirection};
            else if constexpr (std::is_same_v<Row, tagAns_Fun1025>)
                return {"证券", SplitCreditDirection(row.cBsType, row.cBsSubType).side};
            else
                return {};
        },
        chase.szOrderRow);
    if (side != SIDE_BUY && side != SIDE_SELL)
        return {};
    const auto [code, batch] = std::visit(
        [](const auto& row) {
            return std::pair{row.szCode.str(), row.szOrderGroup.str()};
        },
        chase.szOrderRow);
    return Format("%s%s%s补单(代码：%s 委托价格：%0.4f, 委托数量：%d, 委托批号：%s)已经发送成功",
                  side == SIDE_BUY ? " " : "", kind, side == SIDE_BUY ? "买入" : "卖出", code, PriceFromInt(price),
                  quantity, batch);
}

std::unique_ptr<CKCDMgr> MakeChaseService(CUserInfoMgr& accounts, ChaseCallback callback)
{
    auto service = std::make_unique<CKCDMgr>(accounts, std::move(callback));
    service->SetChaseOrderText(ReorderLogText);
    return service;
}

CKCDMgr& DeskChase::Service()
{
    if (!m_service)
        m_service = MakeChaseService(m_accounts, [&positions = m_positions](const KCDINFO& entry, ChaseResult result) {
            OnChaseResult(positions, entry, result);
        });
    return *m_service;
}

void DeskChase::End()
{
    if (m_service) {
        m_service->UnLoad();
        m_service.reset();
    }
}

// The legs of the position

CVQList_StrategyStatus::CVQList_StrategyStatus(const DeskServices& desk) : m_desk(desk)
{
    EnableSort(false);
    SetListItemOrder(true, 24);
    SetHeadDef<OPENPOSPARAM>(StatusColumns());
}

int CVQList_StrategyStatus::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_reorder = &m_group.AddButton("补单", ID_STATUS_REORDER);
    m_desk.positions.RegObserver(GetSafeHwnd());
    SetTimer(kTimer, 2000);
    return 0;
}

void CVQList_StrategyStatus::SetFilter(int filter)
{
    m_filter = filter;
    Reload();
}

void CVQList_StrategyStatus::Reload()
{
    auto current = CurrentLegs(m_desk.positions);
    if (!current) {
        ClearListData();
        return;
    }
    const int state = current->head.state;
    if (m_filter == 1)
        std::erase_if(current->rows, [&](const OPENPOSPARAM& leg) { return !IsUnfinishedLeg(leg, state); });
    // Read back, the legs hold only what the file kept until the accounts have told the day.
    if (current->head.ordersUnread)
        for (OPENPOSPARAM& leg : current->rows)
            leg.statusText = kStateUnknown;
    SetListData(std::move(current->rows));
}

void CVQList_StrategyStatus::FollowHead()
{
    if (const auto head = m_desk.positions.GetCurTLHead()) {
        m_profit = head->floatProfit;
        m_fees = head->fees;
        m_known = !head->ordersUnread;
        m_reorder->Enable(head->accountsFound && head->state != TL_STATE_OPENED && head->state != TL_STATE_CLOSED);
    }
}

void CVQList_StrategyStatus::TellParent() const
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_ORDERLIST_CHANGED);
}

void CVQList_StrategyStatus::OnTimer(UINT id)
{
    if (id == kTimer) {
        FollowHead();
        TellParent();
    }
    CVQList_Base::OnTimer(id);
}

void CVQList_StrategyStatus::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    TLMgr& positions = m_desk.positions;
    if (wParam == TL_EVENT_TL_CHANGED && lParam == TL_CHANGE_LEGS) {
        Reload();
        FollowHead();
        Invalidate();
    } else if (wParam == TL_EVENT_TL_CHANGED && lParam == TL_CHANGE_CURRENT) {
        Reload();
        FollowHead();
        TellParent();
    } else if (wParam == TL_EVENT_TL_DELETED && positions.GetTLHeadList().empty()) {
        ClearListData();
    }
}

void CVQList_StrategyStatus::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const OPENPOSPARAM* leg = GetRecordData<OPENPOSPARAM>(record);
    if (!leg)
        return;
    if (head.title == "  ") {
        const auto position = m_desk.positions.GetCurTL();
        if (position && position->CanCloseLeg(leg->code.view()) == 1)
            cell.icon = &UnansweredOrderIcon();
    } else if (head.title == "状态") {
        cell.textColor = leg->strategySide == SIDE_BUY ? kRed : leg->strategySide == SIDE_SELL ? kBlue : 0;
    } else if (head.title == "浮动盈亏") {
        cell.textColor = leg->profit > 0.0005 ? kRed : leg->profit < -0.0005 ? kBlue : 0;
    } else if (head.title == "最新价") {
        if (const auto quote = quotes::GetQuoteByCode(leg->code.view(), leg->market.view())) {
            const double last = (*quote)[Field::Last], reference = (*quote)[Field::PreviousClose];
            cell.textColor = last > reference ? kRed : last < reference ? kGreen : 0;
            cell.mark = last > reference ? ListMark::Up : last < reference ? ListMark::Down : ListMark::Blank;
            cell.markColor = cell.textColor;
        }
    } else {
        return;
    }
    if (cell.isCursor) {
        cell.textColor = kWhite;
        cell.markColor = kWhite;
    }
}

void CVQList_StrategyStatus::LayOutBands(CDC& dc, CRect& area)
{
    const CRect strip = FramedFooter(dc, area, kStatusFooter);
    TextRun totals(dc, {strip.left + 10, strip.top + 7});
    const std::string profit = m_known ? Format("%0.2f", m_profit) : "--",
                      fees = m_known ? Format("%0.2f", m_fees) : "--";
    totals.Write("浮动盈亏：", 0, 60);
    totals.Write(profit,
                 !m_known              ? 0
                 : m_profit > 0.00005  ? kRed
                 : m_profit < -0.00005 ? kLoss
                                       : 0,
                 6 * static_cast<int>(profit.size()));
    totals.Write("元", 0, 22);
    totals.Write("预估费用：", 0, 60);
    totals.Write(fees, 0, 6 * static_cast<int>(fees.size()));
    totals.Write("元", 0, 0);
    m_reorder->Place(CRect::At({strip.right - 20 - 60, strip.top + 7}, {60, 18}));
}

LRESULT CVQList_StrategyStatus::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTRLGROUP_COMMAND && wParam == ID_STATUS_REORDER) {
        Reorder();
        return 1;
    }
    return CVQList_Base::OnMessage(message, wParam, lParam);
}

void CVQList_StrategyStatus::Reorder()
{
    const auto position =
        PositionWithoutWorkingOrders(this, m_desk.positions, "有可撤单时无法进行补单，请先撤单！", "无法补单", MB_OK);
    if (!position)
        return;
    const STRATEGYTLHEAD head = position->Head();
    if (head.state == TL_STATE_OPENED || head.state == TL_STATE_CLOSED)
        return;
    for (const OPENPOSPARAM& leg : position->GetLegList())
        if (position->CanCloseLeg(leg.code.view()) != 0) {
            VQMessageBox(this, "部分委托信息未返回，请稍后再试！", "警告", MB_OK | MB_ICONWARNING);
            return;
        }
    if (RunReorder(this, m_desk, head.state == TL_STATE_OPENING))
        if (auto* host = FindAncestor<CVQWnd_ExtendInfo>())
            host->ShowOrderDetail();
}

void CVQWnd_StrategyStatus::CreateCtrl()
{
    m_list.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    m_allItem = &m_group.AddCheck("全部(0)", &m_all, ID_STATUS_ALL);
    m_unfinishedItem = &m_group.AddCheck("未完成(0)", &m_unfinished, ID_STATUS_UNFINISHED);
}

void CVQWnd_StrategyStatus::ResetCtrlPos(const CRect& area)
{
    const CRect client = GetClientRect();
    m_unfinishedItem->Place(CRect::At({client.right - 25 - 60, client.top + 2}, {60, 18}));
    m_allItem->Place(CRect::At({client.right - 25 - 60 - 10 - 60, client.top + 2}, {60, 18}));
    m_list.MoveWindow(CRect::At({0, client.top + 20}, {area.Width() + 2, client.Height() - 20}));
}

void CVQWnd_StrategyStatus::OnCtrlGroupCommand(UINT id)
{
    // The two boxes choose one filter, as radio buttons do.
    const int filter = id == ID_STATUS_UNFINISHED ? 1 : 0;
    m_all = filter == 0;
    m_unfinished = filter == 1;
    m_group.UpdateData(false);
    m_list.SetFilter(filter);
}

LRESULT CVQWnd_StrategyStatus::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ORDERLIST_CHANGED)
        return CVQWnd_Base::OnMessage(message, wParam, lParam);
    if (const auto head = m_desk.positions.GetCurTLHead()) {
        const auto [all, unfinished] = LegCounts(*head);
        m_allItem->SetText(Format("全部(%d)", all));
        m_unfinishedItem->SetText(Format("未完成(%d)", unfinished));
        std::string name = head->name.str();
        while (!name.empty() && (name.back() == '\r' || name.back() == '\n'))
            name.pop_back();
        m_status = Format("%s：%s", name, FormatTLProgress(*head));
    } else {
        m_allItem->SetText("全部(0)");
        m_unfinishedItem->SetText("未完成(0)");
        m_status = " ";
    }
    Invalidate();
    return 1;
}

void CVQWnd_StrategyStatus::OnDraw(CDC& dc)
{
    DrawPageLine(dc, GetClientRect(), m_status);
    DrawCtrls(dc);
}

// The orders of the position

CVQList_OrderDetail::CVQList_OrderDetail(const DeskServices& desk) : m_desk(desk)
{
    SetListItemOrder(true);
    SetHeadDef<TLCANCELINFO>(CancellableColumns());
}

int CVQList_OrderDetail::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    EnableCheck(true);
    m_allItem = &m_group.AddCheck("全选", &m_all, ID_ORDERS_ALL);
    m_buyItem = &m_group.AddCheck("买单(0)", &m_buys, ID_ORDERS_BUYS);
    m_sellItem = &m_group.AddCheck("卖单(0)", &m_sells, ID_ORDERS_SELLS);
    m_modeLabel = &m_group.AddLabel("追单价格");
    m_mode = &m_group.AddCombo(GetPriceModeList(PRICE_TABLE_PLAIN), &m_chaseMode);
    m_cancel = &m_group.AddButton("撤单", ID_ORDERS_CANCEL);
    m_chase = &m_group.AddButton("撤单追单", ID_ORDERS_CHASE);
    m_desk.positions.RegObserver(GetSafeHwnd());
    return 0;
}

void CVQList_OrderDetail::Reload()
{
    // The position hands its orders over again at each of its passes: a tick stays with its order.
    std::set<std::string> ticked;
    for (const TLCANCELINFO& order : Rows<TLCANCELINFO>(GetCheckedRecords()))
        ticked.insert(order.contractNo.str());
    const auto position = m_desk.positions.GetCurTL();
    if (!position) {
        ClearListData();
    } else {
        SetListData(position->GetOrderList());
    }
    const auto orders = Rows<TLCANCELINFO>();
    for (int record = 0; record < static_cast<int>(orders.size()); ++record)
        SetCheck(record, ticked.contains(orders[record].contractNo.str()));
    const auto count = [&](OrderSide side) {
        return static_cast<int>(
            std::ranges::count(orders, side, [](const TLCANCELINFO& order) { return SideOf(order); }));
    };
    m_buyItem->SetText(Format("买单(%d)", count(OrderSide::Buy)));
    m_sellItem->SetText(Format("卖单(%d)", count(OrderSide::Sell)));
    if (m_buys)
        TickSide(OrderSide::Buy);
    else if (m_sells)
        TickSide(OrderSide::Sell);
}

void CVQList_OrderDetail::EnableButtons()
{
    const auto head = m_desk.positions.GetCurTLHead();
    const bool usable = head && head->accountsFound;
    m_cancel->Enable(usable);
    m_chase->Enable(usable);
}

void CVQList_OrderDetail::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    TLMgr& positions = m_desk.positions;
    if (wParam == TL_EVENT_TL_CHANGED && lParam == TL_CHANGE_LISTS) {
        Reload();
    } else if (wParam == TL_EVENT_TL_CHANGED && lParam == TL_CHANGE_CURRENT) {
        m_all = m_buys = m_sells = 0;
        m_group.UpdateData(false);
        Reload();
        TickAll(false);
        EnableButtons();
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_ORDERLIST_CHANGED);
    } else if (wParam == TL_EVENT_HEADS_REFRESHED) {
        EnableButtons();
    } else if (wParam == TL_EVENT_TL_DELETED && positions.GetTLHeadList().empty()) {
        ClearListData();
    }
}

void CVQList_OrderDetail::TickAll(bool ticked)
{
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, ticked);
    Invalidate();
}

void CVQList_OrderDetail::TickSide(OrderSide side)
{
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, SideOf(*GetRecordData<TLCANCELINFO>(record)) == side);
    Invalidate();
}

void CVQList_OrderDetail::OnLButtonDblClkOnListRecord(int line)
{
    const int record = GetDataBufferRecord(line);
    if (record >= 0) {
        SetCheck(record, !GetCheck(record));
        Invalidate();
    }
    CVQList_Base::OnLButtonDblClkOnListRecord(line);
}

LRESULT CVQList_OrderDetail::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CTRLGROUP_COMMAND)
        return CVQList_Base::OnMessage(message, wParam, lParam);
    m_group.UpdateData(true);
    switch (wParam) {
    case ID_ORDERS_CANCEL:
    case ID_ORDERS_CHASE:
        CancelTicked(wParam == ID_ORDERS_CHASE);
        m_all = 0;
        m_group.UpdateData(false);
        TickAll(false);
        break;
    case ID_ORDERS_ALL:
        if (m_all)
            m_buys = m_sells = 0;
        TickAll(m_all != 0);
        break;
    case ID_ORDERS_BUYS:
    case ID_ORDERS_SELLS: {
        const bool buys = wParam == ID_ORDERS_BUYS;
        if ((buys ? m_buys : m_sells) == 0) {
            TickAll(false);
            break;
        }
        (buys ? m_sells : m_buys) = 0;
        m_all = 0;
        m_group.UpdateData(false);
        TickSide(buys ? OrderSide::Buy : OrderSide::Sell);
        break;
    }
    default: break;
    }
    return 1;
}

void CVQList_OrderDetail::CancelTicked(bool chase)
{
    const auto position = m_desk.positions.GetCurTL();
    if (!position)
        return;
    const std::vector<TLCANCELINFO> ticked = Rows<TLCANCELINFO>(GetCheckedRecords());
    if (ticked.empty()) {
        VQMessageBox(this, "请勾选要进行撤单/追单的记录!", "提示");
        return;
    }
    const int mode = GetPriceModeText(m_chaseMode, PRICE_TABLE_PLAIN).nCode;
    std::map<int, std::vector<KCDINFO>> byType;
    for (const TLCANCELINFO& order : ticked)
        if (const auto entry = ChaseEntryOf(m_desk.accounts, order, mode))
            byType[+order.accountType].push_back(*entry);
    for (const auto& [type, entries] : byType) {
        if (!m_desk.chase.Service().KCDOprate(entries, chase ? KCD_MODE_CHASE : KCD_MODE_CANCEL) || !chase)
            continue;
        // The legs wait for the re-orders of what the chases began.
        for (const CDZDINFO& began : m_desk.chase.Service().GetCDZDInfo(type))
            position->MarkLegSent(began.szCode.view(), began.nQty);
    }
    Invalidate();
}

void CVQList_OrderDetail::LayOutBands(CDC& dc, CRect& area)
{
    const CRect strip = FramedFooter(dc, area, kOrdersFooter);
    const int top = strip.top + 5;
    int x = strip.left + 10;
    const auto next = [&](VQCtrlGroup_Item* item, int width, int gap) {
        item->Place(CRect::At({x, top}, {width, 18}));
        x += width + gap;
    };
    next(m_allItem, 50, 5);
    next(m_buyItem, 65, 5);
    next(m_sellItem, 65, 50);
    next(m_modeLabel, 55, 2);
    next(m_mode, 84, 0);
    m_cancel->Place(CRect::At({strip.right - 30 - 40, top}, {40, 18}));
    m_chase->Place(CRect::At({strip.right - 30 - 40 - 10 - 60, top}, {60, 18}));
}

CVQList_OrderDetail1024::CVQList_OrderDetail1024(const DeskServices& desk) : m_desk(desk)
{
    EnableSort(false);
    SetHeadDef<TLORDERINFO>(TodayColumns());
    SetListItemOrder(true);
}

int CVQList_OrderDetail1024::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_desk.positions.RegObserver(GetSafeHwnd());
    return 0;
}

void CVQList_OrderDetail1024::Reload()
{
    const auto position = m_desk.positions.GetCurTL();
    if (position)
        SetListData(position->GetOrder1024List());
    else
        ClearListData();
}

void CVQList_OrderDetail1024::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    TLMgr& positions = m_desk.positions;
    if (wParam == TL_EVENT_TL_CHANGED && (lParam == TL_CHANGE_HEAD || !positions.GetTLHeadList().empty()))
        Reload();
    else if (wParam == TL_EVENT_TL_CHANGED || (wParam == TL_EVENT_TL_DELETED && positions.GetTLHeadList().empty()))
        ClearListData();
}

void CVQList_OrderDetail1024::OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int record, ListCell& cell)
{
    const TLORDERINFO* order = GetRecordData<TLORDERINFO>(record);
    if (!order)
        return;
    switch (order->side) {
    case SIDE_BUY: cell.textColor = kRed; break;
    case SIDE_SELL: cell.textColor = cell.isCursor ? kYellow : kBlue; break;
    case SIDE_ETF_CREATE: cell.textColor = 0x808000; break;
    case SIDE_ETF_REDEEM: cell.textColor = 0x404000; break;
    default: cell.textColor = 0; break;
    }
}

void CVQWnd_OrderDetail::CreateCtrl()
{
    m_cancellableItem = &m_group.AddCheck("可撤单", &m_cancellableView, ID_DETAIL_CANCELLABLE);
    m_allItem = &m_group.AddCheck("全部委托", &m_allView, ID_DETAIL_ALL);
    m_cancellable.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    m_all.Create(this, {}, WS_CHILD, 1);
    ShowList(true);
}

void CVQWnd_OrderDetail::ResetCtrlPos(const CRect&)
{
    const CRect client = GetClientRect();
    m_allItem->Place(CRect::At({client.right - 20 - 65, client.top + 2}, {65, 20}));
    m_cancellableItem->Place(CRect::At({client.right - 20 - 65 - 5 - 60, client.top + 2}, {60, 20}));
    const CRect lists = CRect::At({1, client.top + 20}, {client.Width() - 2, client.Height() - 20});
    m_cancellable.MoveWindow(lists);
    m_all.MoveWindow(lists);
}

void CVQWnd_OrderDetail::ShowList(bool cancellable)
{
    m_cancellableView = cancellable;
    m_allView = !cancellable;
    m_group.UpdateData(false);
    m_cancellable.ShowWindow(cancellable);
    m_all.ShowWindow(!cancellable);
    if (cancellable)
        m_cancellable.Reload();
    else
        m_all.Reload();
}

void CVQWnd_OrderDetail::ShowCancellable()
{
    ShowList(true);
    m_all.ClearListData();
}

void CVQWnd_OrderDetail::OnCtrlGroupCommand(UINT id)
{
    if (id == ID_DETAIL_CANCELLABLE || id == ID_DETAIL_ALL)
        ShowList(id == ID_DETAIL_CANCELLABLE);
}

LRESULT CVQWnd_OrderDetail::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ORDERLIST_CHANGED)
        return CVQWnd_Base::OnMessage(message, wParam, lParam);
    const auto head = m_desk.positions.GetCurTLHead();
    m_title = head ? head->name.str() : " ";
    Invalidate();
    return 1;
}

void CVQWnd_OrderDetail::OnDraw(CDC& dc)
{
    DrawPageLine(dc, GetClientRect(), m_title);
    DrawCtrls(dc);
}

// The host

void CVQWnd_ExtendInfo::CreateCtrl()
{
    m_status.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    m_detail.Create(this, {}, WS_CHILD | WS_VISIBLE, 1);
    m_tabBar.AddTabItem({.text = " 策略持仓状态 ", .id = TAB_STATUS});
    m_tabBar.AddTabItem({.text = " 策略交易明细 ", .id = TAB_DETAIL});
    m_tabBar.SetCurSel(0);
    ShowPage(TAB_STATUS);
    m_desk.positions.RegObserver(GetSafeHwnd());
}

void CVQWnd_ExtendInfo::ResetCtrlPos(const CRect& area)
{
    m_status.MoveWindow(CRect::At({1, 21}, {area.Width() + 1, area.Height() - 20}));
    m_detail.MoveWindow(CRect::At({0, 21}, {area.Width() + 2, area.Height() - 20}));
}

void CVQWnd_ExtendInfo::ShowPage(int page)
{
    m_status.ShowWindow(page == TAB_STATUS);
    m_detail.ShowWindow(page == TAB_DETAIL);
}

void CVQWnd_ExtendInfo::ShowOrderDetail()
{
    m_tabBar.SetCurSel(1);
    ShowPage(TAB_DETAIL);
    m_detail.ShowCancellable();
    Invalidate();
}

void CVQWnd_ExtendInfo::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam == TL_EVENT_TL_OPENED || wParam == TL_EVENT_TL_CLOSING)
        ShowOrderDetail();
}

}  // namespace tt::trading::optionarbitrage

/*
 * Shows the desk's current position on two pages, its legs and its orders, and starts the cancels,
 * chases and re-orders asked for there. The lists and the tab host register their windows with the
 * position book and read the book again when its events arrive; the leg list also refreshes its
 * totals on a timer. A list sends WM_ORDERLIST_CHANGED to its parent tab, which then takes its
 * caption from the book. Cancels and chases share one service, made on first use, whose results go
 * back to the positions as order answers.
 */
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"
#include "trading/arbitrage/optionarbitrage/desk/Pictures.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/desk/LegOrders.h"
#include "trading/arbitrage/optionarbitrage/desk/OpenConfirm.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RecordTimes.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/ButtonFaces.h"
#include "trading/tickets/common/api/QueryList.h"

#include <map>

namespace tt::trading::optionarbitrage {
namespace {

enum : int { TAB_STATUS = 4000, TAB_DETAIL = 4001 };
constexpr UINT kTimer = 1000;
/// A chased order whose cancel no answer shows within this long is not ordered again.
constexpr int kChaseGiveUpSeconds = 300;
// COLORREF keeps red in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000
// blue.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000, kWhite = 0xFFFFFF, kYellow = 0x00FFFF;

// The caller has already made the text; this only chooses. Zero, negative values and anything up
// to 0.00005 become a single space: 0.00004 is blank, 0.0012 keeps its text.
std::string Blank(double value, std::string text)
{
    return value > 0.00005 ? text : std::string(" ");
}

int Decimals(const DeskQuotes& quotes, std::string_view code, std::string_view market)
{
    const auto quote = quotes.Quote(code, market);
    // Without a quote the price is still shown, with three decimals.
    return quote ? quote->decimals : 3;
}

std::string OrderPrice(const DeskQuotes& quotes, int price, std::string_view code, std::uint8_t market)
{
    // Order prices are kept as integers, and one below 1 is shown as blank. The order's market is
    // a number, which has to become a quote market code before the decimals can be looked up.
    return price < 1 ? std::string(" ")
                     : Format("%0.*f", Decimals(quotes, code, GetQuoteMarketCode(market)), PriceFromInt(price));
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
    // Either field is enough to mark an option leg, whose text also depends on whether it is
    // covered. Other legs are worded from side and trade kind alone.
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

/// A quantity of a leg's fills, which a leg made again from its head may not know.
ListColumn<OPENPOSPARAM> FilledQuantity(ListColumn<OPENPOSPARAM> column)
{
    return NotKnownWhen(FromOrders(std::move(column)), [](const OPENPOSPARAM& leg) { return !leg.QuantitiesKnown(); });
}

/// What a leg's opening cost, which a leg made again from its head never knows.
ListColumn<OPENPOSPARAM> OpeningMoney(ListColumn<OPENPOSPARAM> column)
{
    return NotKnownWhen(FromOrders(std::move(column)), [](const OPENPOSPARAM& leg) { return !leg.AmountsKnown(); });
}

// The cell functions hold `quotes` by reference and run whenever a cell is drawn, so the quotes
// must outlive the list that keeps these columns.
std::vector<ListColumn<OPENPOSPARAM>> StatusColumns(const DeskQuotes& quotes)
{
    using Leg = OPENPOSPARAM;
    // Makes the cell function for one price field of the leg, with the decimals of that leg's
    // security.
    const auto price = [&quotes](double Leg::*field) {
        return [&quotes, field](const Leg& leg) {
            return Blank(leg.*field, Format("%0.*f", Decimals(quotes, leg.code.view(), leg.market.view()), leg.*field));
        };
    };
    const ListColumnOptions right{.align = ListAlign::Right};
    // OnGetRecordItemInfo recognises its columns by these titles, the one of two spaces included.
    // A title changed here but not there loses its icon or colour without any error.
    return {
        {"  ", 25, [](const Leg&) { return std::string(); }},
        {"证券代码/证券名称", 184, [](const Leg& leg) { return Format("%s/%s", leg.code.view(), leg.name.view()); }},
        {"初始", 56, InitialText},
        {"样本数量", 56, &Leg::targetQty},
        // What a leg held back by its close says is long: "未平10000：当日买入的股票须下一交易日才能卖出".
        {"状态", 184, &Leg::statusText, {.growsToText = true}},
        FilledQuantity({"开仓数量", 72, &Leg::openedQty}),
        FilledQuantity({"待开仓", 56, &Leg::toOpenQty}),
        FilledQuantity({"待平仓", 56, &Leg::heldQty}),
        {"最新价", 64,
         [&quotes](const Leg& leg) {
             const auto quote = quotes.Quote(leg.code.view(), leg.market.view());
             return quote ? Format("%0.*f", quote->decimals, (*quote)[Field::Last]) : std::string(" ");
         },
         right},
        OpeningMoney({"浮动盈亏", 80,
                      [](const Leg& leg) { return leg.profit == 0 ? std::string(" ") : Format("%0.2f", leg.profit); },
                      right}),
        FromOrders({"账户持仓", 72,
                    [](const Leg& leg) {
                        // An option leg shows both quantities: 5/2 for a positionQty of 5 and a
                        // shortQty of 2.
                        return leg.legKind == LEG_KIND_OPTION ? Format("%d/%d", leg.positionQty, leg.shortQty)
                                                              : std::to_string(leg.positionQty);
                    },
                    right}),
        OpeningMoney({"开仓金额", 88,
                      [](const Leg& leg) { return Blank(leg.openedAmount, Format("%0.3f", leg.openedAmount)); },
                      right}),
        OpeningMoney({"开仓均价", 72, price(&Leg::avgOpenPrice), right}),
        FilledQuantity(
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
    static auto Price(const DeskQuotes& quotes, std::int32_t Order::*field)
    {
        // The function keeps a reference to the quotes and a pointer to the member, so one
        // definition serves both the order price and the average deal price of either record.
        return [&quotes, field](const Order& order) {
            return OrderPrice(quotes, ReadMember(order, field), order.code.view(), order.market);
        };
    }
    static std::string Side(const Order& order)
    {
        return std::string(GetBusinessTypeText(order.side, order.stockFlags[0]));
    }
    static std::string OpenClose(const Order& order) { return OpenCloseText(order.openClose); }
};

std::vector<ListColumn<TLCANCELINFO>> CancellableColumns(const DeskQuotes& quotes)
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
        {"委托价格", 64, Cells::Price(quotes, &Order::orderPrice), right},
        {"成交数量", 72, &Order::dealQty},
        {"成交均价", 64, Cells::Price(quotes, &Order::dealAvgPrice), right},
        {"备注", 104, &Order::remark},
        {"合同号", 56, &Order::contractNo},
        {"撤单数量", 72, &Order::cancelQty},
        {"日期", 72, &Order::orderDate, {.format = ListFormat::Date}},
        {"市场", 40, [](const Order& order) { return GetMarketText(order.market); }},
        {"股东代码", 88, &Order::holderAccount},
    };
}

std::vector<ListColumn<TLORDERINFO>> TodayColumns(const DeskQuotes& quotes)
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
        {"委托价格", 64, Cells::Price(quotes, &Order::orderPrice), right},
        {"成交数量", 72, &Order::dealQty},
        {"成交均价", 64, Cells::Price(quotes, &Order::dealAvgPrice), right},
        {"撤单数量", 72, &Order::cancelQty},
        {"委托日期", 72, &Order::orderDate, {.format = ListFormat::Date}},
        {"备注", 104, &Order::remark},
        {"市场", 40, [](const Order& order) { return GetMarketText(order.market); }},
        {"批号", 88, &Order::batchNo},
    };
}

/// What became of a chase, for the position whose batch the order carries.
void OnChaseResult(OptionPositionBook& positions, const KCDINFO& entry, ChaseResult result)
{
    // The position matches answers by cancel records, so one is filled with just the code, batch
    // and quantity. Both kinds of order row name these fields alike, which lets one generic
    // visitor read them.
    TLCANCELINFO record;
    std::visit(
        [&](const auto& row) {
            record.code = row.szCode.view();
            record.batchTag = row.szOrderGroup.view();
            record.orderQty = row.nOrderQty;
        },
        entry.szOrderRow);
    // A differing quantity is answered as resent, each other result as withdrawn.
    positions.MatchOrderAnswers({&record, 1},
                                result == ChaseResult::QuantityDiffers ? ANSWER_RESENT : ANSWER_WITHDRAWN);
}

}  // namespace

bool IsUnfinishedLeg(const OPENPOSPARAM& leg, int state)
{
    // Relies on the states before TL_STATE_CLOSING being numbered below it. A leg with nothing
    // left to open and 10 held is finished while the position opens, and unfinished once it
    // closes.
    return state < TL_STATE_CLOSING ? leg.toOpenQty > 0 : leg.heldQty >= 1;
}

std::pair<int, int> LegCounts(const OPSTRATEGYTLHEAD& head)
{
    const int legs = head.LegCount();
    // Returns all legs and then the unfinished ones: with 4 legs and 3 done opening, {4, 1}. From
    // TL_STATE_CLOSING on, the legs done closing are subtracted instead.
    return {legs, legs - (head.state < TL_STATE_CLOSING ? head.openDoneLegs : head.closeDoneLegs)};
}

OrderFilter FilterOf(const TLCANCELINFO& order)
{
    // Credit orders are filed with the plain ones: a financing buy or a buy to return under Buy, a
    // lending sell under Sell. The remaining sides come under Other.
    switch (order.side) {
    case SIDE_BUY:
    case SIDE_FINANCING_BUY:
    case SIDE_BUY_TO_RETURN: return OrderFilter::Buy;
    case SIDE_SELL:
    case SIDE_LENDING_SELL: return OrderFilter::Sell;
    default: return OrderFilter::Other;
    }
}

// The chase service works from the account's own answer row, not from the list's record, so the
// row is looked up by contract number among the queries of that account type and link. Nothing
// comes back when the link has no queries or no row carries the number.
std::optional<KCDINFO> ChaseEntryOf(CUserInfoMgr& accounts, const TLCANCELINFO& order, int priceMode)
{
    const auto queries = accounts.GetDataMgr(order.accountType, order.linkId);
    if (!queries)
        return std::nullopt;
    KCDINFO entry{.nAcctType = order.accountType,
                  .nLinkId = order.linkId,
                  .nPriceMode = priceMode,
                  .nGiveUpAfter = kChaseGiveUpSeconds};
    // The row type cannot be deduced from an ordinary argument, so an empty type_identity carries
    // it. The first match is copied into the entry, which therefore does not depend on the query
    // rows afterwards.
    const auto find = [&]<class Row>(std::type_identity<Row>) {
        for (const Row& row : queries->Rows<Row>())
            if (row.szContractNo.view() == order.contractNo.view()) {
                entry.szOrderRow = row;
                return true;
            }
        return false;
    };
    // The order's row kind decides which answer table is searched: 1340 for options, 1025 for the
    // rest.
    const bool found = order.rowKind == ROW_OPTION ? find(std::type_identity<tagAns_Fun1340>{})
                                                   : find(std::type_identity<tagAns_Fun1025>{});
    return found ? std::optional(entry) : std::nullopt;
}

std::string ReorderLogText(const KCDINFO& chase, int price, int quantity)
{
    const auto [kind, side] = std::visit(
        []<class Row>(const Row& row) -> std::pair<std::string_view, char> {
            // Options carry their direction directly, while securities have it split out of two
            // credit fields. A row of another type gives side 0, which ends in an empty text
            // below.
            if constexpr (std::is_same_v<Row, tagAns_Fun1340>)
                return {"期权", row.cDirection};
            else if constexpr (std::is_same_v<Row, tagAns_Fun1025>)
                return {"证券", SplitCreditDirection(row.cBsType, row.cBsSubType).side};
            else
                return {};
        },
        chase.szOrderRow);
    // Only a buy or a sell has wording here; for other sides the text is empty.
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
    // Set before the service is handed out, so that its first re-order already has a text.
    service->SetChaseOrderText(ReorderLogText);
    return service;
}

CKCDMgr& DeskChase::Service()
{
    // The callback keeps a reference to the position book, so the book must outlive the service.
    // DeskManagers sees to this by declaring the positions before the chase: members are destroyed
    // in reverse order.
    if (!m_service)
        m_service = MakeChaseService(m_accounts, [&positions = m_positions](const KCDINFO& entry, ChaseResult result) {
            OnChaseResult(positions, entry, result);
        });
    return *m_service;
}

void DeskChase::End()
{
    // Unloaded first and then destroyed. Without a service this does nothing, so it can be called
    // twice; a later Service() makes a new one.
    if (m_service) {
        m_service->UnLoad();
        m_service.reset();
    }
}

// The legs of the position

OptionLegList::OptionLegList(const DeskServices& desk) : m_desk(desk)
{
    // The legs stay in the order in which the position gives them.
    EnableSort(false);
    SetListItemOrder(true, 24);
    SetHeadDef<OPENPOSPARAM>(StatusColumns(m_desk.quotes));
}

int OptionLegList::OnCreate()
{
    if (CVQList_PositionLegs::OnCreate() < 0)
        return -1;
    // Registered only after the base has succeeded, because the book needs the handle of a window
    // that exists.
    m_desk.positions.RegObserver(GetSafeHwnd());
    // Runs every two seconds.
    SetTimer(kTimer, 2000);
    return 0;
}

void OptionLegList::SetFilter(int filter)
{
    m_filter = filter;
    Reload();
}

void OptionLegList::Reload()
{
    // `current` holds the head and the rows together, so the state used by the filter belongs to
    // the same reading as the legs. The rows can be changed and moved from below.
    auto current = CurrentLegs(m_desk.positions);
    if (!current) {
        ClearListData();
        return;
    }
    const int state = current->head.state;
    // Filter 1 keeps the unfinished legs, and what counts as unfinished changes with the head's
    // state.
    if (m_filter == 1)
        std::erase_if(current->rows, [&](const OPENPOSPARAM& leg) { return !IsUnfinishedLeg(leg, state); });
    // Read back, the legs hold only what the file kept until the accounts have told the day.
    if (current->head.ordersUnread)
        for (OPENPOSPARAM& leg : current->rows)
            leg.statusText = kStateUnknown;
    SetListData(std::move(current->rows));
}

void OptionLegList::FollowHead()
{
    if (const auto head = m_desk.positions.GetCurTLHead()) {
        // The totals count as known only once the day's orders have been read and the opening
        // amounts are there.
        ShowTotals(head->floatProfit, head->fees, !head->ordersUnread && !head->amountsUnknown);
        // A re-order makes sense only on the way into or out of a position: one fully opened or
        // closed has nothing left to order, and without its accounts nothing can be sent.
        EnableReorder(head->accountsFound && head->state != TL_STATE_OPENED && head->state != TL_STATE_CLOSED);
    }
}

void OptionLegList::TellParent() const
{
    // Sent, not posted: the tab has renewed its caption by the time this returns.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_ORDERLIST_CHANGED);
}

void OptionLegList::OnTimer(UINT id)
{
    if (id == kTimer) {
        // Only the totals and the caption are renewed here; the rows themselves wait for an event
        // of the book.
        FollowHead();
        TellParent();
    }
    CVQList_PositionLegs::OnTimer(id);
}

void OptionLegList::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    OptionPositionBook& positions = m_desk.positions;
    // A change of the legs leaves the parent's caption to the timer, whereas a change of the
    // current position tells the parent at once, since the name shown there is then another one.
    if (wParam == TL_EVENT_TL_CHANGED && lParam == TL_CHANGE_LEGS) {
        Reload();
        FollowHead();
        Invalidate();
    } else if (wParam == TL_EVENT_TL_CHANGED && lParam == TL_CHANGE_CURRENT) {
        Reload();
        FollowHead();
        // The caption still names the previous position until the parent is told.
        TellParent();
    } else if (wParam == TL_EVENT_TL_DELETED && positions.GetTLHeadList().empty()) {
        ClearListData();
    }
}

void OptionLegList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const OPENPOSPARAM* leg = GetRecordData<OPENPOSPARAM>(record);
    if (!leg)
        return;
    if (head.title == "  ") {
        const auto position = m_desk.positions.GetCurTL();
        // CanCloseLeg gives more than yes or no: 1 shows the icon here, while Reorder refuses on
        // anything but 0.
        if (position && position->CanCloseLeg(leg->code.view()) == 1)
            cell.icon = &UnansweredOrderIcon();
    } else if (head.title == "状态") {
        // The colour follows the side that the strategy gives the leg, not the side of its latest
        // order.
        cell.textColor = leg->strategySide == SIDE_BUY ? kRed : leg->strategySide == SIDE_SELL ? kBlue : 0;
    } else if (head.title == "浮动盈亏") {
        // Profits within 0.0005 of zero stay black, so rounding remainders such as 0.0003 do not
        // colour the cell.
        cell.textColor = leg->profit > 0.0005 ? kRed : leg->profit < -0.0005 ? kBlue : 0;
    } else if (head.title == "最新价") {
        if (const auto quote = m_desk.quotes.Quote(leg->code.view(), leg->market.view())) {
            // Compared with the previous close: red and an up mark above it, green and a down mark
            // below, neither when equal.
            const double last = (*quote)[Field::Last], reference = (*quote)[Field::PreviousClose];
            cell.textColor = last > reference ? kRed : last < reference ? kGreen : 0;
            cell.mark = last > reference ? ListMark::Up : last < reference ? ListMark::Down : ListMark::Blank;
            cell.markColor = cell.textColor;
        }
    } else {
        // Other columns leave here and so keep the list's own colours, on the cursor's row too.
        return;
    }
    // Must come last: on the cursor's row white replaces the colours chosen above.
    if (cell.isCursor) {
        cell.textColor = kWhite;
        cell.markColor = kWhite;
    }
}

void OptionLegList::Reorder()
{
    // Orders still working must be withdrawn first, as they could fill beside their own re-orders.
    const auto position =
        PositionWithoutWorkingOrders(this, m_desk.positions, "有可撤单时无法进行补单，请先撤单！", "无法补单", MB_OK);
    if (!position)
        return;
    const OPSTRATEGYTLHEAD head = position->Head();
    // The button follows the head only at events and on the two-second timer, so the state is
    // tested again at the click.
    if (head.state == TL_STATE_OPENED || head.state == TL_STATE_CLOSED)
        return;
    // A single leg with an outstanding answer stops the whole re-order, because its missing
    // quantity is not certain yet.
    for (const OPENPOSPARAM& leg : position->GetLegList())
        if (position->CanCloseLeg(leg.code.view()) != 0) {
            VQMessageBox(this, "部分委托信息未返回，请稍后再试！", "警告", MB_OK | MB_ICONWARNING);
            return;
        }
    // The flag tells whether the opening or the closing is being completed. Only a re-order that
    // went through turns to the orders page, and only if the list sits inside the tab host.
    if (RunReorder(this, m_desk, head.state == TL_STATE_OPENING))
        if (auto* host = FindAncestor<OptionPositionTabs>())
            host->ShowOrderDetail();
}

CWnd& OptionStatusTab::CreateLegs()
{
    m_list.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    return m_list;
}

void OptionStatusTab::FilterLegs(LegFilter filter)
{
    // SetFilter reloads the list at once, so the choice shows without waiting for an event.
    m_list.SetFilter(filter == LegFilter::Unfinished ? 1 : 0);
}

LRESULT OptionStatusTab::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ORDERLIST_CHANGED)
        return CVQWnd_StatusTab::OnMessage(message, wParam, lParam);
    if (const auto head = m_desk.positions.GetCurTLHead()) {
        const auto [all, unfinished] = LegCounts(*head);
        // Line breaks at the end of a name are cut off, so that the progress follows it on the
        // same line.
        std::string name = head->name.str();
        while (!name.empty() && (name.back() == '\r' || name.back() == '\n'))
            name.pop_back();
        ShowCounts(Format("%s：%s", name, FormatTLProgress(*head)), all, unfinished);
    } else {
        // Without a current position the caption is blanked, or the last one's counts would
        // remain.
        ShowCounts(" ", 0, 0);
    }
    return 1;
}

// The orders of the position

OptionPositionOrderList::OptionPositionOrderList(const DeskServices& desk)
    : CVQList_PositionOrders({.filterStands = true}), m_desk(desk)
{
    SetHeadDef<TLCANCELINFO>(CancellableColumns(m_desk.quotes));
}

int OptionPositionOrderList::OnCreate()
{
    if (CVQList_PositionOrders::OnCreate() < 0)
        return -1;
    m_desk.positions.RegObserver(GetSafeHwnd());
    return 0;
}

void OptionPositionOrderList::Reload(bool keepTicks)
{
    // The position hands its orders over again at each of its passes: a tick stays with its order.
    const auto position = m_desk.positions.GetCurTL();
    // Without a position an empty list is shown, which removes the previous position's orders.
    ShowOrders(position ? position->GetOrderList() : std::vector<TLCANCELINFO>{}, keepTicks);
}

OrderFilter OptionPositionOrderList::FilterOfRecord(int record) const
{
    const TLCANCELINFO* order = GetRecordData<TLCANCELINFO>(record);
    // A record that is no longer there counts as Other, so it is never taken for a buy or a sell.
    return order ? FilterOf(*order) : OrderFilter::Other;
}

std::string OptionPositionOrderList::ContractOfRecord(int record) const
{
    const TLCANCELINFO* order = GetRecordData<TLCANCELINFO>(record);
    return order ? order->contractNo.str() : std::string();
}

void OptionPositionOrderList::EnableButtons()
{
    const auto head = m_desk.positions.GetCurTLHead();
    // Cancels go out through the position's accounts, so the buttons stay off until these are
    // found.
    EnableCancels(head && head->accountsFound);
}

void OptionPositionOrderList::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    OptionPositionBook& positions = m_desk.positions;
    if (wParam == TL_EVENT_TL_CHANGED && lParam == TL_CHANGE_LISTS) {
        // The position is the same and only its lists are new, so ticks are kept; on a change of
        // position they are dropped, since they belonged to other orders.
        Reload(true);
    } else if (wParam == TL_EVENT_TL_CHANGED && lParam == TL_CHANGE_CURRENT) {
        Reload(false);
        EnableButtons();
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_ORDERLIST_CHANGED);
    } else if (wParam == TL_EVENT_HEADS_REFRESHED) {
        EnableButtons();
    } else if (wParam == TL_EVENT_TL_DELETED && positions.GetTLHeadList().empty()) {
        ClearListData();
    }
}

// Works in two passes: the first checks each ticked order and groups the entries by account type,
// the second sends them. A refusal therefore returns before anything has been sent.
void OptionPositionOrderList::CancelTicked(bool chase)
{
    const auto position = m_desk.positions.GetCurTL();
    if (!position)
        return;
    // Through the position's own accounts as they are logged in now: an order carries the link that its account had
    // at the position's last pass, and one logged out and in again since has another.
    const OPSTRATEGYTLHEAD head = position->Head();
    const LegAccounts accounts = RenewedAccounts(m_desk, head.stockAccount, head.optionAccount);
    const int mode = GetPriceModeText(ChaseMode(), PRICE_TABLE_PLAIN).nCode;
    std::map<int, std::vector<KCDINFO>> byType;
    // Taken by value, because the link is replaced in this copy before the lookup.
    for (TLCANCELINFO order : Rows<TLCANCELINFO>(GetCheckedRecords())) {
        const ACCTINFO* account = order.accountType == ACCT_TYPE_OPTION ? accounts.option : accounts.stock;
        // One ticked order of an account that cannot send holds every one back, named.
        if (const auto refusal = account ? LinkRefusal(*account) : std::optional<std::string>("账号未登录")) {
            VQMessageBox(this, Format("%s，%s未发送！", *refusal, chase ? "追单" : "撤单"), "提示", MB_ICONINFORMATION);
            return;
        }
        // ChaseEntryOf finds the account's queries by this link, so it has to be renewed first. An
        // order whose row is not found there is left out.
        order.linkId = account->nLinkId;
        if (const auto entry = ChaseEntryOf(m_desk.accounts, order, mode))
            byType[+order.accountType].push_back(*entry);
    }
    for (const auto& [type, entries] : byType) {
        // A plain cancel ends here, and so does a chase that the service did not accept; only an
        // accepted chase goes on to mark its legs.
        if (!m_desk.chase.Service().KCDOprate(entries, chase ? KCD_MODE_CHASE : KCD_MODE_CANCEL) || !chase)
            continue;
        // The legs wait for the re-orders of what the chases began.
        for (const CDZDINFO& began : m_desk.chase.Service().GetCDZDInfo(type))
            position->MarkLegSent(began.szCode.view(), began.nQty);
    }
    Invalidate();
}

OptionDayOrderList::OptionDayOrderList(const DeskServices& desk) : m_desk(desk)
{
    // The orders stay as the position lists them.
    EnableSort(false);
    SetHeadDef<TLORDERINFO>(TodayColumns(m_desk.quotes));
    SetListItemOrder(true);
}

int OptionDayOrderList::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_desk.positions.RegObserver(GetSafeHwnd());
    return 0;
}

void OptionDayOrderList::Reload()
{
    const auto position = m_desk.positions.GetCurTL();
    // The rows are read from the position at each reload; with no current position the list is
    // emptied.
    if (position)
        SetListData(position->GetOrder1024List());
    else
        ClearListData();
}

void OptionDayOrderList::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    OptionPositionBook& positions = m_desk.positions;
    // While a position remains, each change event reloads the list. With none left only a head
    // change does, and Reload then clears the list itself if there is no current position.
    if (wParam == TL_EVENT_TL_CHANGED && (lParam == TL_CHANGE_HEAD || !positions.GetTLHeadList().empty()))
        Reload();
    else if (wParam == TL_EVENT_TL_CHANGED || (wParam == TL_EVENT_TL_DELETED && positions.GetTLHeadList().empty()))
        ClearListData();
}

void OptionDayOrderList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int record, ListCell& cell)
{
    const TLORDERINFO* order = GetRecordData<TLORDERINFO>(record);
    if (!order)
        return;
    switch (order->side) {
    case SIDE_BUY: cell.textColor = kRed; break;
    // Blue gives way to yellow on the cursor's row; the other sides keep their colour there.
    case SIDE_SELL: cell.textColor = cell.isCursor ? kYellow : kBlue; break;
    case SIDE_ETF_CREATE: cell.textColor = 0x808000; break;
    case SIDE_ETF_REDEEM: cell.textColor = 0x404000; break;
    default: cell.textColor = 0; break;
    }
}

OptionOrdersTab::Lists OptionOrdersTab::CreateLists()
{
    m_cancellable.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    // Made without WS_VISIBLE, as the cancellable orders are the list shown first.
    m_all.Create(this, {}, WS_CHILD, 1);
    return {m_cancellable, m_all};
}

void OptionOrdersTab::OnListShown(bool cancellable)
{
    // Each list is read afresh as it comes into view, so what it held while hidden does not
    // matter.
    if (cancellable)
        m_cancellable.Reload();
    else
        m_all.Reload();
}

void OptionOrdersTab::ShowCancellable()
{
    ShowLists(true);
    // The hidden list of the day's orders is emptied; OnListShown fills it again when it is next
    // shown.
    m_all.ClearListData();
}

LRESULT OptionOrdersTab::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ORDERLIST_CHANGED)
        return CVQWnd_OrdersTab::OnMessage(message, wParam, lParam);
    const auto head = m_desk.positions.GetCurTLHead();
    // A space replaces the name when there is no current position, so that the old one does not
    // stay.
    ShowName(head ? head->name.str() : " ");
    return 1;
}

// The host

void OptionPositionTabs::CreateCtrl()
{
    m_status.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    m_detail.Create(this, {}, WS_CHILD | WS_VISIBLE, 1);
    m_tabBar.AddTabItem({.text = " 策略持仓状态 ", .id = TAB_STATUS});
    m_tabBar.AddTabItem({.text = " 策略交易明细 ", .id = TAB_DETAIL});
    m_tabBar.SetCurSel(0);
    // Both pages are created visible, and this call hides the second.
    ShowPage(TAB_STATUS);
    // Registered last, since an event may turn to the detail page, which must exist by then.
    m_desk.positions.RegObserver(GetSafeHwnd());
}

void OptionPositionTabs::ResetCtrlPos(const CRect& area)
{
    // The top 21 pixels are left to the tab bar. For an area 400 wide and 200 high this page
    // starts at x 1 with a width of 401 and the other at 0 with 402, so both end at 402, and both
    // are 180 high.
    m_status.MoveWindow(CRect::At({1, 21}, {area.Width() + 1, area.Height() - 20}));
    m_detail.MoveWindow(CRect::At({0, 21}, {area.Width() + 2, area.Height() - 20}));
}

void OptionPositionTabs::ShowPage(int page)
{
    m_status.ShowWindow(page == TAB_STATUS);
    m_detail.ShowWindow(page == TAB_DETAIL);
}

void OptionPositionTabs::ShowOrderDetail()
{
    // The bar takes a position, not an id: 1 is the detail tab because CreateCtrl adds it second.
    // The page is switched by its id on the next line.
    m_tabBar.SetCurSel(1);
    ShowPage(TAB_DETAIL);
    m_detail.ShowCancellable();
    Invalidate();
}

void OptionPositionTabs::OnTradeNotify(WPARAM wParam, LPARAM)
{
    // Opening a position or starting to close it brings orders to watch, so the host turns to
    // their page by itself.
    if (wParam == TL_EVENT_TL_OPENED || wParam == TL_EVENT_TL_CLOSING)
        ShowOrderDetail();
}

}  // namespace tt::trading::optionarbitrage

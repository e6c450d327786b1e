/*
 * Shows the orders of the current position in two lists, those that can still be cancelled and
 * those of the day, and cancels or chases the ticked ones. The pane refills both lists from the
 * position book when the book reports a change, and empties them once no position is left. The
 * buttons of the cancellable list come back to the pane through onCancel and onChase, and the pane
 * hands the ticked rows to the chase manager. UseChaseAccounts must have run first, or neither
 * action does anything. Quantities that a chase orders again are reported back to the book.
 */
#include "frameworkapi/quoteengine/PriceText.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/PriceModes.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"
#include "trading/tickets/common/api/QueryList.h"

namespace tt::strategy::desk {
namespace {

constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF, kTeal = 0x808000, kDarkTeal = 0x404000;

// A price of zero or less, such as the average price of an order with no fill, shows as a single
// space rather than as 0.000.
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
    // One set of options serves both price columns, whose texts are made here and so are aligned
    // by hand.
    const ListColumnOptions right{.align = ListAlign::Right};
    // Every cell takes the colour of the order's kind.
    const auto kindColor = [](const Order& order, ListCell& cell) {
        // The colour follows cBsType alone, so a financed purchase is as red as a plain one. A
        // sale on the cursor row turns from blue to yellow; the other kinds keep their colour
        // there.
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
bool OfCurrentAccount(const StrategyPositionBook& positions)
{
    // With no current position the answer is false, so the cancel buttons are off as well.
    const auto current = positions.GetCurTLHead();
    return current && current->ofCurrentAccount != 0;
}

}  // namespace

OrderFilter FilterOf(const tagAns_Fun1025& order)
{
    // The record's two type fields are first split into a plain side and a credit kind. A purchase
    // counts as Buy whatever its credit kind, while a sale is looked at further.
    const auto [side, credit] = orderpricing::SplitCreditDirection(order.cBsType, order.cBsSubType);
    if (side == SIDE_BUY)
        return OrderFilter::Buy;
    // A sale that repays financing is neither: no filter ticks it.
    if (side == SIDE_SELL && credit != CREDIT_SELL_TO_REPAY)
        return OrderFilter::Sell;
    return OrderFilter::Other;
}

// --- The cancellable orders ---

StrategyPositionOrderList::StrategyPositionOrderList(const DeskServices& desk) : m_desk(desk)
{
    SetHeadDef(CancellableColumns());
    EnableSort(false);
}

int StrategyPositionOrderList::OnCreate()
{
    // The base must have made the window before its handle is registered with the book. A negative
    // result stops the creation and leaves nothing registered.
    if (CVQList_PositionOrders::OnCreate() < 0)
        return -1;
    m_desk.positions.RegObserver(GetSafeHwnd());
    return 0;
}

void StrategyPositionOrderList::SetOrders(std::vector<tagAns_Fun1025> orders, bool keepTicks)
{
    // The position refreshes its orders every half second: the user's ticks stay on the orders that are still there.
    ShowOrders(std::move(orders), keepTicks);
    FollowAccount();
}

std::vector<tagAns_Fun1025> StrategyPositionOrderList::TickedOrders() const
{
    // The rows are returned as copies, so a refresh of the list while a request is being built
    // does not change them.
    return Rows<tagAns_Fun1025>(GetCheckedRecords());
}

OrderFilter StrategyPositionOrderList::FilterOfRecord(int record) const
{
    // A record number without data falls under Other, so the buy and sell filters pass it over.
    const auto* order = GetRecordData<tagAns_Fun1025>(record);
    return order ? FilterOf(*order) : OrderFilter::Other;
}

std::string StrategyPositionOrderList::ContractOfRecord(int record) const
{
    const auto* order = GetRecordData<tagAns_Fun1025>(record);
    return order ? order->szContractNo.str() : std::string();
}

void StrategyPositionOrderList::CancelTicked(bool chase)
{
    // The callbacks are called without a check: the pane sets both in CreateLists before the
    // list's window exists.
    chase ? onChase() : onCancel();
}

void StrategyPositionOrderList::FollowAccount()
{
    EnableCancels(OfCurrentAccount(m_desk.positions));
}

void StrategyPositionOrderList::OnTradeNotify(WPARAM event, LPARAM)
{
    // The totals event is also the moment to look at the account again, since the position's
    // ofCurrentAccount mark may have changed without a change in its orders.
    if (event == STRATEGY_EVENT_TL_TOTALS)
        FollowAccount();
}

// --- The pane ---

StrategyOrdersTab::Lists StrategyOrdersTab::CreateLists()
{
    m_orders.SetHeadDef(TodayColumns());
    m_orders.EnableSort(false);
    m_orders.SetListItemOrder(true);
    // Both callbacks capture the pane, so the list must not call them after the pane is gone. They
    // are set before Create, so the window never exists without them.
    m_cancellable.onCancel = [this] { CancelTicked(); };
    m_cancellable.onChase = [this] { CancelAndChase(); };
    for (CVQSelectList* list : std::initializer_list<CVQSelectList*>{&m_cancellable, &m_orders})
        list->Create({}, this);
    m_desk.positions.RegObserver(GetSafeHwnd());
    return {m_cancellable, m_orders};
}

// Starts afresh on the current position, dropping the ticks, which belonged to whatever was shown
// before.
void StrategyOrdersTab::Reset()
{
    ShowLists(true);
    Refill(false);
}

void StrategyOrdersTab::Refill(bool keepTicks)
{
    StrategyPositionBook& positions = m_desk.positions;
    // The lists are filled only while there is a current position. Without one both get empty
    // vectors and the name a single space, so no rows of a deleted position stay behind to be
    // ticked.
    const auto current = positions.GetCurTLHead();
    ShowName(current ? current->strategyName.str() : std::string(" "));
    m_cancellable.SetOrders(current ? positions.GetCurTLOrders() : std::vector<tagAns_Fun1025>{}, keepTicks);
    m_orders.SetListData(current ? positions.GetCurTLOrders1024() : std::vector<tagAns_Fun1024>{});
}

void StrategyOrdersTab::OnTradeNotify(WPARAM event, LPARAM change)
{
    // A switch to another position drops the ticks, as they were put on other orders. Any other
    // change of the same position keeps them.
    if (event == STRATEGY_EVENT_CUR_TL_CHANGED)
        Refill(change != CUR_TL_SWITCHED);
    else if (event == STRATEGY_EVENT_TL_DELETED && m_desk.positions.GetTLHeadList().empty())
        Refill(false);
}

bool StrategyOrdersTab::CancelTicked()
{
    // Returns false with nothing sent when no account is current or UseChaseAccounts has not yet
    // made the chase manager.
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

// The callback holds a reference to the position book, so the book must outlive the chase manager.
// A second call replaces the manager together with any chases it keeps.
void StrategyOrdersTab::UseChaseAccounts(trading::CUserInfoMgr& accounts)
{
    // The position learns how much more or less a chase ordered, or that it gave up.
    m_chase = std::make_unique<trading::CKCDMgr>(
        accounts, [&positions = m_desk.positions](const trading::KCDINFO& entry, trading::ChaseResult result) {
            // Reads the order row back out of the entry. std::get throws if the entry holds a row
            // of another type, so entries given to this manager must carry a tagAns_Fun1025, as
            // CancelAndChase does.
            const auto& order = std::get<tagAns_Fun1025>(entry.szOrderRow);
            positions.MarkLegOrder(order.szOrderGroup.view(), order.szCode.view(), order.nOrderQty,
                                   result == trading::ChaseResult::GivenUp);
        });
}

// Sends the ticked orders as chases, then tells the position book what they will order again. The
// book has to know this, or the quantity would look unordered between the cancel and the new
// order. False means no account, no chase manager, a refused request or no chase running
// afterwards.
bool StrategyOrdersTab::CancelAndChase()
{
    const auto account = m_desk.accounts.GetCurAcctInfo();
    if (!account || !m_chase)
        return false;
    // The list gives its price mode as an index into the plain table; the chase entries need the
    // code found there.
    const int mode = orderpricing::GetPriceModeText(m_cancellable.ChaseMode(), orderpricing::PRICE_TABLE_PLAIN).nCode;
    // The ticked rows are copied once and used twice, for the entries and for finding each chase's
    // order afterwards. Reading the list again after the request could give other rows.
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
        // Chases are matched to the ticked rows by contract number. The manager may also list
        // chases begun earlier; these find no row here and are not marked a second time. The
        // quantity marked is the chase's own nQty, not the order's whole nOrderQty.
        const auto order = std::ranges::find_if(
            ticked, [&](const tagAns_Fun1025& row) { return row.szContractNo.view() == chase.szContractNo.view(); });
        if (order != ticked.end())
            m_desk.positions.MarkLegOrder(order->szOrderGroup.view(), order->szCode.view(), chase.nQty, false);
    }
    return !chases.empty();
}

}  // namespace tt::strategy::desk

/*
 * Lets the user trade a basket for a group of accounts: an entry window takes the choices, one
 * list shows the members, and a tabbed pane shows the shares by account and by order. Stored
 * baskets are read into entries; choosing one picks the strategies for its kind, and `Recalculate`
 * runs the chosen strategy and hands its orders to the order list. A recount of that list flows
 * back through `onRecount` into the member list, the account rows and the status line. A
 * one-second timer repeats the calculation while the entry is visible. `BuildBatch` finally turns
 * choices and orders into the task to be executed.
 */
#include "trading/accounts/groupaccounts/BasketPanel.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/accounts/groupaccounts/ListSetup.h"
#include "trading/accounts/groupaccounts/QueryLists.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/RecordSecurity.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::groupaccounts {
namespace {

// `OnBasketCommand` accepts 1000 ids from each basket base, so 2824 to 3823 are system baskets and
// 3824 to 4823 the user's. A new command id has to stay outside both ranges.
enum BasketCommand : UINT {
    IDC_USE_HOLDINGS = 2744,
    IDC_NO_BUY = 2745,
    IDC_NO_SELL = 2746,
    IDC_ORDER = 2532,
    ID_NEW_BASKET = 2734,
    ID_MODIFY_BASKET = 2735,
    ID_SYSTEM_BASKET = 2824,  ///< + the index among the system baskets
    ID_OWN_BASKET = 3824,     ///< + the index among the user's baskets
};
enum AllocTab : int { TAB_ACCOUNTS = 4000, TAB_ORDERS = 4001 };
using OrderColumn = CVQList_AllocOrder::Column;

constexpr UINT kRecalcTimer = 1106;
constexpr int kRecalcMilliseconds = 1000;
constexpr int kLabelRight = 55, kFieldLeft = 59, kRowStep = 31, kPaneBar = 28;
// A COLORREF holds blue, green and red from the high byte down, so 0x0000FF is pure red, while
// 0xFB4A43 below is mostly blue.
constexpr COLORREF kBasketBoxText = 0x0000FF, kBasketBoxFrame = 0xA48080, kGreyText = 0x808080;
constexpr COLORREF kWeightLabel = 0xFB4A43;
constexpr int kWeightLabelWidth = 70;
const CFont kBasketBoxFont{16, FontStyle::Bold, "微软雅黑"};

/// The text by which a member's totals are found: its market text followed by its code.
std::string MemberKey(std::string_view market, std::string_view code)
{
    // The market is put in upper case so that an order and a basket member match even if they
    // spell it differently: "sz" and "000001" give "SZ000001". The code keeps its case. Both the
    // totals and the lookup must build their keys here.
    std::string key(market);
    // The cast to unsigned char is needed because `toupper` is undefined for a negative char.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key + std::string(code);
}

// A side that is neither a purchase nor a sale gives 0, which the list code here also uses where
// no special colour is wanted.
COLORREF SideColor(char side)
{
    return IsBuySide(side) ? TradeColor::Red : IsSellSide(side) ? TradeColor::Blue : 0;
}

/// What an account's row orders: of a futures account buys or sales, whose open or close a basket order leaves to
/// the orders.
std::string AccountSideText(const AllocAccountRow& row)
{
    if (row.pAccount && row.pAccount->GetAccountType() == ACCOUNT_FUTURES)
        return row.chSide == SIDE_BUY ? "买入" : "卖出";
    // A temporary order with just the side and the account is enough to get the same wording that
    // the order list shows through `OrderKindText`.
    COrderItem order;
    order.chSide = row.chSide;
    order.pAccount = row.pAccount;
    return OrderKindText(order);
}

// Sets the colour and leaves the text alone, so the amount column can use it directly and keep its
// formatted number.
void ShowAccountSide(const AllocAccountRow& row, ListCell& cell)
{
    cell.textColor = SideColor(row.chSide);
}

void ShowAccountSideText(const AllocAccountRow& row, ListCell& cell)
{
    cell.text = AccountSideText(row);
    ShowAccountSide(row, cell);
}

/// A price with the member's decimals; none while it is 0.
void ShowMemberPrice(ListCell& cell, const ComponentEntry& row, double price)
{
    cell.text = price != 0 ? Format("%0.*f", row.decimals, price) : std::string();
}

void ShowOrderedPrice(const ComponentEntry& row, ListCell& cell)
{
    ShowMemberPrice(cell, row, row.orderedPrice);
}

void ShowMemberLast(const ComponentEntry& row, ListCell& cell)
{
    ShowMemberPrice(cell, row, row.lastPrice);
}

/// What the ticked orders buy of a member stands out.
void ShowOrderedVolume(const ComponentEntry& row, ListCell& cell)
{
    cell.textColor = SideColor(row.orderedVolume != 0 ? SIDE_BUY : 0);
}

void ShowWeight(const ComponentEntry& row, ListCell& cell)
{
    // The weight is a fraction of 1, so 0.0525 is shown as "5.25%". A weight of 0 leaves the cell
    // empty.
    cell.text = row.weight != 0 ? Format("%0.02f%%", row.weight * 100) : std::string();
}

/// The change, or the limit or halt that the member stands at.
void ShowChange(const ComponentEntry& row, ListCell& cell)
{
    // The colour follows the sign of the change and stays when a state text replaces the number
    // below, so a member at its limit keeps its red or green.
    cell.textColor = row.change > 0 ? TradeColor::Red : row.change < 0 ? TradeColor::Green : 0;
    if (row.quoteState == MEMBER_LIMIT_UP)
        cell.text = "涨停";
    else if (row.quoteState == MEMBER_LIMIT_DOWN)
        cell.text = "跌停";
    else if (row.quoteState == MEMBER_HALTED) {
        // A halted member turns blue only when its change is 0; otherwise it keeps the colour of
        // the change.
        cell.text = "停牌";
        if (row.change == 0)
            cell.textColor = TradeColor::Blue;
    } else if (row.change == 0)
        cell.text.clear();
}

// The table is built once and shared. The three fund columns and the order amount are divided by
// 10000 here, while the rows themselves stay in yuan: 1,250,000 shows as 125.00.
const std::vector<ListColumn<AllocAccountRow>>& AccountColumns()
{
    static const std::vector<ListColumn<AllocAccountRow>> columns = {
        {"资金账户", 72, [](const AllocAccountRow& row) { return row.chAccountID.view(); }},
        {"操作", 56, [](const AllocAccountRow&) { return ""; }, {}, ShowAccountSideText},
        // In 万元, as the pane's unit says.
        {"委托金额",
         72,
         [](const AllocAccountRow& row) { return row.dOrderAmount / 10000; },
         {.decimals = 2},
         ShowAccountSide},
        {"可用资金", 88, [](const AllocAccountRow& row) { return row.dAvailFund / 10000; }, {.decimals = 2}},
        {"持仓市值", 88, [](const AllocAccountRow& row) { return row.dMarketValue / 10000; }, {.decimals = 2}},
        {"总资产", 88, [](const AllocAccountRow& row) { return row.dTotalAssets / 10000; }, {.decimals = 2}},
        {"备注", 56, [](const AllocAccountRow& row) { return row.chRemark.view(); }},
        {"账户名称", 104, [](const AllocAccountRow& row) { return row.szAcctName.view(); }},
        {"经纪商", 120, [](const AllocAccountRow& row) { return row.brokerName.view(); }},
    };
    return columns;
}

// The three columns with an id are those that `OnGetRecordItemInfo` colours or formats by row;
// without the id its switch would pass them by.
const std::vector<ListColumn<CGroupOrder>>& BasketOrderColumns()
{
    static const std::vector<ListColumn<CGroupOrder>> columns = {
        {"资金账户", 72, [](const CGroupOrder& row) { return row.chAccountID.view(); }},
        {"代码", 72, [](const CGroupOrder& row) { return row.chCode.view(); }},
        {"名称", 72, [](const CGroupOrder& row) { return row.chObjectName.view(); }},
        {"操作", 64, [](const CGroupOrder& row) { return OrderKindText(row); }, {.id = OrderColumn::COLUMN_KIND}},
        {"目标数量", 72, &CGroupOrder::iTargetVolume},
        {"委托数量", 72, &CGroupOrder::orderVolume, {.id = OrderColumn::COLUMN_VOLUME}},
        {"委托价格", 64, &CGroupOrder::dOrderPrice, {.id = OrderColumn::COLUMN_PRICE, .decimals = 4}},
        {"持仓数量", 88, &CGroupOrder::heldVolume},
        {"可用数量", 88, &CGroupOrder::availableVolume},
        {"备注", 72, [](const CGroupOrder& row) { return row.chRemark.view(); }},
    };
    return columns;
}

// Built anew for each call because the third column depends on the kind: the weight for a weight
// basket, the quantity per unit for the others. The remaining columns are the same.
std::vector<ListColumn<ComponentEntry>> MemberColumns(bool weighted)
{
    std::vector<ListColumn<ComponentEntry>> columns = {
        {"代码", 56, [](const ComponentEntry& row) { return row.code.view(); }},
        {"名称", 72, [](const ComponentEntry& row) { return row.name.view(); }},
    };
    if (weighted)
        columns.push_back({"样本权重", 72, &ComponentEntry::weight, {}, ShowWeight});
    else
        columns.push_back({"样本数量", 72, &ComponentEntry::quantity});
    columns.insert(columns.end(),
                   {
                       {"委托数量", 72, &ComponentEntry::orderedVolume, {}, ShowOrderedVolume},
                       {"委托价格", 72, &ComponentEntry::orderedPrice, {.decimals = 4}, ShowOrderedPrice},
                       {"现价", 72, &ComponentEntry::lastPrice, {.decimals = 3}, ShowMemberLast},
                       {"涨幅", 72, &ComponentEntry::change, {.decimals = 2}, ShowChange},
                   });
    return columns;
}

// Copies what the store knows of each member. The quote state, prices and lot size keep their
// defaults until a strategy has priced the members.
std::vector<ComponentEntry> MembersOf(const baskets::CVQBasketStore& store, const baskets::VQCOMBHEAD& head)
{
    std::vector<ComponentEntry> members;
    for (const baskets::VQCOMBDETAIL& row : store.GetVQCombDetailInfo(head)) {
        // The cash part of a basket is no security to trade.
        if (row.code.view() == baskets::kCashCode)
            continue;
        ComponentEntry& member = members.emplace_back();
        CopySecurity(member, row);
        member.quantity = row.quantity;
        member.weight = row.weightRatio;
    }
    return members;
}

}  // namespace

// System baskets come first and the user's after them. `OnBasketCommand` counts on this order when
// it turns a menu id into an index and when it looks for a new basket at the end. Without a store
// the list is empty.
std::vector<BasketEntry> StoredBaskets()
{
    std::vector<BasketEntry> choices;
    baskets::CVQBasketStore* store = baskets::GetBasketStore();
    if (!store)
        return choices;
    for (const int type : {baskets::COMB_TYPE_SYSTEM, baskets::COMB_TYPE_USER})
        for (const baskets::VQCOMBHEAD& head : store->GetVQCombHeadInfoByType(type)) {
            // A basket that the store cannot classify has no kind to calculate by, so it is not
            // offered.
            const int classify = baskets::CVQBasketStore::GetCombClassify(head);
            if (classify == baskets::COMB_CLASSIFY_NONE)
                continue;
            // The quantity-and-price kind is tested first and wins over the classification; after
            // that a weight classification decides, and what remains counts as a quantity basket.
            // The head is kept because the store needs it to modify the basket.
            choices.push_back({.name = head.name.str(),
                               .kind = head.kind == baskets::COMB_KIND_QUANTITY_PRICE ? BASKET_QUANTITY_PRICE
                                       : classify == baskets::COMB_CLASSIFY_WEIGHT    ? BASKET_WEIGHT
                                                                                      : BASKET_QUANTITY,
                               .system = type == baskets::COMB_TYPE_SYSTEM,
                               .members = MembersOf(*store, head),
                               .head = head});
        }
    return choices;
}

CVQList_Combination::CVQList_Combination()
{
    SetUpList(*this, MemberColumns(false), {.sort = true});
}

// Adds up the ticked orders by account and by member; `ticked[i]` belongs to `orders[i]`. Two
// accounts ordering one member, 100 at 10.00 and 200 at 10.50, give an amount of 1000 + 2100 =
// 3100, two orders and a member volume of 300. With the second unticked, its account still gets a
// row, with amount 0 and no tick.
BasketAllocationTotals TotalBasketAllocation(std::span<const CGroupOrder> orders, const std::vector<bool>& ticked)
{
    BasketAllocationTotals totals;
    // Finds the account's row or appends one, so rows stand in the order in which accounts first
    // appear. The reference holds only until the next row is appended, as the vector may move; the
    // loop fetches it anew for each order.
    const auto rowOf = [&totals](const CGroupOrder& order) -> AllocAccountRow& {
        const auto found = std::ranges::find(totals.accounts, order.pAccount, &AllocAccountRow::pAccount);
        if (found != totals.accounts.end())
            return *found;
        AllocAccountRow& row = totals.accounts.emplace_back();
        row.chSide = order.chSide;
        row.pAccount = order.pAccount;
        row.chAccountID = order.chAccountID;
        // An order without an account keeps the id written on the order and gets no funds or
        // names. All such orders share one row, since the search compares the pointers.
        if (CAccount* account = order.pAccount) {
            row.chAccountID = account->GetAccountID();
            // When there is no RMB fund row the three amounts keep the defaults of a new row.
            if (const auto funds = account->GetFundRow(CURRENCY_RMB)) {
                row.dAvailFund = funds->dAvailFund;
                row.dMarketValue = funds->dMarketValue;
                row.dTotalAssets = funds->dTotalAssets;
            }
            row.szAcctName = account->GetAccountName();
            row.brokerName = account->GetBrokerName();
        }
        return row;
    };
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const CGroupOrder& order = orders[i];
        AllocAccountRow& row = rowOf(order);
        // The row has been made by now, so an unticked account stays visible and can be ticked
        // again. A position beyond the end of `ticked` counts as unticked.
        if (i >= ticked.size() || !ticked[i])
            continue;
        const double amount = static_cast<double>(order.orderVolume) * order.dOrderPrice;
        // An order of volume 0 is not counted as an order, yet it still marks its account as
        // ticked further down.
        if (order.orderVolume != 0)
            ++totals.orderCount;
        MemberTotal& member = totals.members[MemberKey(order.chMarket, order.chCode)];
        member.volume += order.orderVolume;
        // The volume is summed but the price is overwritten, so a member shows the price of its
        // last ticked order.
        member.price = order.dOrderPrice;
        totals.amount += amount;
        row.checked = true;
        row.dOrderAmount += amount;
    }
    return totals;
}

// Replaces the members, and changes the headings only when the kind differs, so the repeated
// calculation does not rebuild them every second.
void CVQList_Combination::ShowMembers(const std::vector<ComponentEntry>& members, int kind)
{
    if (kind != m_kind) {
        m_kind = kind;
        SetHeadDef<ComponentEntry>(MemberColumns(kind == BASKET_WEIGHT));
    }
    m_members = members;
    // The new members arrive without order totals, so the stored ones are laid over them again.
    // The map is moved into the parameter and from there back into `m_totals`, which avoids a
    // copy; nothing may read `m_totals` in between.
    SetOrderTotals(std::move(m_totals));
}

std::string CVQList_Combination::StatusText() const
{
    int halted = 0, up = 0, down = 0;
    double value = 0;
    for (const ComponentEntry& member : m_members) {
        // Each comparison adds 0 or 1, so the counters need no branches.
        halted += member.quoteState == MEMBER_HALTED;
        up += member.quoteState == MEMBER_LIMIT_UP;
        down += member.quoteState == MEMBER_LIMIT_DOWN;
        // A halted member is worth what it closed at.
        const double price =
            member.quoteState == MEMBER_HALTED || member.lastPrice == 0 ? member.previousClose : member.lastPrice;
        // Sums the value of one basket unit. With 300 shares at 10.00 and 200 at 35.00 it is
        // 10000, shown as 1.00万.
        value += static_cast<double>(member.quantity) * price;
    }
    const int count = static_cast<int>(m_members.size());
    // The members of a weight basket have a quantity of 0, so their sum would say nothing and the
    // value is left out.
    if (m_kind == BASKET_WEIGHT)
        return Format("共%d只 停牌:%d 涨停:%d 跌停:%d", count, halted, up, down);
    return Format("组合市值:%0.2f万 共%d只 停牌:%d 涨停:%d", value / 10000, count, halted, up);
}

void CVQList_Combination::LayOutBands(CDC& dc, CRect& area)
{
    CRect band = area.CutTop(kPaneBar);
    dc.FillSolidRect(band, TradeColor::Background);
    // The strip is 28 pixels high, but the text is centred in its upper 22.
    band.bottom = band.top + 22;
    if (m_kind == BASKET_WEIGHT)
        dc.DrawText("权重型组合", band.CutLeft(kWeightLabelWidth).Moved(4, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                    kWeightLabel);
    dc.DrawText(StatusText(), band.Deflated(4, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE, TradeColor::Blue);
}

// Writes the ticked volume and price into each member. A member without a total is set back to 0,
// otherwise it would keep the figures of orders that have since been unticked. The totals are
// stored first because `ShowMembers` applies them again to the next set of members.
void CVQList_Combination::SetOrderTotals(std::map<std::string, MemberTotal> totals)
{
    m_totals = std::move(totals);
    for (ComponentEntry& member : m_members) {
        const auto found = m_totals.find(MemberKey(member.market, member.code));
        member.orderedVolume = found != m_totals.end() ? found->second.volume : 0;
        member.orderedPrice = found != m_totals.end() ? found->second.price : 0;
    }
    SetListData(m_members);
    Invalidate();
}

CVQList_CombinationAllocAccount::CVQList_CombinationAllocAccount()
{
    SetUpList(*this, AccountColumns(), {.sort = true, .check = true});
}

void CVQList_CombinationAllocAccount::SetRows(std::vector<AllocAccountRow> rows)
{
    // Setting the ticks below may report each change through `OnCheckChanged`. Without this flag
    // that would tick orders, recount them and come back here through `TakeTotals` while the rows
    // are still being set.
    m_settingRows = true;
    std::vector<bool> ticks;
    // The ticks are copied out first because the rows are moved into the list on the next step.
    for (const AllocAccountRow& row : rows)
        ticks.push_back(row.checked);
    SetListData(std::move(rows));
    for (int i = 0; i < std::ssize(ticks); ++i)
        SetCheck(i, ticks[i]);
    m_settingRows = false;
    Invalidate();
}

// Passes on only what the user ticks: changes made by `SetRows` are dropped, as are rows without
// an account, which have no orders to find by account.
void CVQList_CombinationAllocAccount::OnCheckChanged(int record)
{
    const AllocAccountRow* row = GetRecordData<AllocAccountRow>(record);
    if (m_settingRows || !row || !row->pAccount || !onAccountChecked)
        return;
    onAccountChecked(*row->pAccount, GetCheck(record));
}

CVQList_CombinationAllocOrder::CVQList_CombinationAllocOrder()
{
    SetUpList(*this, BasketOrderColumns(), {.sort = true});
}

// The side is ignored, because purchases and sales of a basket use the same headings.
void CVQList_CombinationAllocOrder::SetSideColumns(char)
{
    SetHeadDef<CGroupOrder>(BasketOrderColumns());
}

// Ticks or unticks all orders of one account. Two account objects can stand for the same account,
// so `IsSameAccount` is asked where the pointers differ.
void CVQList_CombinationAllocOrder::CheckAccount(const CAccount& account, bool checked)
{
    const auto rows = Rows<CGroupOrder>();
    for (int i = 0; i < std::ssize(rows); ++i)
        if (rows[i].pAccount && (rows[i].pAccount == &account || IsSameAccount(*rows[i].pAccount, account)))
            SetCheck(i, checked);
    // One recount after the loop covers all the changed rows, and it also sends the account list
    // its new amounts and ticks.
    Recount();
    Invalidate();
}

// Collects the ticks in row order so that they line up with the rows that `TotalBasketAllocation`
// receives, then hands the totals to the observer if there is one.
void CVQList_CombinationAllocOrder::Recount()
{
    const auto rows = Rows<CGroupOrder>();
    std::vector<bool> ticked;
    for (int i = 0; i < std::ssize(rows); ++i)
        ticked.push_back(GetCheck(i));
    if (onRecount)
        onRecount(TotalBasketAllocation(rows, ticked));
}

void CVQList_CombinationAllocOrder::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    // The base class fills the cell first; what follows replaces only the colour or the price
    // text.
    CVQList_AllocOrder::OnGetRecordItemInfo(head, record, cell);
    const CGroupOrder* row = GetRecordData<CGroupOrder>(record);
    if (!row)
        return;
    switch (head.id) {
    case OrderColumn::COLUMN_KIND:
    case OrderColumn::COLUMN_VOLUME: cell.textColor = SideColor(row->chSide); break;
    case OrderColumn::COLUMN_PRICE:
        // The price uses the decimals of its own order, since the members of one basket can differ
        // in them. A price of 0 shows as a blank.
        cell.text = row->dOrderPrice != 0 ? Format("%0.*f", row->nDec, row->dOrderPrice) : std::string(" ");
        break;
    default: break;
    }
}

void CVQList_CombinationAllocOrder::LayOutBands(CDC&, CRect&)
{
    // The pane above shows what the orders come to.
}

// Keeps a reference to the member list, which therefore has to outlive this pane.
CVQWnd_AllocCombination::CVQWnd_AllocCombination(CVQList_Combination& members) : m_members(members) {}

void CVQWnd_AllocCombination::CreateCtrl()
{
    m_tabBar.AddTabItem({.text = "账户分配", .id = TAB_ACCOUNTS});
    m_tabBar.AddTabItem({.text = "委托明细", .id = TAB_ORDERS});
    m_accounts.Create({}, this, 1);
    m_orders.Create({}, this, 2);
    // These two callbacks close the circle between the lists: ticking an account ticks its orders,
    // their recount comes to `TakeTotals`, and that refreshes the account rows. They are set
    // before the first tab is shown.
    m_orders.onRecount = [this](const BasketAllocationTotals& totals) { TakeTotals(totals); };
    m_accounts.onAccountChecked = [this](CAccount& account, bool checked) { m_orders.CheckAccount(account, checked); };
    ShowTab(0);
}

void CVQWnd_AllocCombination::SetTabBarPos(const CRect& area)
{
    m_tabBar.SetTabPos({area.left, area.top, std::min(area.right, area.left + 150), area.top + kPaneBar});
}

// Both lists get the same rectangle, because `ShowTab` shows one and hides the other. The bars
// above and below remain for the tabs, the status and the description.
void CVQWnd_AllocCombination::ResetCtrlPos(const CRect& area)
{
    const CRect lists{area.left, area.top + kPaneBar - 2, area.right, area.bottom - kPaneBar};
    m_accounts.MoveWindow(lists);
    m_orders.MoveWindow(lists);
}

void CVQWnd_AllocCombination::ShowPage(int page)
{
    ShowTab(page == TAB_ORDERS ? 1 : 0);
}

// A value other than 1 falls back to the accounts tab, so `m_tab` is always 0 or 1.
void CVQWnd_AllocCombination::ShowTab(int tab)
{
    m_tab = tab == 1 ? 1 : 0;
    m_accounts.Show(m_tab == 0);
    m_orders.Show(m_tab == 1);
    m_tabBar.SetCurSelTo(m_tab == 0 ? TAB_ACCOUNTS : TAB_ORDERS);
    Invalidate();
}

void CVQWnd_AllocCombination::SetDescription(std::string text)
{
    m_description = std::move(text);
    Invalidate();
}

// Spreads one set of totals over everything that shows them, so that the member list, the account
// rows and the status line agree. An amount of 31000 reads 3.10万.
void CVQWnd_AllocCombination::TakeTotals(const BasketAllocationTotals& totals)
{
    m_members.SetOrderTotals(totals.members);
    m_accounts.SetRows(totals.accounts);
    m_status = Format("委托笔数:%d  总金额:%0.2f万", totals.orderCount, totals.amount / 10000);
    Invalidate();
}

void CVQWnd_AllocCombination::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect({client.left, client.top, client.right, client.top + kPaneBar}, TradeColor::Background);
    dc.FillSolidRect({client.left, client.bottom - kPaneBar, client.right, client.bottom}, TradeColor::Background);
    const CRect status{client.left + 150, client.top, client.right - 6, client.top + kPaneBar};
    // The note on the unit appears with the accounts only, as their amounts are divided by 10000
    // and the prices and volumes of the order tab are not.
    dc.DrawText(m_tab == 0 ? m_status + "  (单位：万元)  " : m_status, status, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                TradeColor::Blue);
    dc.DrawText(m_description, {client.left + 6, client.bottom - kPaneBar, client.right - 6, client.bottom},
                DT_LEFT | DT_VCENTER | DT_SINGLELINE, kGreyText);
    DrawCtrls(dc);
}

CVQWnd_InputCombinationOrder::CVQWnd_InputCombinationOrder(const DeskServices& desk, char side,
                                                           CVQList_Combination& members,
                                                           CVQWnd_AllocCombination& allocation)
    : m_desk(desk), m_side(side), m_membersList(members), m_allocation(allocation), m_accountChoice(desk.desk)
{
}

CVQWnd_InputCombinationOrder::~CVQWnd_InputCombinationOrder() = default;

// Creates the items bound to the window's own fields, so `UpdateData(true)` brings the user's
// input into those fields and `UpdateData(false)` shows what the code has set. The two price boxes
// are bound to list positions, not to price codes.
void CVQWnd_InputCombinationOrder::CreateCtrl()
{
    m_group.SetObserver(this);
    m_labels = {&m_group.AddLabel("组合名称"), &m_group.AddLabel("委托账户"), &m_group.AddLabel("分配策略")};
    m_accountChoice.Add(m_group);
    m_strategyItem = &m_group.AddCombo({}, &m_strategy.index);
    m_strategyRows.AddParam(m_group, m_params.front().value, 1);
    m_priceLabel = &m_group.AddLabel("委托价格");
    m_priceItem = &m_group.AddCombo(GetPriceModeList(PRICE_TABLE_PLAIN), &m_priceChoice);
    m_offsetItem = &m_group.AddCombo(GetPriceOffsetList(OFFSET_TABLE_ADD), &m_offsetIndex);
    m_useHoldingsItem = &m_group.AddCheck("使用库存", &m_useHoldings, IDC_USE_HOLDINGS);
    m_noBuyItem = &m_group.AddCheck("跌停不买", &m_noBuyAtLimitDown, IDC_NO_BUY);
    m_noSellItem = &m_group.AddCheck("涨停不卖", &m_noSellAtLimitUp, IDC_NO_SELL);
    m_strategyRows.AddOrderButton(m_group, m_side, IDC_ORDER, [this] { PlaceBasketOrder(); });
    // The side is fixed for the life of the window, so the options that do not fit it are hidden
    // once here.
    m_useHoldingsItem->Show(m_side == SIDE_BUY);
    m_noBuyItem->Show(m_side == SIDE_BUY);
    m_noSellItem->Show(m_side == SIDE_SELL);
    // "不浮动" wherever the list has it.
    m_offsetIndex = std::max(0, GetPriceOffsetIndex(OFFSET_TABLE_ADD, 0));
    // The accounts are loaded before the baskets because loading baskets ends in a calculation
    // that asks for the chosen account. Both need the items created above.
    ReloadAccounts();
    ReloadBaskets();
    // The store reports changes to this window handle, and `OnTradeNotify` receives them.
    // `OnDestroy` has to take the registration back while the handle still exists.
    if (baskets::CVQBasketStore* store = baskets::GetBasketStore())
        store->RegObserver(GetSafeHwnd());
    SetTimer(kRecalcTimer, kRecalcMilliseconds);
}

// Undoes what `CreateCtrl` started, timer and both observers, before the base class finishes the
// window.
void CVQWnd_InputCombinationOrder::OnDestroy()
{
    KillTimer(kRecalcTimer);
    if (baskets::CVQBasketStore* store = baskets::GetBasketStore())
        store->UnRegObserver(GetSafeHwnd());
    m_group.SetObserver(nullptr);
    CVQWnd_Base::OnDestroy();
}

void CVQWnd_InputCombinationOrder::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // A notice without data is turned away before `NoticeOf` reads from it.
    if (wParam != baskets::COMB_NOTIFY || !lParam)
        return;
    const std::int32_t event = baskets::NoticeOf(lParam).event;
    // The test relies on the events that change the baskets lying in one unbroken run from
    // `COMB_ADDED` to `COMB_LOADED`.
    if (event >= baskets::COMB_ADDED && event <= baskets::COMB_LOADED)
        ReloadBaskets();
}

void CVQWnd_InputCombinationOrder::OnDraw(CDC& dc)
{
    CVQWnd_Base::OnDraw(dc);
    // The basket box: the chosen basket's name, red on white, with the menu's arrow.
    dc.FillSolidRect(m_basketBox, 0xFFFFFF);
    dc.FrameRect(m_basketBox, kBasketBoxFrame);
    const CFont previous = dc.SelectObject(kBasketBoxFont);
    const BasketEntry* basket = Basket();
    dc.DrawText(basket ? basket->name : std::string(), m_basketBox.Deflated(4, 0, 16, 0),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, kBasketBoxText);
    dc.SelectObject(previous);
    dc.DrawText("▼", {m_basketBox.right - 16, m_basketBox.top, m_basketBox.right - 2, m_basketBox.bottom},
                DT_CENTER | DT_VCENTER | DT_SINGLELINE, kBasketBoxFrame);
}

void CVQWnd_InputCombinationOrder::OnLButtonDown(UINT flags, CPoint point)
{
    // The box is painted and is no control, so its clicks are caught here, with a margin of 2
    // pixels around it.
    if (!m_basketBox.Inflated(2, 2).PtInRect(point))
        return CVQWnd_Base::OnLButtonDown(flags, point);
    // An id of 0 means that nothing was chosen, and then nothing happens.
    if (const UINT id = BasketMenu().Choose(ClientToScreen(point), *this))
        OnBasketCommand(id);
}

CMenu CVQWnd_InputCombinationOrder::BasketMenu() const
{
    CMenu menu;
    menu.Add(ID_NEW_BASKET, "新建组合");
    menu.Add(ID_MODIFY_BASKET, "修改组合").Enable(Basket() != nullptr);
    menu.AddSeparator();
    int system = 0, own = 0;
    for (const BasketEntry& basket : m_baskets) {
        // System and own baskets are numbered separately, each from 0. Two system baskets followed
        // by one of the user's get the ids 2824, 2825 and 3824.
        const UINT id = basket.system ? ID_SYSTEM_BASKET + system++ : ID_OWN_BASKET + own++;
        // The entry is compared by address, so of two baskets with the same name only the chosen
        // one is checked.
        MenuItem& item = menu.Add(id, basket.name).Check(&basket == Basket());
        // The user's baskets stand in a column of their own.
        if (!basket.system && own == 1 && system > 0)
            item.BreakColumn();
    }
    return menu;
}

void CVQWnd_InputCombinationOrder::OnBasketCommand(UINT id)
{
    baskets::CVQBasketStore* store = baskets::GetBasketStore();
    // The number of system baskets is the offset of the user's in `m_baskets`. With two system
    // baskets, id 3825 leads to index 2 + 1 = 3.
    const int systemCount = static_cast<int>(std::ranges::count(m_baskets, true, &BasketEntry::system));
    if (id == ID_NEW_BASKET) {
        if (!store)
            return;
        // The size before the call shows afterwards whether a basket was really made; if the user
        // gave up, the choice stays as it was.
        const std::size_t before = m_baskets.size();
        store->CreateComb();
        ReloadBaskets();
        // A basket that was made becomes the chosen one: the user's baskets come last.
        if (m_baskets.size() > before && !m_baskets.back().system)
            ChooseBasket(static_cast<int>(m_baskets.size()) - 1);
    } else if (id == ID_MODIFY_BASKET) {
        const BasketEntry* basket = Basket();
        if (!basket)
            return;
        if (basket->system) {
            VQMessageBox(this, Format("%s,是系统组合无法修改!", basket->name), "提示", MB_OK | MB_ICONWARNING);
            return;
        }
        if (!store)
            return;
        // The entry's head is used before the reload, which replaces `m_baskets` and leaves the
        // `basket` pointer dangling.
        store->ModifyCombInfo(basket->head, baskets::COMB_TYPE_USER);
        ReloadBaskets();
    } else if (id >= ID_OWN_BASKET && id < ID_OWN_BASKET + 1000) {
        ChooseBasket(systemCount + static_cast<int>(id - ID_OWN_BASKET));
    } else if (id >= ID_SYSTEM_BASKET && id < ID_SYSTEM_BASKET + 1000) {
        ChooseBasket(static_cast<int>(id - ID_SYSTEM_BASKET));
    }
    Invalidate();
}

bool CVQWnd_InputCombinationOrder::PreTranslateMessage(MSG& message)
{
    const VQCtrlGroup_Item* focus = m_group.GetFocusItem();
    // Keys are looked at only when one goes down while an item has the focus; everything else goes
    // straight to the base class, as does a key that the walk does not take.
    if (message.message != WM_KEYDOWN || !focus)
        return CVQWnd_Base::PreTranslateMessage(message);
    // The price boxes and the options lie outside the walk: there the keys do what they do in any window.
    const bool inChoice = focus == m_accountChoice.Item() || focus == m_strategyItem;
    return m_strategyRows.WalkByKey(static_cast<UINT>(message.wParam), m_keyOrder, focus, inChoice) ||
           CVQWnd_Base::PreTranslateMessage(message);
}

void CVQWnd_InputCombinationOrder::ResetCtrlPos(const CRect& area)
{
    const int right = area.right - 1;
    for (int row = 0; row < 3; ++row) {
        // The rows start at 6, 37 and 68 pixels below the top, and the parameter follows at 99.
        // The first field is only a rectangle for `OnDraw` to paint; the other two are real items.
        const int top = area.top + 6 + row * kRowStep;
        m_labels[row]->Place({3, top, kLabelRight, top + 20});
        if (row == 0)
            m_basketBox = {kFieldLeft, top, right, top + 20};
        else
            (row == 1 ? m_accountChoice.Item() : m_strategyItem)->Place({kFieldLeft, top, right, top + 20});
    }
    const int paramTop = area.top + 6 + 3 * kRowStep;
    m_strategyRows.paramLabel->Place({3, paramTop, kLabelRight, paramTop + 20});
    m_strategyRows.paramItem->Place({kFieldLeft, paramTop, kFieldLeft + 106, paramTop + 20});
    m_strategyRows.paramUnit->Place({kFieldLeft + 117, paramTop, right, paramTop + 20});
    const int bottom = paramTop + 20;
    m_priceLabel->Place({3, bottom + 11, kLabelRight, bottom + 31});
    // The price source and the offset share the row, room enough for "自动盘口" and "不浮动".
    m_priceItem->Place({kFieldLeft, bottom + 11, kFieldLeft + 86, bottom + 31});
    m_offsetItem->Place({kFieldLeft + 88, bottom + 11, right, bottom + 31});
    m_useHoldingsItem->Place({35, bottom + 42, 105, bottom + 62});
    m_noBuyItem->Place({109, bottom + 42, 185, bottom + 62});
    // This is the place of the holdings option too; they do not collide because one belongs to
    // buying and the other to selling.
    m_noSellItem->Place({35, bottom + 42, 105, bottom + 62});
    // The button fills the space down to the bottom edge but keeps a height of at least 40 pixels
    // in a low window.
    m_strategyRows.orderButton->Place({7, bottom + 70, right - 10, std::max(bottom + 110, area.bottom - 2)});
}

void CVQWnd_InputCombinationOrder::ReloadAccounts()
{
    m_accountChoice.Reload();
    m_group.UpdateData(false);
}

void CVQWnd_InputCombinationOrder::ReloadBaskets()
{
    SetBaskets(StoredBaskets());
}

void CVQWnd_InputCombinationOrder::SetBaskets(std::vector<BasketEntry> baskets)
{
    // The name is copied before the old entries are replaced, as a pointer into them would not
    // survive. The basket is then found again by name, so the choice holds even if its position
    // changed; if it is gone, the first basket is taken.
    const std::string chosen = Basket() ? Basket()->name : std::string();
    m_baskets = std::move(baskets);
    const auto found = std::ranges::find(m_baskets, chosen, &BasketEntry::name);
    m_basketIndex = found == m_baskets.end() ? 0 : static_cast<int>(found - m_baskets.begin());
    m_group.UpdateData(false);
    OnBasketChosen();
}

// Gives null for an empty list or an index outside it, which the callers treat as no basket
// chosen. The pointer is good until `m_baskets` is next replaced.
const BasketEntry* CVQWnd_InputCombinationOrder::Basket() const
{
    return m_basketIndex >= 0 && m_basketIndex < std::ssize(m_baskets) ? &m_baskets[m_basketIndex] : nullptr;
}

CAccount* CVQWnd_InputCombinationOrder::Target() const
{
    return m_accountChoice.Chosen();
}

const CCombinationOrderAllocator* CVQWnd_InputCombinationOrder::Strategy() const
{
    return m_strategy.Chosen();
}

// Shows the members at once, without waiting for a calculation, and then brings the strategies
// into line with the basket's kind. No basket counts as kind -1.
void CVQWnd_InputCombinationOrder::OnBasketChosen()
{
    const BasketEntry* basket = Basket();
    m_membersList.ShowMembers(basket ? basket->members : std::vector<ComponentEntry>(), basket ? basket->kind : -1);
    const int kind = basket ? basket->kind : -1;
    // Another kind of basket has other strategies; the same kind keeps the strategy and its number.
    if (kind != m_kind || m_strategy.strategies.empty()) {
        m_kind = kind;
        m_strategy.strategies = MakeBasketAllocators(m_side, kind);
        if (m_strategyItem)
            m_strategyItem->Control<CComboBox>().SetItems(m_strategy.Names());
        // The old position means nothing in the new list, so the first strategy is taken.
        // `OnStrategyChosen` calculates by itself, hence the return.
        m_strategy.index = 0;
        m_group.UpdateData(false);
        OnStrategyChosen();
        return;
    }
    Recalculate();
}

void CVQWnd_InputCombinationOrder::OnStrategyChosen()
{
    const CCombinationOrderAllocator* strategy = Strategy();
    const AllocParam param = strategy ? strategy->GetParamDefs().front() : AllocParam{};
    // The number typed for the previous strategy is replaced by the new one's default, because its
    // meaning and unit may differ.
    m_params.front() = param;
    // The items are missing until `CreateCtrl` has run; before that only the parameter is set.
    if (m_strategyRows.paramItem) {
        m_strategyRows.ShowParam(param, param.step);
        m_strategyRows.orderButton->SetText(strategy ? strategy->Name() : std::string(OrderButtonText(m_side)));
        m_allocation.SetDescription(strategy ? strategy->Description() : std::string());
        m_keyOrder.SetItems(
            m_group, {m_accountChoice.Item(), m_strategyItem, m_strategyRows.paramItem, m_strategyRows.orderButton});
    }
    m_group.UpdateData(false);
    Invalidate();
    Recalculate();
}

void CVQWnd_InputCombinationOrder::Recalculate()
{
    // The orders of every member for every account are a large list, which an entry that nobody sees does not keep
    // up: it reckons them when it is shown.
    if (!IsWindowVisible()) {
        m_recalculateWhenShown = true;
        return;
    }
    m_recalculateWhenShown = false;
    CCombinationOrderAllocator* strategy = m_strategy.Chosen();
    const BasketEntry* basket = Basket();
    if (!strategy || !basket)
        return;
    const auto modes = GetPriceModes(PRICE_TABLE_PLAIN);
    const auto offsets = GetPriceOffsets(OFFSET_TABLE_ADD);
    strategy->SetBasket(basket->kind, basket->members);
    // The boxes hold positions, which are turned into codes here. A position outside its list
    // falls back to the automatic price and to an offset of 0.
    strategy->SetPrice(m_priceChoice >= 0 && m_priceChoice < std::ssize(modes) ? modes[m_priceChoice].nCode
                                                                               : PRICE_MODE_AUTO,
                       m_offsetIndex >= 0 && m_offsetIndex < std::ssize(offsets) ? offsets[m_offsetIndex].nCode : 0);
    strategy->SetOptions(m_useHoldings != 0, m_noBuyAtLimitDown != 0, m_noSellAtLimitUp != 0);
    std::vector<CGroupOrder> orders;
    try {
        // Without a target account there is nothing to allocate, and the order list is emptied.
        // This differs from the exception below, which leaves the lists untouched.
        if (!strategy->Allocate(m_desk.quotes, m_params, Target(), orders))
            orders.clear();
    } catch (const AllocationError&) {
        // No number yet: the lists keep what they showed.
        return;
    }
    // The strategy's own copy of the members is shown, since that is the one it has priced.
    m_membersList.ShowMembers(strategy->Members(), basket->kind);
    CVQList_CombinationAllocOrder& list = m_allocation.Orders();
    if (!strategy->Members().empty())
        list.SetPriceDecimals(strategy->Members().front().decimals);
    list.SetAllocResult(m_side, std::move(orders));
    const std::string key =
        Format("%lld|%s", static_cast<long long>(reinterpret_cast<std::uintptr_t>(Target())), basket->name);
    // The key joins the account and the basket, and `exchange` stores the new one while returning
    // the old. All orders are ticked only when either has changed; otherwise the calculation each
    // second would tick again what the user has just unticked.
    if (std::exchange(m_lastKey, key) != key)
        list.CheckAll();
}

void CVQWnd_InputCombinationOrder::OnTimer(UINT id)
{
    if (id != kRecalcTimer)
        return CVQWnd_Base::OnTimer(id);
    if (IsWindowVisible())
        Recalculate();
}

// Makes up for a calculation that was skipped while the window was hidden, without waiting for the
// next timer tick.
void CVQWnd_InputCombinationOrder::OnShowWindow(bool shown)
{
    CVQWnd_Base::OnShowWindow(shown);
    if (shown && m_recalculateWhenShown)
        Recalculate();
}

void CVQWnd_InputCombinationOrder::OnItemValueChanged(VQCtrlGroup_Item& item)
{
    // The fields have to take over the input first, because everything below works from them. A
    // new strategy calculates through `OnStrategyChosen`.
    m_group.UpdateData(true);
    if (&item == m_strategyItem)
        OnStrategyChosen();
    else if (&item == m_accountChoice.Item()) {
        LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户切换委托账户", "922600620016");
        const CAccount* target = Target();
        m_strategyRows.EnableOrder(target);
        Recalculate();
    } else
        Recalculate();
}

void CVQWnd_InputCombinationOrder::ChooseBasket(int index)
{
    m_basketIndex = index;
    m_group.UpdateData(false);
    OnBasketChosen();
    Invalidate();
}

void CVQWnd_InputCombinationOrder::ChooseAccount(int index)
{
    m_accountChoice.ChooseAt(index);
    m_group.UpdateData(false);
    Recalculate();
}

void CVQWnd_InputCombinationOrder::ChooseStrategy(int index)
{
    m_strategy.index = index;
    m_group.UpdateData(false);
    OnStrategyChosen();
}

void CVQWnd_InputCombinationOrder::SetParam(double value)
{
    m_params.front().value = value;
    m_group.UpdateData(false);
    Recalculate();
}

// Takes a price code and an offset code, not list positions, and looks up where they stand. A
// negative result of the lookup selects the first entry.
void CVQWnd_InputCombinationOrder::ChoosePrice(int choice, int offset)
{
    m_priceChoice = std::max(0, GetPriceModeIndex(PRICE_TABLE_PLAIN, choice));
    m_offsetIndex = std::max(0, GetPriceOffsetIndex(OFFSET_TABLE_ADD, offset));
    m_group.UpdateData(false);
    Recalculate();
}

// Gathers the choices and the listed orders into a new task. It gives null when the strategy,
// basket or account is missing or when there is no order to send, so callers must be ready for
// that.
std::shared_ptr<CTask> CVQWnd_InputCombinationOrder::BuildBatch() const
{
    const CCombinationOrderAllocator* strategy = Strategy();
    const BasketEntry* basket = Basket();
    CAccount* target = Target();
    if (!strategy || !basket || !target)
        return nullptr;
    auto task = std::make_shared<CTask>();
    task->groupOrders = m_allocation.Orders().FillBatchOrders();
    if (task->groupOrders.empty())
        return nullptr;
    const auto modes = GetPriceModes(PRICE_TABLE_PLAIN);
    const auto offsets = GetPriceOffsets(OFFSET_TABLE_ADD);
    for (CGroupOrder& order : task->groupOrders) {
        // Each order carries the price choice itself, with the same fallbacks as in `Recalculate`;
        // the two places must stay alike, or the batch would price differently from what the list
        // showed.
        order.nPriceMode =
            m_priceChoice >= 0 && m_priceChoice < std::ssize(modes) ? modes[m_priceChoice].nCode : PRICE_MODE_AUTO;
        order.nPriceUnits =
            m_offsetIndex >= 0 && m_offsetIndex < std::ssize(offsets) ? offsets[m_offsetIndex].nCode : 0;
    }
    const AllocParam& param = m_params.front();
    task->chObjectName = basket->name;
    task->szCombinationName = basket->name;
    task->chAccountID = target->GetAccountID();
    task->chBrokerID = Format("%d", target->GetBrokerID());
    task->pAccount = target;
    task->chAccountName = target->DisplayName();
    task->chSide = m_side;
    task->chPrimitiveAllocName = strategy->Name();
    // The name is followed by the number in brackets: a value of 50 with 2 decimals gives
    // "(50.00)" after the strategy's name.
    task->chAllocName = Format("%s(%0.*f)", strategy->Name(), param.decimals, param.value);
    task->allocationParameters = Format("%s:%0.*f%s ", param.label, param.decimals, param.value, param.unit);
    task->bNoBuyAtLimitDown = m_noBuyAtLimitDown != 0;
    task->bNoSellAtLimitUp = m_noSellAtLimitUp != 0;
    task->nDec = 0;
    // The count is taken before the orders that stay out are appended, so it covers just the
    // selected ones, which stand at the front of the list.
    task->nSelectedGroupOrderItems = static_cast<int>(task->groupOrders.size());
    // The members that an account cannot trade go with the batch unticked, so that it says what stayed out.
    for (CGroupOrder& order : m_allocation.Orders().LeftOutOrders())
        task->groupOrders.push_back(std::move(order));
    return task;
}

void CVQWnd_InputCombinationOrder::PlaceBasketOrder()
{
    const auto task = BuildBatch();
    // The task may be null here; nothing is logged or opened unless `ConfirmBatch` agrees.
    if (!ConfirmBatch(this, task.get()))
        return;
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, m_side == SIDE_BUY ? "组合买入" : "组合卖出",
                  m_side == SIDE_BUY ? "922600620010" : "922600620011");
    // The orders would follow the quotes under the window; they hold still while it is open.
    KillTimer(kRecalcTimer);
    OpenExecuteTask(m_desk, task, this);
    // The timer starts again once the call has returned, and the lists follow the quotes as
    // before.
    SetTimer(kRecalcTimer, kRecalcMilliseconds);
}

}  // namespace tt::trading::groupaccounts

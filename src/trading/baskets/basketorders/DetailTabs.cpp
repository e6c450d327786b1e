/*
 * Runs the tabbed detail area of one combination order: its legs, the orders that can still be
 * cancelled, its deals and its orders, beside a page that measures the stored baskets against the
 * current account's positions. The tabs keep only the order's id. ShowOrder sets it and tells the
 * order manager, then Refresh looks the order up afresh, pushes rows into the first two pages and
 * has the deals and orders pages pull theirs through their sources. Pages call back to the tabs
 * for the order and for closing or re-ordering. The cancel paths look the account up again after
 * each question, and the holdings page refreshes on its own timer only while it is shown.
 */
#include "trading/baskets/basketorders/DetailTabs.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/Codes.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/LegCells.h"
#include "trading/baskets/basketorders/LegOrders.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/baskets/basketorders/OrderWindow.h"
#include "trading/baskets/basketorders/Sending.h"
#include "trading/baskets/basketorders/SettingsDialogs.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/ButtonFaces.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::basketorders {
namespace {

using namespace TradeColor;
using Working = tagAns_Fun1025;

// A tab's id is this base plus its index, and ShowPage takes the base off again: 4001 is page 1.
constexpr int kFirstTabId = 4000;
// An index into both Pages() and the tab captions. CloseOrder jumps to it, so it has to change
// when the pages are put in another order.
constexpr int kCancellableTab = 1;
constexpr int kDetailTabHeight = 23;
constexpr COLORREF kRefusedColour = 0x808080;
constexpr UINT kTicketButton = 807;
constexpr ListColumnOptions kPrice{.decimals = 3, .divisor = kPriceScale};

void SideColour(char side, ListCell& cell)
{
    cell.textColor = side == SIDE_BUY ? Red : Green;
}

/// A price of 1/10000 yuan with the security's places, blank when there is none.
ListColumn<Working> WorkingPrice(std::string_view caption, std::int32_t StockOrderRow::*price)
{
    return {caption, 72, [price](const Working& row) { return ReadMember(row, price); }, kPrice,
            [price](const Working& row, ListCell& cell) {
                // Replaces the text with three decimals by one with the security's own places; a
                // raw 123400 stands for 12.34.
                cell.text =
                    PriceCellText(static_cast<double>(ReadMember(row, price)) / kPriceScale,
                                  orderpricing::PriceDecimalsOf(row.szCode.view(), GetQuoteMarketCode(row.cMarket)));
            }};
}

// The wording of a leg's state column. Any state without a case of its own reads as opening, with
// the share filled so far.
std::string LegState(const COMBLEG& leg)
{
    // The cast keeps this from being an integer division, which would give 0 until the leg is
    // full: 400 of 1000 gives 0.4. A leg without a target counts as nothing opened, which also
    // avoids dividing by zero.
    const double opened = leg.target > 0 ? static_cast<double>(leg.filledQty) / leg.target : 0;
    switch (leg.state) {
    case COMB_STATE_OPENED: return "开仓OK(100%)";
    case COMB_STATE_CLOSING:
        // Closing is measured against what was filled, not against the target: 200 closed of 800
        // filled is 0.25, even if the target was 1000. With nothing filled there is no divisor, so
        // the opened share stands in.
        return Format("正在平仓(%d%%)", PercentReached(leg.filledQty > 0 ? static_cast<double>(leg.closedQty) /
                                                                               static_cast<double>(leg.filledQty)
                                                                         : opened));
    case COMB_STATE_CLOSED: return "平仓OK(100%)";
    case COMB_STATE_ADJUSTING: return "正在调仓";
    // Said where the eye looks first, beside its mark: the refusal's text is in the note.
    case COMB_STATE_REFUSED: return std::string(kLegError);
    default: return Format("正在开仓(%d%%)", PercentReached(opened));
    }
}

/// An average price of a leg, one place finer than the security's own prices; blank before the first fill.
ListColumn<COMBLEG> LegPrice(std::string_view caption, double COMBLEG::*price)
{
    return {caption, 72, price, {.decimals = 3}, [price](const COMBLEG& leg, ListCell& cell) {
                // The extra place is there because an average can fall between two price steps:
                // equal fills at 10.01 and 10.02 average 10.015.
                cell.text =
                    PriceCellText(leg.*price, orderpricing::PriceDecimalsOf(leg.code.view(), leg.market.view()) + 1);
            }};
}

/// Refused, or still waiting for what was sent.
void LegMarkCell(const COMBLEG& leg, ListCell& cell)
{
    // A refusal takes precedence over the waiting mark. Either the state or the status text alone
    // is enough, the same test that greys the leg's cells in the list of legs.
    if (leg.state == COMB_STATE_REFUSED || leg.status.view() == kLegError)
        cell.icon = &LegErrorIcon();
    else if (LegAwaitsAnswer(leg, ThirtyDayStamp(Clock::Now())))
        cell.icon = &UnansweredOrderIcon();
}

// Each id ties a column of the header definition to its case in OnGetRecordItemInfo; a column that
// needs its own text or colour there needs both.
enum LegColumn : int { LEG_TARGET = 1, LEG_OPENED, LEG_PENDING_CLOSE, LEG_CLOSED, LEG_PROFIT, LEG_LATEST };

}  // namespace

CombDealsPage::CombDealsPage(TicketAccount& account)
    : CombRowsPage(account, {{"证券代码", "代码"},
                             {"证券名称", "名称"},
                             "委托方式",
                             "委托价格",
                             "委托数量",
                             "成交数量",
                             {"成交价格", "成交均价"},
                             "撤单数量",
                             "备注",
                             {"日期时间", "委托时间"},
                             "合同号",
                             "成交编号",
                             "股东代码"})
{
}

void CombDealsPage::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    // The base goes first, so that the colour set below for a cancellation replaces whatever it
    // chose.
    CombRowsPage::OnGetRecordItemInfo(head, record, cell);
    // Told apart from the fills of the same side.
    if (const auto* deal = GetRecordData<tagAns_Fun1027>(record); deal && deal->cOrderCategory == CATEGORY_CANCEL)
        cell.textColor = deal->cBsType == SIDE_BUY ? Green : Blue;
}

CVQList_CombKCD::CVQList_CombKCD(const DeskServices& desk) : m_desk(desk)
{
    const auto side = [](const Working& row, ListCell& cell) { SideColour(row.cBsType, cell); };
    // The direction column captures the list and reads m_credit when a cell is worded, so Show can
    // change the wording from one order to the next without defining the columns again.
    SetHeadDef(std::vector<ListColumn<Working>>{
        {"代码", 56, &Working::szCode, {}, side},
        {"名称", 88, &Working::szName},
        {"委托方式",
         64,
         [this](const Working& row) { return DirectionText(row.cBsType, row.cBsSubType, m_credit); },
         {},
         side},
        WorkingPrice("委托价格", &StockOrderRow::nOrderPrice),
        {"委托数量", 72, &Working::nOrderQty},
        {"成交数量", 72, &Working::nDealQty},
        WorkingPrice("成交均价", &StockOrderRow::nDealAvgPrice),
        {"备注", 56, &Working::szRemark},
        {"委托时间", 128, [](const Working& row) { return DateText(row.nOrderDate) + " " + TimeText(row.nOrderTime); }},
        {"合同号", 72, &Working::szContractNo},
        {"股东代码", 88, &Working::szHolderAcct},
    });
    EnableCheck(true);
    EnableSort(true);
}

int CVQList_CombKCD::OnCreate()
{
    m_checkAllItem = &m_checkAll.Add("全选");
    m_reorder = &AddBarButton(m_group, "撤单补单", Blue, [this] { CancelAndReorderChecked(); });
    m_cancel = &AddBarButton(m_group, "撤单", Blue, [this] { CancelChecked(); });
    return CVQList_Base::OnCreate();
}

void CVQList_CombKCD::LayOutBands(CDC& dc, CRect& area)
{
    CRect bar = BottomBar(dc, area);
    PlaceFromLeft(bar, {{10, m_checkAllItem, 80, BarItem::FixedWidth}, {40, m_reorder, 100}, {20, m_cancel, 80}});
}

void CVQList_CombKCD::OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int record, ListCell& cell)
{
    // Colours whichever cell is asked for, not only the two columns that have a side hook of their
    // own; a record without row data keeps its look.
    if (const Working* row = GetRecordData<Working>(record))
        SideColour(row->cBsType, cell);
}

void CVQList_CombKCD::Show(std::vector<Working> rows, const COMBORDERHEAD* head)
{
    // A refresh that arrives while CancelChecked is sending is dropped, so the lines and their
    // checks stay as they were; a later Show brings the list up to date.
    if (m_cancelling)
        return;
    // Worded by the account that the order was made on, whichever the bar shows.
    m_credit = head && head->account.nAcctType == ACCT_TYPE_CREDIT;
    // The checks follow their orders across a refresh: the broker's rows come in its own order.
    std::vector<std::pair<std::string, int>> checked;
    // Read before SetListData replaces the rows. An order is known by its contract number together
    // with its date, the same pair that CheckedRows matches on. The unary plus passes a copy of
    // the date instead of a reference into the row.
    for (const Working& row : Rows<Working>(GetCheckedRecords()))
        checked.emplace_back(row.szContractNo.str(), +row.nOrderDate);
    SetListData(rows);
    // Sets each check on or off explicitly, because places shift. If A was checked in place 0 and
    // B now comes first, B is cleared there and A is checked in place 1. An order that is no
    // longer listed just drops out.
    for (int record = 0; record < GetRecordCount(); ++record)
        if (const Working* row = GetRecordData<Working>(record))
            SetCheck(record, std::ranges::find(checked, std::pair{row->szContractNo.str(), int{row->nOrderDate}}) !=
                                 checked.end());
    Invalidate();
}

// Matches the checked lines with what the order can cancel at this moment and returns the order's
// rows, not the displayed ones. If three lines are checked and one has been filled since the last
// refresh, two rows come back; the result may be empty.
std::vector<Working> CVQList_CombKCD::CheckedRows(const CCombOrderData& order) const
{
    const std::vector<Working> working = order.GetCancellable();
    std::vector<Working> rows;
    for (const Working& line : Rows<Working>(GetCheckedRecords()))
        if (const Working* row = FindCancellable(working, line.szContractNo.view(), line.nOrderDate))
            rows.push_back(*row);
    return rows;
}

void CVQList_CombKCD::CancelAll()
{
    // Goes through the same question and checks as a cancel by hand. If the user declines, all the
    // lines stay checked.
    CheckAll(true);
    CancelChecked();
}

// Gives the order to both cancel paths, or null to stop them. The user is told when the list is
// empty or the order has nothing left to cancel; lines without an order behind them end in a
// silent null.
std::shared_ptr<CCombOrderData> CVQList_CombKCD::OrderToCancel()
{
    const auto order = currentOrder ? currentOrder() : nullptr;
    if (GetRecordCount() == 0 || (order && order->GetCancellable().empty())) {
        VQMessageBox(this, kNothingToCancel, "提示", MB_ICONINFORMATION);
        return nullptr;
    }
    return order;
}

void CVQList_CombKCD::CancelChecked()
{
    BasketHub& hub = m_desk.hub;
    const auto order = OrderToCancel();
    // A missing order skips the lookup and leaves the account null, so the one test below covers
    // both cases.
    const ACCTINFO* account = order ? hub.OrderAccountOrSay(this, order->Id()) : nullptr;
    if (!account)
        return;
    const std::vector<Working> rows = CheckedRows(*order);
    // Ends quietly when no line is checked, or when none of the checked ones can be cancelled any
    // more.
    if (rows.empty())
        return;
    if (VQMessageBox(this, kAskCancel, "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // Read again: the account may have logged out while the question was open, and its place in the list be
    // another's.
    account = hub.OrderAccountOrSay(this, order->Id());
    if (!account)
        return;
    // Show ignores refreshes until this flag is cleared, so nothing may return between here and
    // the reset, or the page would stop updating. Both the flag and the button are restored before
    // the message box, so refreshes are taken again while the user reads it.
    m_cancelling = true;
    m_cancel->Enable(false);
    // The rules are left empty because a plain cancel orders nothing again and needs no prices.
    const bool taken = ChaseLegs(hub.chase, *order, MakeChaseEntries(rows, *account, {}), KCD_MODE_CANCEL);
    m_cancel->Enable(true);
    m_cancelling = false;
    // After a failure the checks stay, so the same lines can be tried again; they are cleared only
    // once the cancel was taken.
    if (!taken)
        VQMessageBox(this, kCancelFailed, "提示", MB_ICONINFORMATION);
    else
        CheckAll(false);
    Invalidate();
}

void CVQList_CombKCD::CancelAndReorderChecked()
{
    LogUsage(kUsageCancelReorder);
    BasketHub& hub = m_desk.hub;
    const auto order = OrderToCancel();
    const ACCTINFO* account = order ? hub.OrderAccountOrSay(this, order->Id()) : nullptr;
    if (!account)
        return;
    // Narrowed twice: to the checked lines that can still be cancelled, then against the order's
    // legs as they are now. An empty result is reported, unlike in CancelChecked, because the
    // lines may well be checked and yet have nothing to re-order.
    const std::vector<Working> rows = RowsOfUnfinishedLegs(CheckedRows(*order), order->LegRows());
    if (rows.empty()) {
        VQMessageBox(this, kNothingToReorder, "提示", MB_ICONINFORMATION);
        return;
    }
    // The first line's side says which prices are asked for; the other side keeps its saved rules.
    m_reorder->Enable(false);
    const ChaseRows side = rows.front().cBsType == SIDE_BUY ? ChaseRows::BuyOnly : ChaseRows::SellOnly;
    const auto rules = ConfirmChaseRules(this, hub.settings, hub.settings.ChaseRules(), account->nAcctType, side, true);
    // Read again: the account may have logged out while the question was open, and its place in the list be
    // another's.
    account = rules ? hub.OrderAccountOrSay(this, order->Id()) : nullptr;
    // The account is null when the user left the rules dialog without confirming, so the short
    // circuit also ensures that the rules are read only when there are some.
    const bool taken =
        account && ChaseLegs(hub.chase, *order, MakeChaseEntries(rows, *account, *rules), KCD_MODE_CHASE);
    // Enabled ahead of the return below, so that a dismissed dialog or a lost account does not
    // leave the button disabled.
    m_reorder->Enable(true);
    if (!account)
        return;
    if (!taken)
        VQMessageBox(this, kCancelFailed, "提示", MB_ICONINFORMATION);
    else
        CheckAll(false);
    Invalidate();
}

CVQList_CombStockDetail::CVQList_CombStockDetail()
{
    const auto side = [](const COMBLEG& leg, ListCell& cell) { SideColour(leg.side, cell); };
    SetHeadDef(std::vector<ListColumn<COMBLEG>>{
        {"", 20, [](const COMBLEG&) { return std::string(); }, {}, &LegMarkCell},
        {"证券代码", 64, &COMBLEG::code},
        {"证券名称", 80, &COMBLEG::name},
        {"样本数量", 64, &COMBLEG::target, {.id = LEG_TARGET}},
        {"状态", 100, &LegState, {.growsToText = true}},
        {"委托方式",
         64,
         [this](const COMBLEG& leg) { return DirectionText(leg.side, leg.creditDirection, m_credit); },
         {},
         side},
        {"已开仓量", 64, &COMBLEG::filledQty, {.id = LEG_OPENED}},
        LegPrice("开仓均价", &COMBLEG::avgFillPrice),
        {"最新价", 56, &COMBLEG::latest, {.id = LEG_LATEST, .decimals = 3}},
        {"浮动盈亏", 72, &COMBLEG::floatingProfit, {.id = LEG_PROFIT, .decimals = 2}},
        {"待平仓", 64, &COMBLEG::pendingCloseQty, {.id = LEG_PENDING_CLOSE}},
        {"已平仓量", 64, &COMBLEG::closedQty, {.id = LEG_CLOSED}},
        LegPrice("平仓均价", &COMBLEG::avgClosePrice),
        {"开仓时间", 128, [](const COMBLEG& leg) { return DateText(leg.openDate) + " " + TimeText(leg.openTime); }},
        {"平仓时间", 128,
         [](const COMBLEG& leg) {
             return leg.closeDate > 0 ? DateText(leg.closeDate) + " " + TimeText(leg.closeTime) : std::string();
         }},
        {"资金账号", 88, &COMBLEG::fundAcct},
        {"备注", 120, &COMBLEG::status, {.growsToText = true}},
    });
    EnableSort(true);
    m_copyMenu = true;
}

int CVQList_CombStockDetail::OnCreate()
{
    // Both buttons test their callback when pressed, not when created, so the owner may set it
    // before or after the window exists.
    m_reorder = &AddBarButton(m_group, "补单", Blue, [this] {
        if (onReorder)
            onReorder();
    });
    m_close = &AddBarButton(m_group, "组合平仓", Green, [this] {
        if (onClose)
            onClose();
    });
    return CVQList_Base::OnCreate();
}

void CVQList_CombStockDetail::LayOutBands(CDC& dc, CRect& area)
{
    CRect bar = BottomBar(dc, area);
    PlaceFromLeft(bar, {{10, m_reorder, 60}});
    PlaceFromRight(bar, {{120, m_close, 80}});
}

// Takes the legs together with the head that says how to read them. Without a head every flag
// falls back to false, which is how Refresh clears the page. The head is only read during the call
// and no pointer to it is kept.
void CVQList_CombStockDetail::Show(std::vector<COMBLEG> legs, const COMBORDERHEAD* head)
{
    m_sells = head && !IsBuySide(head->side);
    m_credit = head && head->account.nAcctType == ACCT_TYPE_CREDIT;
    m_closing = head && head->round == COMB_ROUND_CLOSE;
    // The button exists only after OnCreate, and rows may be shown before that. A round that is
    // closing has nothing to re-order, so the button is disabled for it.
    if (m_reorder)
        m_reorder->Enable(!m_closing);
    SetListData(std::move(legs));
    Invalidate();
}

void CVQList_CombStockDetail::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const COMBLEG* leg = GetRecordData<COMBLEG>(record);
    if (!leg)
        return;
    // Set before the columns' own cases, which may replace it: a refused leg is grey except where
    // its target, profit or latest price takes a colour below.
    if (leg->state == COMB_STATE_REFUSED || leg->status.view() == kLegError)
        cell.textColor = kRefusedColour;
    // The single space is also a marker: the sold-basket cases test for it, so a zero stays blank
    // instead of turning into a lone minus sign.
    const auto blankWhenZero = [&](std::int64_t value) {
        if (value == 0)
            cell.text = " ";
    };
    switch (head.id) {
    case LEG_TARGET:
        blankWhenZero(leg->target);
        // A sold basket's quantities are owed.
        if (m_sells && cell.text != " ") {
            // On a sold basket a target of 500 shows as -500 in blue, while a zero stays blank.
            cell.text = "-" + cell.text;
            cell.textColor = Blue;
        }
        break;
    case LEG_OPENED:
    case LEG_PENDING_CLOSE:
    case LEG_CLOSED:
        // Picks the quantity that belongs to the column asked for, since the three columns share
        // the same blanking and sign.
        blankWhenZero(head.id == LEG_OPENED   ? leg->filledQty
                      : head.id == LEG_CLOSED ? leg->closedQty
                                              : leg->pendingCloseQty);
        if (m_sells && cell.text != " ")
            cell.text = "-" + cell.text;
        break;
    case LEG_PROFIT:
        // Compared with a small threshold because a sum of floating-point amounts rarely comes to
        // exactly zero. Leaving here also keeps the cell from getting a gain or loss colour.
        if (std::abs(leg->floatingProfit) < 0.00001) {
            cell.text = " ";
            break;
        }
        // A sold basket gains what the legs' prices lose.
        if (m_sells)
            cell.text = Format("%0.2f", -leg->floatingProfit);
        // Red is a gain and green a loss for the basket, after the sign was turned. With a
        // floating profit of 120, a bought basket shows 120.00 in red and a sold one -120.00 in
        // green; with -120 the sold one shows 120.00 in red.
        cell.textColor = (leg->floatingProfit > 0) != m_sells ? Red : Green;
        break;
    case LEG_LATEST:
        cell.text = PriceCellText(leg->latest, orderpricing::PriceDecimalsOf(leg->code.view(), leg->market.view()));
        // A leg without a latest price, or one exactly at the previous close, keeps the colour it
        // already had.
        if (leg->latest > 0 && leg->latest != leg->previousClose)
            cell.textColor = leg->latest > leg->previousClose ? Red : Green;
        break;
    default: break;
    }
}

namespace {

constexpr UINT kHoldingsTimer = 4099;
constexpr int kHoldingsInterval = 6000;

/// A sum in ten-thousand yuan, blank when there is none.
ListColumn<BasketHolding> TenThousands(std::string_view caption, int width, double BasketHolding::*value)
{
    // The column's value is divided, but the blank test looks at the undivided sum: 1234500 yuan
    // shows as 123.45, and a zero or negative sum shows nothing.
    return {caption,
            width,
            [value](const BasketHolding& row) { return row.*value / 10000; },
            {.decimals = 2},
            [value](const BasketHolding& row, ListCell& cell) {
                if (row.*value <= 0.000001)
                    cell.text = " ";
            }};
}

}  // namespace

CVQList_AcctHoldComb::CVQList_AcctHoldComb(const DeskServices& desk) : m_desk(desk)
{
    // Coverage is kept as a fraction and turned into a percentage here: 0.85 shows as 85.00.
    SetHeadDef(std::vector<ListColumn<BasketHolding>>{
        {"组合名称", 120, [](const BasketHolding& row) { return row.basket.name.str(); }},
        {"样本", 56, [](const BasketHolding& row) { return std::int64_t{row.basket.memberCount}; }},
        {"持仓数", 56, &BasketHolding::heldCount},
        {"覆盖率", 72, [](const BasketHolding& row) { return row.coverage * 100; }, {.decimals = 2}},
        TenThousands("持仓市值（万元）", 120, &BasketHolding::heldValue),
        {"持仓市值（份）",
         108,
         &BasketHolding::heldUnits,
         {.decimals = 2},
         [](const BasketHolding& row, ListCell& cell) {
             if (row.heldUnits <= 0.000001)
                 cell.text = " ";
         }},
        TenThousands("每份市值（万元）", 120, &BasketHolding::unitValue),
    });
    EnableSort(true);
}

int CVQList_AcctHoldComb::OnCreate()
{
    // A press with no line selected does nothing.
    m_close = &AddBarButton(m_group, "平仓", Green, [this] {
        if (const auto* row = GetSelectedData<BasketHolding>(); row && onClose)
            onClose(row->basket);
    });
    m_heldLabel = &m_group.AddLabel("账户全部持仓: 0 只");
    m_valueLabel = &m_group.AddLabel("市值: 0 万元");
    return CVQList_Base::OnCreate();
}

void CVQList_AcctHoldComb::LayOutBands(CDC& dc, CRect& area)
{
    CRect bar = BottomBar(dc, area);
    PlaceFromLeft(
        bar,
        {{30, m_close, 80}, {40, m_heldLabel, 180, BarItem::FixedWidth}, {30, m_valueLabel, 200, BarItem::FixedWidth}});
}

void CVQList_AcctHoldComb::OnShowWindow(bool shown)
{
    CVQList_Base::OnShowWindow(shown);
    // The timer stops while the page is hidden, so no account queries go out for rows that nobody
    // sees. When shown again the page refreshes at once instead of waiting out the first six
    // seconds.
    if (!shown) {
        KillTimer(kHoldingsTimer);
        return;
    }
    Refresh();
    SetTimer(kHoldingsTimer, kHoldingsInterval);
}

void CVQList_AcctHoldComb::OnTimer(UINT id)
{
    if (id == kHoldingsTimer)
        Refresh();
    else
        CVQList_Base::OnTimer(id);
}

// Rebuilds every row from the current account's last answer. With no account, or no query manager
// for it, the positions are empty and the baskets are still listed.
void CVQList_AcctHoldComb::Refresh()
{
    BasketHub& hub = m_desk.hub;
    const ACCTINFO* account = hub.CurrentAccount();
    const auto queries = account ? hub.accounts.GetDataMgr(account->nAcctType, account->nLinkId) : nullptr;
    if (queries)
        queries->SendRequest(FUN_FUNDS_AND_POSITIONS);  // for the next pass: the answer comes later
    // These are the rows already received, so the page trails the account by at least one round of
    // the timer.
    const std::vector<tagAns_Fun1023_1> positions =
        queries ? queries->Rows<tagAns_Fun1023_1>() : std::vector<tagAns_Fun1023_1>();
    baskets::CVQBasketStore& store = m_desk.baskets;
    std::vector<BasketHolding> rows;
    // Every stored basket of either type gets a row, held or not. Each is measured on its own
    // against the full list of positions; nothing here divides a position between baskets that
    // share a security.
    for (const baskets::VQCOMBHEAD& basket :
         store.GetVQCombHeadInfoByType(baskets::COMB_TYPE_USER | baskets::COMB_TYPE_SYSTEM))
        rows.push_back(
            MeasureHolding(basket, store.GetVQCombDetailInfo(basket), positions, LegQuotesOf(m_desk.quotes)));
    SetListData(std::move(rows));
    m_heldLabel->SetText(Format("账户全部持仓: %d 只", static_cast<int>(positions.size())));
    // The funds may not have been answered yet, in which case the label shows zero; otherwise the
    // market value is divided into ten-thousand yuan, as in the columns.
    const auto funds = queries ? queries->FirstRow<tagAns_Fun1023_0>() : std::nullopt;
    m_valueLabel->SetText(funds ? Format("市值: %0.2f 万元", funds->dMarketValue / 10000) : "市值: 0 万元");
    Invalidate();
}

// The deals and orders pages are built on m_account, so it has to stay declared ahead of them. The
// callbacks set below read the order's id when they are called, so they follow whichever order is
// shown and are set only once.
BasketDetailTabs::BasketDetailTabs(const DeskServices& desk)
    : m_desk(desk), m_account(ACCT_TYPE_STOCK, desk.hub.accounts), m_cancellable(desk), m_deals(m_account),
      m_orders(m_account, {"时间", "类别", " 合同号", "代码", "证券名称", "委托数量", "委托价格", "成交数量",
                           "成交均价", "撤单数量", "委托日期", "备注", "市场", "批号"}),
      m_holdings(desk)
{
    m_cancellable.currentOrder = [this] { return Order(); };
    m_members.onClose = [this] { CloseOrder(); };
    m_holdings.onClose = [this](const baskets::VQCOMBHEAD& basket) {
        if (onCloseHeld)
            onCloseHeld(basket);
    };
    m_members.onReorder = [this] {
        LogUsage(kUsageReorder);
        // Only a missing selection is reported here. The pages are refreshed when the re-order
        // window returns true, to bring in what it changed.
        if (m_orderId == 0)
            VQMessageBox(this, "请先选择组合单！", "提示", MB_ICONINFORMATION);
        else if (OpenReorderWindow(this, m_desk, m_orderId))
            Refresh();
    };
    // Without an order the source gives an empty list, which is how Reload clears the page; the
    // orders page works the same way.
    m_deals.SetSource([this] {
        const auto order = Order();
        return order ? order->Deals() : std::vector<tagAns_Fun1027>();
    });
    m_orders.SetSource([this] {
        const auto order = Order();
        return order ? order->Orders() : std::vector<tagAns_Fun1024>();
    });
}

std::shared_ptr<CCombOrderData> BasketDetailTabs::Order() const
{
    // Looked up by id on each call instead of being kept, so an order deleted meanwhile comes back
    // as null. The shared pointer keeps a found order alive for as long as the caller holds it.
    return m_orderId > 0 ? m_desk.hub.orders.FindOrder(m_orderId) : nullptr;
}

std::vector<CVQWnd*> BasketDetailTabs::Pages()
{
    // The order must match the tab captions and kCancellableTab, because ShowPage picks a page by
    // the index of its tab.
    return {&m_members, &m_cancellable, &m_deals, &m_orders, &m_holdings};
}

void BasketDetailTabs::CreateCtrl()
{
    m_ticketButton = &m_group.AddButton("账户查询", kTicketButton);
    for (std::size_t index = 0; index < kDetailTabs.size(); ++index)
        m_tabBar.AddTabItem({.text = std::string(kDetailTabs[index]), .id = kFirstTabId + static_cast<int>(index)});
    // Pages that already have a window are skipped. The new ones start hidden, and SelectTab then
    // shows the first.
    for (CVQWnd* page : Pages())
        if (page && !page->GetSafeHwnd()) {
            page->Create({}, this, 0);
            page->ShowWindow(false);
        }
    SelectTab(0);
}

void BasketDetailTabs::OnDestroy()
{
    // The manager keys the shown order by this window's address. An entry left behind would keep
    // the order in the pass for shown orders after the window is gone.
    m_desk.hub.orders.SelectOrder(this, 0);
    CVQWnd_Base::OnDestroy();
}

void BasketDetailTabs::ResetCtrlPos(const CRect& area)
{
    // The button sits on the tab strip itself, and the pages fill what is below it: with the
    // area's top at 100, the button spans 101 to 122 and the pages start at 123.
    m_ticketButton->Place({area.left + 400, area.top + 1, area.left + 480, area.top + kDetailTabHeight - 1});
    m_tabBar.SetTabPos({area.left + 1, area.top, area.right, area.top + kDetailTabHeight});
    for (CVQWnd* page : Pages())
        if (page && page->GetSafeHwnd())
            page->MoveWindow({area.left, area.top + kDetailTabHeight, area.right, area.bottom});
}

// Takes a tab's id, not its index, and ignores ids outside the tabs' range. One page is shown and
// the others hidden, which also starts and stops the holdings page's timer through OnShowWindow.
void BasketDetailTabs::ShowPage(int page)
{
    const int index = page - kFirstTabId;
    if (index < 0 || index >= static_cast<int>(kDetailTabs.size()))
        return;
    m_current = index;
    const std::vector<CVQWnd*> pages = Pages();
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        if (pages[i] && pages[i]->GetSafeHwnd())
            pages[i]->ShowWindow(i == index);
    Invalidate();
}

void BasketDetailTabs::OnCtrlGroupCommand(UINT id)
{
    if (id == kTicketButton)
        OpenTicket();
}

void BasketDetailTabs::OpenTicket()
{
    if (const ACCTINFO* account = m_desk.hub.CurrentAccount())
        ShowTicketOfAccount(*account);
}

void BasketDetailTabs::SelectTab(int index)
{
    // Moves the bar's selection and changes the page itself, so that the two agree when a tab is
    // chosen from code.
    m_tabBar.SetCurSelTo(kFirstTabId + index);
    ShowPage(kFirstTabId + index);
}

void BasketDetailTabs::CloseOrder()
{
    const auto order = Order();
    if (!order) {
        VQMessageBox(this, "请先选择组合单！", "提示", MB_ICONINFORMATION);
        return;
    }
    // A refusal ends the close with its text. Orders that are still working get a warning and a
    // jump to the page that lists them; other refusals are only shown.
    if (const auto refusal = CloseRefusal(*order)) {
        const bool working = *refusal == kStillWorking;
        VQMessageBox(this, *refusal, "提示", working ? MB_ICONWARNING : MB_ICONINFORMATION);
        // Where they can be cancelled.
        if (working)
            SelectTab(kCancellableTab);
        return;
    }
    if (onCloseOrder)
        onCloseOrder(m_orderId);
}

void BasketDetailTabs::ShowOrder(std::int64_t orderId)
{
    // Done only when another order is chosen. The checks belong to the previous order's lines, and
    // each SelectOrder brings the manager's next pass forward, which repeated calls for the same
    // order should not do.
    if (orderId != m_orderId) {
        m_cancellable.CheckAll(false);
        m_desk.hub.orders.SelectOrder(this, orderId);
    }
    // Set before Refresh, which reads it directly and through the pages' sources.
    m_orderId = orderId;
    Refresh();
}

void BasketDetailTabs::Refresh()
{
    // Both the order and its record must still exist. If either is gone, the pages are cleared as
    // if nothing had been chosen.
    const auto order = Order();
    const auto record = order ? m_desk.hub.orders.FindOrderInfo(m_orderId) : std::nullopt;
    if (!order || !record) {
        // The exchange forgets the id and tells whether there was one, so the manager hears of the
        // loss once and not on each later refresh.
        if (std::exchange(m_orderId, 0) != 0)
            m_desk.hub.orders.SelectOrder(this, 0);
        m_members.Show({}, nullptr);
        m_cancellable.Show({}, nullptr);
    } else {
        // The head is lent from a local copy of the record, which is enough because both Show
        // methods take what they need from it before they return.
        m_members.Show(order->LegRows(), &record->head);
        m_cancellable.Show(order->GetCancellable(), &record->head);
    }
    // Reloaded last, once the id is settled: the sources look the order up again and give nothing
    // if it was just cleared.
    m_deals.Reload();
    m_orders.Reload();
}

}  // namespace tt::trading::basketorders

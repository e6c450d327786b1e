/*
 * Builds the list of the current position's legs and the pane around it, with a caption and leg
 * counts. Rows are copied from the position book by RefreshRows, while totals and the reorder
 * button come from the position's head through FollowHead. Book events and a repeating timer drive
 * both, and onChanged then makes the pane recount. The pane must set the list's callbacks before
 * creating its window, because creation starts those events and the timer.
 */
#include "base/Format.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/RecordTimes.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"
#include "trading/tickets/common/api/ButtonFaces.h"
#include "trading/tickets/common/api/QueryList.h"

namespace tt::strategy::desk {
namespace {

// This is the timer's id, not a duration; the period below is in milliseconds.
constexpr UINT kTotalsTimer = 1000;
constexpr int kTotalsPeriod = 2000;
// Floating-point residue within these bounds counts as zero, for blanking amounts and for
// colouring profit.
constexpr double kNoAmount = 0.00005, kNoProfit = 0.0005;
// COLORREF keeps red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000, kWhite = 0xFFFFFF;

std::string AmountOrBlank(double value, const char* format)
{
    return value > kNoAmount ? Format(format, value) : std::string(" ");
}

// Must run after a column has chosen its own colour, since it overwrites that colour on the cursor
// row.
void OnCursorWhite(ListCell& cell)
{
    if (cell.isCursor)
        cell.textColor = kWhite;
}

/// A figure of a leg that its orders give: blank while the position read back has not taken them up.
ListColumn<STRATEGYTLLEG> FromOrders(ListColumn<STRATEGYTLLEG> column)
{
    return BlankWhileUnknown(std::move(column),
                             [](const STRATEGYTLLEG& leg) { return leg.status.view() == trading::kStateUnknown; });
}

// The lambdas keep references to positions and quotes, so both must outlive the returned columns.
std::vector<ListColumn<STRATEGYTLLEG>> StatusColumns(StrategyPositionBook& positions, const trading::DeskQuotes& quotes)
{
    using Leg = STRATEGYTLLEG;
    const ListColumnOptions right{.align = ListAlign::Right};
    const auto pendingIcon = [&positions](const Leg& leg, ListCell& cell) {
        if (positions.IsLegReportPending(positions.GetCurTLId(), leg.code.view()))
            cell.icon = &trading::UnansweredOrderIcon();
    };
    // Colours the status text by the leg's side: red for buy, blue for sell, black for anything
    // else.
    const auto sideColor = [](const Leg& leg, ListCell& cell) {
        cell.textColor = leg.side == SIDE_BUY ? kRed : leg.side == SIDE_SELL ? kBlue : 0;
        OnCursorWhite(cell);
    };
    const auto profitColor = [](const Leg& leg, ListCell& cell) {
        if (leg.profit > kNoProfit)
            cell.textColor = kRed;
        else if (leg.profit < -kNoProfit)
            cell.textColor = kBlue;
        OnCursorWhite(cell);
    };
    // Compares the price with the previous close: against a close of 10.00, 10.20 is red, 9.80
    // green and 10.00 black. Without a quote the colour is left alone, as the cell's text is
    // blank.
    const auto lastColor = [&quotes](const Leg& leg, ListCell& cell) {
        const auto quote = quotes.Quote(leg.code.view(), leg.market.view());
        if (!quote)
            return;
        const double last = quote->currentPrice(), reference = quote->lastClose;
        cell.textColor = last > reference ? kRed : last < reference ? kGreen : 0;
        OnCursorWhite(cell);
    };
    return {
        {"  ", 25, [](const Leg&) { return std::string(); }, {}, pendingIcon},
        {"证券代码", 56, [](const Leg& leg) { return leg.code.view(); }},
        {"证券名称", 72, [](const Leg& leg) { return leg.name.view(); }},
        {"样本数量", 56, &Leg::targetQty},
        // A refusal names the broker's reason, which is longer than any width given.
        {"状态", 184, [](const Leg& leg) { return leg.status.view(); }, {.growsToText = true}, sideColor},
        FromOrders({"开仓数量", 72, &Leg::openedQty}),
        FromOrders({"待开仓", 56, &Leg::toOpenQty}),
        FromOrders({"待平仓", 56, &Leg::toCloseQty}),
        {"最新价", 64,
         [&quotes](const Leg& leg) {
             const auto quote = quotes.Quote(leg.code.view(), leg.market.view());
             // Before its first trade the previous close is its price.
             return quote ? Format("%0.3f", quote->currentPrice()) : std::string(" ");
         },
         right, lastColor},
        FromOrders({"浮动盈亏", 80,
                    [](const Leg& leg) { return leg.profit == 0 ? std::string() : Format("%0.2f", leg.profit); }, right,
                    profitColor}),
        FromOrders({"账户持仓", 72, &Leg::holdingQty}),
        FromOrders({"开仓金额", 88, [](const Leg& leg) { return AmountOrBlank(leg.openAmount, "%0.3f"); }, right}),
        FromOrders({"开仓均价", 72, [](const Leg& leg) { return AmountOrBlank(leg.openAvgPrice, "%0.3f"); }, right}),
        FromOrders(
            {"平仓数量", 72,
             [](const Leg& leg) { return leg.closedQty != 0 ? std::to_string(leg.closedQty) : std::string(" "); },
             right}),
        FromOrders({"平仓金额", 88, [](const Leg& leg) { return AmountOrBlank(leg.closeAmount, "%0.3f"); }, right}),
        FromOrders({"平仓均价", 72, [](const Leg& leg) { return AmountOrBlank(leg.closeAvgPrice, "%0.2f"); }, right}),
        {"开仓时间", 168, [](const Leg& leg) { return trading::DateTimeText(leg.openDate, leg.openTime, " "); }},
        {"平仓时间", 168, [](const Leg& leg) { return trading::DateTimeText(leg.closeDate, leg.closeTime, " "); }},
    };
}

}  // namespace

// While opening or opened, a leg is measured against its target; in other phases, against what was
// actually opened. With target 300, opened 200 and closed 200, it is unfinished in the first case
// and finished in the second. A leg that opened nothing has nothing left to close.
bool IsLegUnfinished(const STRATEGYTLLEG& leg, int phase)
{
    if (phase == TL_OPENING || phase == TL_OPENED)
        return leg.openedQty < leg.targetQty;
    return leg.closedQty < leg.openedQty;
}

std::string StatusCaption(const std::optional<STRATEGYTLHEAD>& current)
{
    if (!current)
        return " ";
    // Trailing line breaks in the stored name would split the one-line caption, so they are
    // stripped from this copy.
    std::string name = current->strategyName.str();
    while (!name.empty() && (name.back() == '\r' || name.back() == '\n'))
        name.pop_back();
    return Format("%s：%s", name, FormatTLProgress(*current));
}

// --- The legs of the current position ---

StrategyLegList::StrategyLegList(const DeskServices& desk) : m_desk(desk)
{
    EnableSort(false);
    SetListItemOrder(true, 24);
    SetHeadDef(StatusColumns(m_desk.positions, m_desk.quotes));
}

// The base class goes first, and its failure aborts creation before anything is registered. The
// observer registration and the timer both need the window to exist.
int StrategyLegList::OnCreate()
{
    if (CVQList_PositionLegs::OnCreate() < 0)
        return -1;
    m_desk.positions.RegObserver(GetSafeHwnd());
    SetTimer(kTotalsTimer, kTotalsPeriod);
    RefreshRows();
    FollowHead();
    return 0;
}

void StrategyLegList::SetFilter(int filter)
{
    m_filter = filter;
    RefreshRows();
}

// Filter 0 keeps every leg; any other value keeps the unfinished ones. Without a current position
// the list becomes empty.
void StrategyLegList::RefreshRows()
{
    StrategyPositionBook& positions = m_desk.positions;
    const auto current = positions.GetCurTLHead();
    std::vector<STRATEGYTLLEG> rows;
    for (const TLLeg& leg : current ? positions.GetCurTLLegs() : std::vector<TLLeg>{})
        if (m_filter == 0 || IsLegUnfinished(leg.row, current->phase))
            rows.push_back(leg.row);
    // Read back, the legs hold only what the file kept until the account has told the day; and what the account
    // last told while it cannot tell more, which the status line says.
    if (current && !OrdersKnown(*current))
        for (STRATEGYTLLEG& row : rows)
            row.status = trading::kStateUnknown;
    SetListData(std::move(rows));
}

// Without a current position the totals keep their last values, but the reorder button is still
// re-evaluated. A missing account is passed to CanRebuy as an empty account number.
void StrategyLegList::FollowHead()
{
    const auto current = m_desk.positions.GetCurTLHead();
    if (current)
        ShowTotals(current->profit, current->fees, OrdersKnown(*current));
    const auto account = m_desk.accounts.GetCurAcctInfo();
    EnableReorder(CanRebuy(current, account ? account->szAcctNo.view() : std::string_view()));
}

// Only a change of the current position's legs, or a switch to another position, rebuilds the
// rows. Deleting a position clears the list only once the book holds none.
void StrategyLegList::OnTradeNotify(WPARAM event, LPARAM change)
{
    StrategyPositionBook& positions = m_desk.positions;
    if (event == STRATEGY_EVENT_CUR_TL_CHANGED && (change == CUR_TL_LEGS || change == CUR_TL_SWITCHED)) {
        RefreshRows();
        FollowHead();
        onChanged();
        Invalidate();
    } else if (event == STRATEGY_EVENT_TL_TOTALS || event == STRATEGY_EVENT_TL_OPENED) {
        // A new position, or the account's positions marked again, changes what "补单" may do.
        FollowHead();
        onChanged();
    } else if (event == STRATEGY_EVENT_TL_DELETED && positions.GetTLHeadList().empty()) {
        ClearListData();
        onChanged();
    }
}

// Refreshes totals, button, counts and the drawing without rebuilding rows, so leg figures stay as
// RefreshRows last copied them. Other timers belong to the base class.
void StrategyLegList::OnTimer(UINT id)
{
    if (id != kTotalsTimer)
        return CVQList_PositionLegs::OnTimer(id);
    FollowHead();
    onChanged();
    Invalidate();
}

void StrategyLegList::Reorder()
{
    if (RunRebuy(this, m_desk, showOrders))
        showOrders();
}

// --- The pane ---

CWnd& StrategyStatusTab::CreateLegs()
{
    // The list calls these callbacks without checking that they are set, so they are assigned
    // before Create starts the timer and notifications.
    m_list.onChanged = [this] { Recount(); };
    m_list.showOrders = [this] { showOrders(); };
    m_list.Create({}, this);
    m_list.Show();
    Recount();
    return m_list;
}

void StrategyStatusTab::FilterLegs(trading::LegFilter filter)
{
    m_list.SetFilter(filter == trading::LegFilter::Unfinished ? 1 : 0);
}

// Counts from the book rather than the list's rows, so the filter does not affect the figures.
// Each unfinished leg adds 1: three legs with one unfinished give 3 and 1. No current position
// gives a blank caption and two zeros.
void StrategyStatusTab::Recount()
{
    StrategyPositionBook& positions = m_desk.positions;
    const auto current = positions.GetCurTLHead();
    int all = 0, unfinished = 0;
    if (current) {
        for (const TLLeg& leg : positions.GetCurTLLegs()) {
            ++all;
            unfinished += IsLegUnfinished(leg.row, current->phase);
        }
    }
    ShowCounts(StatusCaption(current), all, unfinished);
}

}  // namespace tt::strategy::desk

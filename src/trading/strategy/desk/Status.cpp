#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/RecordTimes.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/UserInfoMgr.h"
#include "trading/tickets/common/api/ButtonFaces.h"
#include "trading/tickets/common/api/QueryList.h"

namespace tt::strategy::desk {
namespace {

constexpr UINT kTotalsTimer = 1000, IDC_ALL = 40000, IDC_UNFINISHED = 40001, IDC_REBUY = 40002;
constexpr int kTotalsPeriod = 2000, kFooterHeight = 30;
constexpr double kNoAmount = 0.00005, kNoProfit = 0.0005;
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000, kWhite = 0xFFFFFF, kLoss = 0xBD8109;

std::string AmountOrBlank(double value, const char* format)
{
    return value > kNoAmount ? Format(format, value) : std::string(" ");
}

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

std::vector<ListColumn<STRATEGYTLLEG>> StatusColumns(TLMgr& positions)
{
    using Leg = STRATEGYTLLEG;
    const ListColumnOptions right{.align = ListAlign::Right};
    const auto pendingIcon = [&positions](const Leg& leg, ListCell& cell) {
        if (positions.IsLegReportPending(positions.GetCurTLId(), leg.code.view()))
            cell.icon = &trading::UnansweredOrderIcon();
    };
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
    const auto lastColor = [](const Leg& leg, ListCell& cell) {
        const auto quote = quotes::GetQuoteByCode(leg.code.view(), leg.market.view());
        if (!quote)
            return;
        const double last = (*quote)[Field::Last], reference = quote->lastClose;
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
         [](const Leg& leg) {
             const auto quote = quotes::GetQuoteByCode(leg.code.view(), leg.market.view());
             return quote ? Format("%0.3f", (*quote)[Field::Last]) : std::string(" ");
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
    std::string name = current->strategyName.str();
    while (!name.empty() && (name.back() == '\r' || name.back() == '\n'))
        name.pop_back();
    return Format("%s：%s", name, FormatTLProgress(*current));
}

// --- The legs of the current position ---

CVQList_StrategyStatus::CVQList_StrategyStatus(const DeskServices& desk) : m_desk(desk)
{
    EnableSort(false);
    SetListItemOrder(true, 24);
    SetHeadDef(StatusColumns(m_desk.positions));
}

int CVQList_StrategyStatus::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_rebuy = &m_group.AddButton("补单", IDC_REBUY);
    m_desk.positions.RegObserver(GetSafeHwnd());
    SetTimer(kTotalsTimer, kTotalsPeriod);
    RefreshRows();
    FollowHead();
    return 0;
}

void CVQList_StrategyStatus::SetFilter(int filter)
{
    m_filter = filter;
    RefreshRows();
}

void CVQList_StrategyStatus::RefreshRows()
{
    TLMgr& positions = m_desk.positions;
    const auto current = positions.GetCurTLHead();
    std::vector<STRATEGYTLLEG> rows;
    for (const TLLeg& leg : current ? positions.GetCurTLLegs() : std::vector<TLLeg>{})
        if (m_filter == 0 || IsLegUnfinished(leg.row, current->phase))
            rows.push_back(leg.row);
    // Read back, the legs hold only what the file kept until the account has told the day.
    if (current && current->ordersUnread)
        for (STRATEGYTLLEG& row : rows)
            row.status = trading::kStateUnknown;
    SetListData(std::move(rows));
}

void CVQList_StrategyStatus::FollowHead()
{
    const auto current = m_desk.positions.GetCurTLHead();
    if (current) {
        m_profit = current->profit;
        m_fees = current->fees;
        m_known = !current->ordersUnread;
    }
    const auto account = m_desk.accounts.GetCurAcctInfo();
    m_rebuy->Enable(CanRebuy(current, account ? account->szAcctNo.view() : std::string_view()));
}

void CVQList_StrategyStatus::OnTradeNotify(WPARAM event, LPARAM change)
{
    TLMgr& positions = m_desk.positions;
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

void CVQList_StrategyStatus::OnTimer(UINT id)
{
    if (id != kTotalsTimer)
        return CVQList_Base::OnTimer(id);
    FollowHead();
    onChanged();
    Invalidate();
}

void CVQList_StrategyStatus::LayOutBands(CDC& dc, CRect& area)
{
    const CRect footer = trading::FramedFooter(dc, area, kFooterHeight);
    trading::TextRun totals(dc, {footer.left + 10, footer.top + 5});
    const std::string profit = m_known ? Format("%0.2f", m_profit) : "--",
                      fees = m_known ? Format("%0.2f", m_fees) : "--";
    const int perCharacter = dc.TextWidth("0");
    totals.Write("浮动盈亏：", 0, dc.TextWidth("浮动盈亏：") + 2);
    totals.Write(profit,
                 !m_known                ? 0
                 : m_profit > kNoAmount  ? kRed
                 : m_profit < -kNoAmount ? kLoss
                                         : 0,
                 perCharacter * static_cast<int>(profit.size()));
    totals.Write("元", 0, dc.TextWidth("元") + 22);
    totals.Write("预估费用：", 0, dc.TextWidth("预估费用：") + 2);
    totals.Write(fees, 0, perCharacter * static_cast<int>(fees.size()));
    totals.Write("元", 0, 0);
    m_rebuy->Place({footer.right - 80, footer.top + 6, footer.right - 20, footer.top + 25});
}

LRESULT CVQList_StrategyStatus::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTRLGROUP_COMMAND && wParam == IDC_REBUY) {
        if (RunRebuy(this, m_desk, showOrders))
            showOrders();
        return 1;
    }
    return CVQList_Base::OnMessage(message, wParam, lParam);
}

// --- The pane ---

void CVQWnd_StrategyStatus::CreateCtrl()
{
    m_list.onChanged = [this] { ShowCounts(); };
    m_list.showOrders = [this] { showOrders(); };
    m_list.Create({}, this);
    m_list.Show();
    m_allItem = &m_group.AddCheck("全部(0)", &m_all, IDC_ALL);
    m_unfinishedItem = &m_group.AddCheck("未完成(0)", &m_unfinished, IDC_UNFINISHED);
    ShowCounts();
}

void CVQWnd_StrategyStatus::ResetCtrlPos(const CRect& r)
{
    m_unfinishedItem->Place({r.right - 85, r.top + 2, r.right - 25, r.top + 20});
    m_allItem->Place({r.right - 155, r.top + 2, r.right - 95, r.top + 20});
    m_list.MoveWindow({r.left, r.top + 20, r.right, r.bottom});
}

void CVQWnd_StrategyStatus::OnCtrlGroupCommand(UINT id)
{
    if (id != IDC_ALL && id != IDC_UNFINISHED)
        return;
    // The two boxes choose one filter, as radio buttons do.
    m_unfinished = id == IDC_UNFINISHED;
    m_all = !m_unfinished;
    m_group.UpdateData(false);
    m_list.SetFilter(m_unfinished);
}

void CVQWnd_StrategyStatus::ShowCounts()
{
    TLMgr& positions = m_desk.positions;
    const auto current = positions.GetCurTLHead();
    int all = 0, unfinished = 0;
    if (current) {
        for (const TLLeg& leg : positions.GetCurTLLegs()) {
            ++all;
            unfinished += IsLegUnfinished(leg.row, current->phase);
        }
    }
    m_allItem->SetText(Format("全部(%d)", all));
    m_unfinishedItem->SetText(Format("未完成(%d)", unfinished));
    m_caption = StatusCaption(current);
    Invalidate();
}

void CVQWnd_StrategyStatus::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, trading::TradeColor::Background);
    dc.TextOut(client.left + 10, client.top + 5, m_caption, 0);
    DrawCtrls(dc);
}

}  // namespace tt::strategy::desk

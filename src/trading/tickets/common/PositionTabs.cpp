#include "trading/tickets/common/api/PositionTabs.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/orderpricing/api/PriceModes.h"
#include "trading/tickets/common/api/QueryList.h"

namespace tt::trading {
namespace {

enum : UINT { ID_LEGS_ALL = 40000, ID_LEGS_UNFINISHED = 40001, ID_REORDER = 40002 };
enum : UINT { ID_SHOW_CANCELLABLE = 40001, ID_SHOW_ALL = 40002 };
enum : UINT {
    ID_ORDERS_CHASE = 40002,
    ID_ORDERS_CANCEL = 40003,
    ID_ORDERS_TICK_ALL = 40006,
    ID_ORDERS_TICK_BUYS = 40007,
    ID_ORDERS_TICK_SELLS = 40008,
};
constexpr int kTotalsHeight = 30, kOrdersBandHeight = 26, kTabHeadHeight = 20;
constexpr double kNoAmount = 0.00005;
constexpr COLORREF kProfit = 0x0000FF, kLoss = 0xBD8109;

/// The line above a tab's lists, on the trading background.
void DrawTabHead(CDC& dc, const CRect& client, std::string_view line)
{
    dc.FillSolidRect(client, TradeColor::Background);
    dc.TextOut(client.left + 10, client.top + 5, line, 0);
}

}  // namespace

// The status tab

void CVQWnd_StatusTab::CreateCtrl()
{
    m_allItem = &m_group.AddCheck("全部(0)", &m_all, ID_LEGS_ALL);
    m_unfinishedItem = &m_group.AddCheck("未完成(0)", &m_unfinished, ID_LEGS_UNFINISHED);
    m_legs = &CreateLegs();
}

void CVQWnd_StatusTab::ResetCtrlPos(const CRect& r)
{
    m_unfinishedItem->Place({r.right - 85, r.top + 2, r.right - 25, r.top + 20});
    m_allItem->Place({r.right - 155, r.top + 2, r.right - 95, r.top + 20});
    m_legs->MoveWindow({r.left, r.top + kTabHeadHeight, r.right, r.bottom});
}

void CVQWnd_StatusTab::OnCtrlGroupCommand(UINT id)
{
    if (id != ID_LEGS_ALL && id != ID_LEGS_UNFINISHED)
        return;
    // The two boxes choose one filter, as radio buttons do.
    m_unfinished = id == ID_LEGS_UNFINISHED;
    m_all = !m_unfinished;
    m_group.UpdateData(false);
    FilterLegs(m_unfinished ? LegFilter::Unfinished : LegFilter::All);
}

void CVQWnd_StatusTab::ShowCounts(std::string caption, int all, int unfinished)
{
    m_allItem->SetText(Format("全部(%d)", all));
    m_unfinishedItem->SetText(Format("未完成(%d)", unfinished));
    m_caption = std::move(caption);
    Invalidate();
}

void CVQWnd_StatusTab::OnDraw(CDC& dc)
{
    DrawTabHead(dc, GetClientRect(), m_caption);
    DrawCtrls(dc);
}

// The legs

int CVQList_PositionLegs::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_reorder = &m_group.AddButton("补单", ID_REORDER);
    return 0;
}

void CVQList_PositionLegs::ShowTotals(double profit, double fees, bool known)
{
    if (profit == m_profit && fees == m_fees && known == m_known)
        return;
    m_profit = profit;
    m_fees = fees;
    m_known = known;
    Invalidate();
}

void CVQList_PositionLegs::EnableReorder(bool enabled)
{
    m_reorder->Enable(enabled);
}

void CVQList_PositionLegs::LayOutBands(CDC& dc, CRect& area)
{
    // The figures are written at fixed steps, a digit's width for each of their characters.
    constexpr int kLabelWidth = 60, kDigitWidth = 6, kAfterUnit = 22;
    const CRect footer = FramedFooter(dc, area, kTotalsHeight);
    TextRun totals(dc, {footer.left + 10, footer.top + 7});
    const std::string profit = m_known ? Format("%0.2f", m_profit) : "--",
                      fees = m_known ? Format("%0.2f", m_fees) : "--";
    totals.Write("浮动盈亏：", 0, kLabelWidth);
    totals.Write(profit,
                 !m_known                ? 0
                 : m_profit > kNoAmount  ? kProfit
                 : m_profit < -kNoAmount ? kLoss
                                         : 0,
                 kDigitWidth * static_cast<int>(profit.size()));
    totals.Write("元", 0, kAfterUnit);
    totals.Write("预估费用：", 0, kLabelWidth);
    totals.Write(fees, 0, kDigitWidth * static_cast<int>(fees.size()));
    totals.Write("元", 0, 0);
    m_reorder->Place(CRect::At({footer.right - 80, footer.top + 7}, {60, 18}));
}

LRESULT CVQList_PositionLegs::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTRLGROUP_COMMAND && wParam == ID_REORDER) {
        Reorder();
        return 1;
    }
    return CVQList_Base::OnMessage(message, wParam, lParam);
}

// The cancellable orders

CVQList_PositionOrders::CVQList_PositionOrders(PositionOrdersRule rule) : m_rule(rule)
{
    SetListItemOrder(true);
    EnableCheck(true);
}

int CVQList_PositionOrders::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_tickAll = &m_group.AddCheck("全选", &m_all, ID_ORDERS_TICK_ALL);
    m_tickBuys = &m_group.AddCheck("买单(0)", &m_buys, ID_ORDERS_TICK_BUYS);
    m_tickSells = &m_group.AddCheck("卖单(0)", &m_sells, ID_ORDERS_TICK_SELLS);
    m_chaseLabel = &m_group.AddLabel("追单价格");
    m_chaseModes = &m_group.AddCombo(orderpricing::GetPriceModeList(orderpricing::PRICE_TABLE_PLAIN), &m_chaseMode);
    m_cancel = &m_group.AddButton("撤单", ID_ORDERS_CANCEL);
    m_chase = &m_group.AddButton("撤单追单", ID_ORDERS_CHASE);
    return 0;
}

std::int32_t CVQList_PositionOrders::ChaseMode()
{
    m_group.UpdateData(true);
    return m_chaseMode;
}

std::set<std::string> CVQList_PositionOrders::TickedContracts() const
{
    std::set<std::string> ticked;
    for (const int record : GetCheckedRecords())
        ticked.insert(ContractOfRecord(record));
    return ticked;
}

void CVQList_PositionOrders::Retick(const std::set<std::string>& ticked, bool keepTicks)
{
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, ticked.contains(ContractOfRecord(record)));
    if (!keepTicks) {
        m_all = m_buys = m_sells = 0;
        m_group.UpdateData(false);
    } else if (m_rule.filterStands && (m_buys || m_sells)) {
        TickFilter(m_buys ? OrderFilter::Buy : OrderFilter::Sell);
    }
    CountFilters();
    Invalidate();
}

void CVQList_PositionOrders::CountFilters()
{
    int buys = 0, sells = 0;
    for (int record = 0; record < GetRecordCount(); ++record) {
        const OrderFilter filter = FilterOfRecord(record);
        buys += filter == OrderFilter::Buy;
        sells += filter == OrderFilter::Sell;
    }
    m_tickBuys->SetText(Format("买单(%d)", buys));
    m_tickSells->SetText(Format("卖单(%d)", sells));
}

void CVQList_PositionOrders::EnableCancels(bool enabled)
{
    m_cancel->Enable(enabled);
    m_chase->Enable(enabled);
}

void CVQList_PositionOrders::TickFilter(std::optional<OrderFilter> filter)
{
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, filter && FilterOfRecord(record) == *filter);
    Invalidate();
}

void CVQList_PositionOrders::TickAll(bool ticked)
{
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, ticked);
    Invalidate();
}

void CVQList_PositionOrders::ClearTicks()
{
    TickAll(false);
    m_all = 0;
    if (!m_rule.filterStands)
        m_buys = m_sells = 0;
    m_group.UpdateData(false);
}

void CVQList_PositionOrders::OnLButtonDblClkOnListRecord(int line)
{
    // A double click ticks or unticks the order, as its box does.
    if (const int record = GetDataBufferRecord(line); record >= 0) {
        SetCheck(record, !GetCheck(record));
        Invalidate();
    }
    CVQList_Base::OnLButtonDblClkOnListRecord(line);
}

void CVQList_PositionOrders::LayOutBands(CDC& dc, CRect& area)
{
    const CRect band = FramedFooter(dc, area, kOrdersBandHeight);
    const int top = band.top + 5, bottom = band.top + 23, x = band.left;
    m_tickAll->Place({x + 10, top, x + 60, bottom});
    m_tickBuys->Place({x + 65, top, x + 130, bottom});
    m_tickSells->Place({x + 135, top, x + 200, bottom});
    m_chaseLabel->Place({x + 250, top, x + 305, bottom});
    m_chaseModes->Place({x + 307, top - 1, x + 387, bottom});
    m_cancel->Place({band.right - 70, top - 1, band.right - 30, bottom});
    m_chase->Place({band.right - 150, top - 1, band.right - 80, bottom});
}

LRESULT CVQList_PositionOrders::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CTRLGROUP_COMMAND)
        return CVQList_Base::OnMessage(message, wParam, lParam);
    m_group.UpdateData(true);
    switch (wParam) {
    case ID_ORDERS_CANCEL:
    case ID_ORDERS_CHASE:
        if (GetCheckedRecords().empty())
            VQMessageBox(this, "请勾选要进行撤单/追单的记录!", "提示", MB_ICONINFORMATION);
        else
            CancelTicked(wParam == ID_ORDERS_CHASE);
        ClearTicks();
        break;
    case ID_ORDERS_TICK_ALL:
        m_buys = m_sells = 0;
        m_group.UpdateData(false);
        TickAll(m_all != 0);
        break;
    case ID_ORDERS_TICK_BUYS:
    case ID_ORDERS_TICK_SELLS: {
        const bool buys = wParam == ID_ORDERS_TICK_BUYS;
        const bool chosen = (buys ? m_buys : m_sells) != 0;
        m_all = 0;
        (buys ? m_sells : m_buys) = 0;
        m_group.UpdateData(false);
        TickFilter(chosen ? std::optional(buys ? OrderFilter::Buy : OrderFilter::Sell) : std::nullopt);
        break;
    }
    default: break;
    }
    return 1;
}

// The orders tab

void CVQWnd_OrdersTab::CreateCtrl()
{
    m_showCancellable = &m_group.AddCheck("可撤单", &m_cancellablePage, ID_SHOW_CANCELLABLE);
    m_showAll = &m_group.AddCheck("全部委托", &m_allPage, ID_SHOW_ALL);
    const Lists lists = CreateLists();
    m_cancellable = &lists.cancellable;
    m_all = &lists.all;
    ShowLists(true);
}

void CVQWnd_OrdersTab::ResetCtrlPos(const CRect& r)
{
    m_showAll->Place({r.right - 85, r.top + 2, r.right - 20, r.top + 20});
    m_showCancellable->Place({r.right - 150, r.top + 2, r.right - 90, r.top + 20});
    const CRect lists{r.left, r.top + kTabHeadHeight, r.right, r.bottom};
    m_cancellable->MoveWindow(lists);
    m_all->MoveWindow(lists);
}

void CVQWnd_OrdersTab::ShowLists(bool cancellable)
{
    m_cancellablePage = cancellable;
    m_allPage = !cancellable;
    m_group.UpdateData(false);
    m_cancellable->ShowWindow(cancellable);
    m_all->ShowWindow(!cancellable);
    OnListShown(cancellable);
    Invalidate();
}

void CVQWnd_OrdersTab::OnCtrlGroupCommand(UINT id)
{
    if (id == ID_SHOW_CANCELLABLE || id == ID_SHOW_ALL)
        ShowLists(id == ID_SHOW_CANCELLABLE);
}

void CVQWnd_OrdersTab::ShowName(std::string name)
{
    m_name = std::move(name);
    Invalidate();
}

void CVQWnd_OrdersTab::OnDraw(CDC& dc)
{
    DrawTabHead(dc, GetClientRect(), m_name);
    DrawCtrls(dc);
}

}  // namespace tt::trading

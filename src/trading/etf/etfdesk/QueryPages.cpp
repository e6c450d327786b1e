/*
 * Builds the desk's query window, with pages for cancellable orders, orders, deals and holdings,
 * and carries out what the user starts from them. On the cancellable page the filter items write
 * into bound members, Reload reads them and, if the settings ask for it, gathers the client's own
 * orders, and Shows then decides row by row. Cancelling works on copies of the ticked rows and
 * sends them through the shared account, or hands them to the chase that places them again. The
 * holdings page narrows its rows to ETFs by their quotes, and passes an activated row on to the
 * account and the quantity callback.
 */
#include "trading/etf/etfdesk/QueryPages.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/core/api/GroupAccounts.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/etf/etfdesk/GlobalData.h"
#include "trading/etf/etfdesk/Settings.h"
#include "trading/etf/etfdesk/SingleOrder.h"

namespace tt::trading::etfdesk {
namespace {

using Working = tagAns_Fun1025;

/// The order group of the desk's basket orders, which the orders placed again carry too.
constexpr std::string_view kBasketGroup = "008";

const CVQList_EtfKCD::Columns kWorkingColumns = {
    {"代码", 56, &Working::szCode},
    {"证券名称", 72, &Working::szName},
    {"委托数量", 72, &Working::nOrderQty},
    PriceColumn<Working>("委托价格", 56, &Working::nOrderPrice),
    {"成交数量", 72, &Working::nDealQty},
    PriceColumn<Working>("成交均价", 72, &Working::nDealAvgPrice),
    {"撤单数量", 72, &Working::nCancelQty},
    {"类别", 56, [](const Working& order) { return GetBusinessTypeText(order.cBsType, order.cBsSubType); }},
    {"时间", 72, &Working::nOrderTime, kTimeCol},
    {"日期", 72, &Working::nOrderDate, kDateCol},
    {"股东代码", 88, &Working::szHolderAcct},
    {"市场", 40, [](const Working& order) { return GetMarketText(order.cMarket); }},
    {"备注", 88, &Working::szRemark},
};

// The combo stores the position of the choice in m_direction, which Shows compares with
// ALL_DIRECTIONS, BUYS_ONLY and SELLS_ONLY, so the texts must keep the order of those values.
const std::vector<std::string> kDirections = {"全部", "买入", "卖出"};

void LogCancel(std::string_view text, bool failure = false)
{
    // Opens a bracket that the caller's text has to close: "撤单]：撤单指令已发送！" is logged as
    // "ETF交易[撤单]：撤单指令已发送！".
    LogEtf(Format("ETF交易[%s", text), failure);
}

}  // namespace

ClientOrders::ClientOrders(const TicketAccount& account)
{
    // Read afresh: the trading core gathers the reports only now and then.
    account.Ask(struExchangeOrderInfo::kQuery);
    // Reports without a contract number are passed over, as an order is recognised by its code and
    // contract number together.
    for (const struExchangeOrderInfo& report : account.Rows<struExchangeOrderInfo>()) {
        if (!report.szContractNo.empty())
            m_sent.emplace(report.szCode.str(), report.szContractNo.str());
    }
}

CVQList_EtfKCD::CVQList_EtfKCD(TicketAccount& account, const DeskServices& desk)
    : RepricingCancelPage(account, kWorkingColumns), m_desk(desk), m_chase(account.Registry())
{
    EnableCheck(true);
    EnableSort(true);
    m_copyMenu = true;
}

int CVQList_EtfKCD::OnCreate()
{
    // The items are bound to members by address. UpdateData(true) brings what the user entered
    // into the members, UpdateData(false) shows the members in the items.
    m_codeLabel = &m_group.AddLabel("证券代码:");
    m_codeItem = &m_group.AddEdit(&m_code).OnChange([this] { Reload(); });
    m_directionLabel = &m_group.AddLabel("买卖方向:");
    m_directionItem = &m_group.AddCombo(kDirections, &m_direction).OnChange([this] { Reload(); });
    m_refreshItem = &m_group.AddLink("刷新", 0).OnChange([this] { Request(); });
    m_checkAllItem = &m_checkAll.Add("全部选中");
    m_cancel = &AddBarButton(m_group, "撤  单", Color::Black, [this] { CancelChecked(); });
    m_priceLabel = &m_group.AddLabel("取价");
    m_priceItem = &m_group.AddCombo(GetPriceModeList(PRICE_TABLE_PLAIN), &m_priceChoice);
    m_reorder = &AddBarButton(m_group, "撤单补单", Color::Black, [this] { CancelAndReorder(); });
    return CancelPage::OnCreate();
}

void CVQList_EtfKCD::LayOutBands(CDC& dc, CRect& area)
{
    constexpr int kBarHeight = 26, kGap = 4;
    CRect top = area.CutTop(kBarHeight);
    CVQDraw::draw_GradientFillNS(dc, top, 0xFFE8D7, 0xFFF6F0);
    top = top.Deflated(12, 3);
    // Room for four characters and a margin of 16: at 12 pixels a character, 64.
    const int field = 4 * dc.GetTextExtent("字").cx + 16;
    m_codeLabel->Place(top.CutLeft(dc.GetTextExtent("证券代码:").cx + kGap));
    m_codeItem->Place(top.CutLeft(field));
    top.CutLeft(2 * kGap);
    m_directionLabel->Place(top.CutLeft(dc.GetTextExtent("买卖方向:").cx + kGap));
    m_directionItem->Place(top.CutLeft(field));
    m_refreshItem->Place(top.CutRight(dc.GetTextExtent("刷新").cx + kGap));

    CRect bar = BottomBar(dc, area, kBarHeight);
    m_checkAllItem->Place(bar.CutLeft(80));
    bar.CutLeft(5);
    m_cancel->Place(bar.CutLeft(80));
    // Cut from the right edge inwards, so on screen the label comes first, then the price combo,
    // then this button.
    m_reorder->Place(bar.CutRight(BarButtonWidth(*m_reorder, 80)));
    bar.CutRight(5);
    m_priceItem->Place(bar.CutRight(80));
    bar.CutRight(5);
    m_priceLabel->Place(bar.CutRight(dc.GetTextExtent("取价").cx + kGap));
}

// The members are read from the items first, because Shows filters by them. m_client lives just
// for the base's reload: it is gathered afresh each time, and while it is empty Shows does not ask
// whose order a row is.
void CVQList_EtfKCD::Reload()
{
    m_group.UpdateData(true);
    if (m_desk.Settings().localCancellableOnly)
        m_client.emplace(m_account);
    CancelPage::Reload();
    m_client.reset();
    m_checkAll.Clear();
    Invalidate();
}

bool CVQList_EtfKCD::Shows(const Working& order) const
{
    const bool direction = m_direction == ALL_DIRECTIONS || (m_direction == BUYS_ONLY && order.cBsType == SIDE_BUY) ||
                           (m_direction == SELLS_ONLY && order.cBsType == SIDE_SELL);
    // The text may stand anywhere in the code, so "300" finds both 510300 and 300750; an empty
    // text lets every code through.
    const bool code = m_code.empty() || order.szCode.view().find(m_code) != std::string_view::npos;
    return direction && code && (!m_client || m_client->Sent(order.szCode.view(), order.szContractNo.view()));
}

std::optional<COLORREF> CVQList_EtfKCD::ColorOf(const Working& order) const
{
    return TradeSideColor(order.cBsType, order.cOrderCategory);
}

bool CVQList_EtfKCD::SkipsQuestion(bool) const
{
    // DeskServices holds this flag by reference, so a change made at the single order counts from
    // the next cancel on.
    return m_desk.noConfirm;
}

void CVQList_EtfKCD::SetFilter(std::string_view code, DirectionFilter direction)
{
    m_code = code;
    m_direction = direction;
    // Has to come before Reload, which starts by reading the items back and would otherwise
    // overwrite the new filter with the old entries.
    m_group.UpdateData(false);
    Reload();
}

void CVQList_EtfKCD::CancelChecked()
{
    if (GetRecordCount() == 0) {
        ReportNothingToCancel();
        return;
    }
    const std::vector<int> checked = GetCheckedRecords();
    // The orders and the link are taken before the question, so the cancels fit what was ticked
    // and the account in use when it was asked, even if the list is reloaded meanwhile.
    const std::vector<Working> orders = TickedOrSelected(checked);
    const int link = m_account.Link();
    // The question counts ticked rows; with none ticked, it is not asked.
    if (!checked.empty() && !m_desk.noConfirm &&
        VQMessageBox(this, Format("撤单数量：%d", checked.size()), "撤单确认", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    std::vector<TRADEPARAM> cancels;
    for (const Working& order : orders) {
        cancels.emplace_back(MakeCancel(order));
        LogCancel(Format("撤单]：代码：%s, 准备撤单！", order.szCode));
    }
    Untick(orders);
    if (cancels.empty())
        return;
    if (m_account.Send(link, FUN_CANCEL_ORDER, cancels, *this))
        LogCancel("撤单]：撤单指令已发送！");
    else
        LogCancel("撤单]：撤单指令发送失败！", true);
    SetFocus();
}

void CVQList_EtfKCD::CancelAndReorder()
{
    const std::vector<int> checked = GetCheckedRecords();
    if (GetRecordCount() == 0)
        VQMessageBox(this, "没有可撤单可撤！", "撤单失败", MB_ICONINFORMATION);
    else if (checked.empty())
        VQMessageBox(this, "请勾选需要撤单的项！", "撤单提示", MB_ICONINFORMATION);
    else if (m_account.Current()) {
        // The rows are copied before Untick and the chase, which work from the copies. The price
        // choice goes along as its code, and the new orders carry the basket's group.
        const auto orders = Rows<Working>(checked);
        Untick(orders);
        LogCancel("撤单补单]：开始执行撤单补单！");
        if (ChaseWorkingOrders(m_chase, m_account, orders, ChosenPrice().nCode,
                               {.orderGroup = std::string(kBasketGroup)})) {
            LogCancel("撤单补单]：撤单补单执行成功！");
        } else {
            VQMessageBox(this, "撤单失败！", "撤单失败", MB_ICONINFORMATION);
            LogCancel("撤单补单]：撤单补单执行失败！");
        }
    }
    // Reached from every branch, so the box for all rows is cleared even when nothing was
    // cancelled.
    m_checkAll.Clear();
    Invalidate();
}

/// The desk's own columns: what of a holding may go into a creation or redemption stands beside what is available.
CVQList_EtfHoldStock::CVQList_EtfHoldStock(TicketAccount& account, const DeskServices& desk)
    : CVQList_HoldStock(account, {{"证券代码", " 代码"},
                                  "证券名称",
                                  {"持股数量", "拥股数量"},
                                  "可用数量",
                                  "可申赎数",
                                  "成本价",
                                  "现价",
                                  {"市值", " 市值"},
                                  "浮动盈亏",
                                  "盈亏比(%)",
                                  "市场",
                                  " 股东代码",
                                  "备注",
                                  "股份余额",
                                  "冻结数量"}),
      m_desk(desk)
{
    // Hands over the security first and the quantity after it. The quantity follows just when the
    // settings ask for it and some of the holding is available; a line without a position does
    // nothing.
    onActivate = [this](int line) {
        const tagAns_Fun1023_1* position = GetItemData<tagAns_Fun1023_1>(line);
        if (!position)
            return;
        m_account.onPickSecurity({GetQuoteMarketCode(position->cMarket), position->szCode});
        if (m_desk.Settings().positionFillsAvailable && position->nAvailQty > 0)
            onQuantity(position->nAvailQty);
    };
}

int CVQList_EtfHoldStock::OnCreate()
{
    // Two boxes that act as one choice.
    m_all = &m_group.AddCheck("全部", &m_allChecked).OnChange([this] { SetShown(ALL_POSITIONS); });
    m_etfs = &m_group.AddCheck("显示ETF", &m_etfsChecked).OnChange([this] { SetShown(ETFS_ONLY); });
    return CVQList_HoldStock::OnCreate();
}

void CVQList_EtfHoldStock::SetShown(Shown shown)
{
    // Both boxes are set from the one value and written back, so exactly one is ticked: clicking
    // the ticked one again leaves it ticked.
    m_shown = shown;
    m_allChecked = shown == ALL_POSITIONS;
    m_etfsChecked = shown == ETFS_ONLY;
    m_group.UpdateData(false);
    Reload();
    Invalidate();
}

void CVQList_EtfHoldStock::LayOutBands(CDC& dc, CRect& area)
{
    // Must run first: the band below is reckoned upwards from the top of the area that the base
    // leaves.
    CVQList_HoldStock::LayOutBands(dc, area);
    // In the title's band, right-aligned before its "刷新".
    CRect band = CRect{area.left, area.top - kBandHeight, area.right, area.top}.Deflated(5, 1, 50, 1);
    m_etfs->Place(band.CutRight(dc.GetTextExtent("显示ETF").cx + 24));
    band.CutRight(4);
    m_all->Place(band.CutRight(dc.GetTextExtent("全部").cx + 24));
}

bool CVQList_EtfHoldStock::Shows(const tagAns_Fun1023_1& position) const
{
    if (m_shown != ETFS_ONLY)
        return true;
    // The type comes from the quote and not from the code, so while ETFs alone are shown, a
    // holding without a quote stays hidden.
    const auto quote = m_desk.quotes.Quote(position.szCode, GetQuoteMarketCode(position.cMarket));
    return quote && TypeOf(quote->type) == SecurityType::Etf;
}

CVQWnd_StockTradeSelf::CVQWnd_StockTradeSelf(const DeskServices& desk)
    : CVQWnd_QureyInfo(desk.account), m_account(desk.account)
{
    AddPage<CVQList_EtfKCD>(PAGE_CANCEL, "可撤单查询(F3)", desk);
    AddPage<CVQList_EtfOrder>(PAGE_ORDERS, "委托查询(F6)", desk);
    AddPage<CVQList_EtfMade>(PAGE_DEALS, "成交查询(F4)", desk);
    AddPage<CVQList_EtfHoldStock>(PAGE_POSITIONS, "持仓查询(F5)", desk);
    SetFirstPage(PAGE_CANCEL);
    // The account panel above shows the funds; beside the tabs they would be cut short in a narrow desk.
    ShowFunds(false);
    AddPageButton(PAGE_POSITIONS, "一键平仓", [this] { CloseAllPositions(); });
}

void CVQWnd_StockTradeSelf::ReloadLists()
{
    // SendMessage returns once the page has handled the notice, so the three are done one after
    // another. The holdings page is not among them.
    for (const int page : {PAGE_CANCEL, PAGE_ORDERS, PAGE_DEALS})
        Page(page)->SendMessage(WM_TRADE_NOTIFY, ACCTNOTIFY_WPARAM, 0);
}

void CVQWnd_StockTradeSelf::CloseAllPositions()
{
    // Sends no order itself: the current account goes to the group accounts task, and without one
    // the button does nothing.
    if (const ACCTINFO* account = m_account.Current())
        OpenGroupAccountsTask(*account, this);
}

}  // namespace tt::trading::etfdesk

/*
 * Shows one batch of group orders for several accounts and lets the user reprice, tick, send,
 * cancel and chase it, or close out an account. The window and its list share one CTask, read and
 * written under its lock by a repeating timer and the user's actions. While the batch is new,
 * RefreshCycle and the price handlers write into its orders; once it has been sent, editing is
 * locked and the same cycle shows progress. The list paints copies of the orders and writes its
 * ticks back to them. Sending passes through a refusal check that stops the whole batch if one
 * ticked line would be refused.
 */
#include "trading/accounts/groupaccounts/ExecuteWindow.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/accounts/groupaccounts/ChaseDialog.h"
#include "trading/accounts/groupaccounts/CloseOut.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ListSetup.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/RefusedOrdersBox.h"

#include <cmath>

namespace tt::trading::groupaccounts {
namespace {

enum ExecuteCommand : UINT {
    IDC_FOLLOW = 2125,
    IDC_SELECT_ALL = 2131,
    IDC_CONFIRM = 2132,
    IDC_CHASE = 2133,
    IDC_CANCEL = 2134,
    IDC_RETURN = 2135,
    IDC_NO_SELL_AT_LIMIT_UP = 2137,
    IDC_NO_BUY_AT_LIMIT_DOWN = 2138,
    IDC_UNIFIED_PRICE = 2139,
};

constexpr UINT kRefreshTimer = 100;
constexpr COLORREF kButtonBack = 0xFEF6EF, kUnifiedBack = 0xF2F2F2, kBand = 0xFFFFFF;
constexpr COLORREF kHalted = TradeColor::Blue;
constexpr double kLargestPrice = 999999;
constexpr std::string_view kCloseFractions[] = {"全部", "1/2", "1/3", "1/4", "1/5", "1/10"};
constexpr double kFractionValues[] = {1, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 10};

/// The figures of a quote that the trading core's checks read.
stock_hq CheckedQuote(const QuoteFacts& facts)
{
    // Just these fields are filled; a check that reads another field of the quote needs it copied
    // here as well.
    stock_hq quote;
    quote.decimals = static_cast<std::uint8_t>(facts.decimals);
    quote.lotSize = facts.lotSize;
    quote[Field::UpperLimit] = facts.upperLimit;
    quote[Field::LowerLimit] = facts.lowerLimit;
    quote[Field::Last] = facts.lastPrice;
    quote[Field::PreviousClose] = facts.previousClose;
    return quote;
}

/// Why the exchange or the account would refuse the order as it stands, by the trading core's one check; nothing
/// when it may go, or when there is no quote to check it by and the broker decides.
std::optional<std::string> RefusalOf(const DeskQuotes& quotes, CGroupOrder& order)
{
    // The account's own refusal comes before the quote lookup, so it holds even for a security
    // that has no quote.
    if (const CAccount* account = order.Account())
        if (auto refusal = account->TradeRefusal(order.chCode, order.chMarket))
            return refusal;
    const auto facts = QuoteOf(quotes, order.chCode, order.chMarket);
    if (!facts)
        return std::nullopt;
    // A sale reduces a position unless it is a lending sale or is marked as opening. An order that
    // closes futures reduces whichever side it has, so a buy that closes a short futures position
    // counts too.
    const bool lendingSale = IsSellSide(order.chSide) && order.KindFlag() == CREDIT_LENDING_SELL;
    const bool reduces =
        order.ClosesFutures() || (IsSellSide(order.chSide) && !lendingSale && order.chOCFlag != OFFSET_OPEN);
    // The available volume becomes the upper bound of the check below, so it is brought up to date
    // first. This is why the order is taken by non-const reference. Orders that do not reduce a
    // position get no such bound.
    if (reduces)
        order.RefreshAccountFigures();
    return LegRefusal({.quote = CheckedQuote(*facts),
                       .price = order.dOrderPrice,
                       .quantity = static_cast<double>(order.orderVolume),
                       .reduces = reduces,
                       .lendingSale = lendingSale,
                       .most = reduces ? std::optional(order.availableVolume) : std::nullopt});
}

/// The orders of the send that would be refused, each named by account and security.
std::vector<RefusedOrder> RefusedOrders(const DeskQuotes& quotes, std::vector<CGroupOrder>& orders)
{
    std::vector<RefusedOrder> refused;
    for (CGroupOrder& order : orders) {
        // Unticked orders and orders without volume do not go out, so they must not hold back the
        // rest of the batch.
        if (!order.bIsSelected || order.orderVolume <= 0)
            continue;
        if (auto refusal = RefusalOf(quotes, order))
            refused.push_back({Format("%s %s%s%s", order.chAccountID, order.chCode,
                                      order.chObjectName.empty() ? "" : " ", order.chObjectName),
                               std::move(*refusal)});
    }
    return refused;
}

bool IsNewBatch(CTask& task)
{
    std::scoped_lock guard(task.lock);
    return task.nTaskStatus == TASK_NEW;
}

/// Whether every ticked order of the batch may go; else one box names those that would be refused, and none goes.
bool NoneRefused(const DeskQuotes& quotes, CTask& task, CWnd* owner)
{
    // The refusals are gathered under the lock but shown after it is released. A box can stay open
    // for as long as the user likes, and the refresh timer needs the same lock.
    std::vector<RefusedOrder> refused;
    {
        std::scoped_lock guard(task.lock);
        refused = RefusedOrders(quotes, task.groupOrders);
    }
    return MaySendWithoutRefused(owner, refused, false);
}

std::string_view KindText(const CGroupOrder& order)
{
    // The kind is looked up by side and flag together. When the table has no such pair the text
    // falls back to the plain side, where everything except SIDE_SELL reads as a buy.
    const OrderKind wanted{order.chSide, order.KindFlag(), {}};
    const auto kinds = OrderKindTable();
    const auto found = std::ranges::find(kinds, wanted);
    if (found != kinds.end())
        return found->text;
    return order.chSide == SIDE_SELL ? "卖出" : "买入";
}

/// The latest price, coloured against the previous close, or the previous close before the first trade.
void ShowLastPrice(const DeskQuotes& quotes, const CGroupOrder& row, ListCell& cell)
{
    const auto quote = QuoteOf(quotes, row.chCode, row.chMarket);
    // A missing quote also yields 0 here, so the branches below test for the quote before the
    // price. With a previous close of 10.50 and two decimals, a last price of 0 shows "10.50"
    // uncoloured, 10.60 shows red with the up mark, and 10.50 shows neither colour nor mark.
    const double last = quote ? quote->lastPrice : 0;
    const int decimals = quote ? quote->decimals : row.nDec;
    cell.mark = ListMark::Blank;
    if (!quote) {
        cell.text.clear();
    } else if (last <= 0) {
        cell.text = Format("%0.*f", decimals, quote->previousClose);
    } else {
        cell.text = Format("%0.*f", decimals, last);
        if (last > quote->previousClose) {
            cell.textColor = TradeColor::Red;
            cell.mark = ListMark::Up;
        } else if (last < quote->previousClose) {
            cell.textColor = TradeColor::Green;
            cell.mark = ListMark::Down;
        }
    }
}

/// A remark of the price limits or of a halt stands out.
void ShowRemark(const CGroupOrder& row, ListCell& cell)
{
    if (row.chRemark.view() == "涨停")
        cell.textColor = TradeColor::Red;
    else if (row.chRemark.view() == "跌停")
        cell.textColor = TradeColor::Green;
    else if (row.chRemark.view() == "停牌")
        cell.textColor = kHalted;
}

std::vector<ListColumn<CGroupOrder>> ExecuteColumns(const DeskQuotes& quotes)
{
    // The painter keeps a reference to the quotes, not a copy, so the quotes must outlive the list
    // that holds these columns.
    const auto showLastPrice = [&quotes](const CGroupOrder& row, ListCell& cell) { ShowLastPrice(quotes, row, cell); };
    return {
        {" ", 20, [](const CGroupOrder&) { return ""; }, {}, ShowStatusIcon<CGroupOrder>},
        {"资金账户", 64, [](const CGroupOrder& row) { return row.chAccountID.view(); }},
        {"代码", 48, [](const CGroupOrder& row) { return row.chCode.view(); }},
        {"名称", 56, [](const CGroupOrder& row) { return row.chObjectName.view(); }},
        {"现价", 48, &CGroupOrder::dLastPrice, {.decimals = 3}, showLastPrice},
        {"状态", 72, [](const CGroupOrder& row) { return row.szTxtStatus.view(); }},
        {"委托方式", 72, KindText, {}, ShowOrderSide},
        {"委托数量", 56, &CGroupOrder::orderVolume},
        // Room for a source with its offset, such as "自动盘口+3".
        {"取价", 72, [](const CGroupOrder& row) { return row.szPriceModeText.view(); }},
        PriceColumn<CGroupOrder>("委托价格", 56, &CGroupOrder::dOrderPrice, 0, {.decimals = 3}),
        {"成交数量", 56, &CGroupOrder::filledVolume},
        {"成交均价", 56, &CGroupOrder::avgFillPrice, {.decimals = 3}},
        {"可用数量", 64, &CGroupOrder::availableVolume},
        {"持仓数量", 64, &CGroupOrder::heldVolume},
        {"备注", 112, [](const CGroupOrder& row) { return row.chRemark.view(); }, {}, ShowRemark},
        {"账户名", 88, [](const CGroupOrder& row) { return row.szAcctName.view(); }},
    };
}

/// The rows of the price-mode list that the window offers.
std::span<const PRICEMODEITEM> PriceModes()
{
    return GetPriceModes(PRICE_TABLE_PLAIN);
}

}  // namespace

int ExecuteRefreshMilliseconds(std::size_t groupOrders)
{
    // The division is on whole numbers, so the interval grows in steps of 500 ms per full thousand
    // orders: 1,999 orders give 500 ms, 4,500 give 2,000 ms, and from 6,000 on it stays at 3,000
    // ms.
    return static_cast<int>(std::clamp<std::size_t>(500 * (groupOrders / 1000), 500, 3000));
}

// --- The list ---

CVQList_ExecuteTask::CVQList_ExecuteTask(const DeskQuotes& quotes, CTask& task) : m_quotes(quotes), m_task(task)
{
    SetUpList(*this, ExecuteColumns(m_quotes), {.sort = true, .check = true});
}

int CVQList_ExecuteTask::OnCreate()
{
    // The filter checks and the first fill follow only once the base window exists; a failure is
    // passed on as -1.
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_filterItems = {
        &m_group.AddCheck("未完成品种", &m_unfinishedBox).OnChange([this] { SetFilter(FILTER_UNFINISHED); }),
        &m_group.AddCheck("全部", &m_allBox).OnChange([this] { SetFilter(FILTER_ALL); })};
    Refresh();
    return 0;
}

void CVQList_ExecuteTask::SetFilter(int filter)
{
    // The two checks behave like radio buttons: both are set from the one filter value, so
    // clicking the one already ticked leaves it ticked. Refresh takes the batch lock itself here,
    // so this is called without holding it.
    m_filter = filter;
    m_unfinishedBox = filter == FILTER_UNFINISHED;
    m_allBox = filter == FILTER_ALL;
    m_group.UpdateData(false);
    Refresh();
}

// Writes the list's ticks into the orders they came from; the caller holds the batch lock. Orders
// hidden by the filter have no record and keep the mark they had. The bounds test covers a batch
// that has become shorter since the list was last filled.
void CVQList_ExecuteTask::CopyCheckMarks()
{
    for (int record = 0; record < std::ssize(m_sources); ++record)
        if (m_sources[record] < m_task.groupOrders.size())
            m_task.groupOrders[m_sources[record]].bIsSelected = GetCheck(record);
}

// Counts the ticks of the listed records, so orders hidden by the filter are not included.
int CVQList_ExecuteTask::CheckedCount() const
{
    int count = 0;
    for (int record = 0; record < GetRecordCount(); ++record)
        count += GetCheck(record) ? 1 : 0;
    return count;
}

void CVQList_ExecuteTask::CheckAll(bool checked)
{
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, checked);
    Invalidate();
}

// Rebuilds the rows from the batch without losing the user's ticks. A caller that already holds
// the batch lock passes true; otherwise the lock is taken here.
void CVQList_ExecuteTask::Refresh(bool locked)
{
    std::unique_lock guard(m_task.lock, std::defer_lock);
    if (!locked)
        guard.lock();
    // This has to come first: the ticks set since the last refresh exist only in the list, and the
    // rebuild below would overwrite them with the older marks of the orders. It must also run
    // while m_sources still describes the old rows.
    CopyCheckMarks();
    std::vector<CGroupOrder> rows;
    std::vector<std::size_t> sources;
    std::vector<bool> ticks;
    for (std::size_t i = 0; i < m_task.groupOrders.size(); ++i) {
        const CGroupOrder& order = m_task.groupOrders[i];
        // Skipping rows makes record numbers differ from order numbers, which m_sources bridges.
        // With orders 0, 1 and 2 and order 1 filled, the list has two records and m_sources is {0,
        // 2}, so a tick on record 1 goes back to order 2.
        if (m_filter == FILTER_UNFINISHED && order.chStatus == GROUP_FILLED)
            continue;
        // The rows are copies without their real orders: the batch goes on changing under the list.
        rows.push_back(order.WithoutOrders());
        sources.push_back(i);
        ticks.push_back(order.bIsSelected);
    }
    m_sources = std::move(sources);
    SetListData(std::move(rows));
    // The ticks belong to the list and not to the row data, so they are put back after the new
    // rows are in place.
    for (int record = 0; record < std::ssize(ticks); ++record)
        SetCheck(record, ticks[record]);
    Invalidate();
}

void CVQList_ExecuteTask::LayOutBands(CDC& dc, CRect& area)
{
    // Takes the top 28 pixels for the filter checks and moves the area's top below them, so that
    // the rows start under the band. Each check is 80 wide with a gap of 16, which puts the two at
    // 2 and 98 from the left edge.
    const CRect band{area.left, area.top, area.right, area.top + 28};
    dc.FillSolidRect(band, kBand);
    int x = band.left + 2;
    for (VQCtrlGroup_Item* item : m_filterItems) {
        item->Place({x, band.top + 4, x + 80, band.top + 24});
        x += 80 + 16;
    }
    m_group.OnDraw(dc);
    area.top = band.bottom;
}

void CVQList_ExecuteTask::OnLButtonDown(UINT flags, CPoint point)
{
    CVQList_Base::OnLButtonDown(flags, point);
    SetFocus();
}

// --- The window ---

CVQWnd_ExecuteTask::CVQWnd_ExecuteTask(const DeskServices& desk, std::shared_ptr<CTask> task)
    : m_desk(desk), m_task(std::move(task)), m_list(desk.quotes, *m_task), m_accountChoice(desk.desk)
{
    // The window's fields start as a copy of the batch, taken under its lock. The list was bound
    // to *m_task in the initialisers, so m_task has to be initialised before m_list. A batch
    // without a market sets m_noMarket, and each order is then priced by its own mode instead of
    // one mode for the whole window.
    std::scoped_lock guard(m_task->lock);
    m_task->UpdateSide();
    m_side = m_task->chSide;
    m_price = m_task->dOrderPrice;
    m_otherPrice = m_task->dOtherPrice;
    m_randomPrice = m_task->randomPrice;
    m_noBuyAtLimitDown = m_task->bNoBuyAtLimitDown;
    m_noSellAtLimitUp = m_task->bNoSellAtLimitUp;
    m_noMarket = m_task->chMarket.empty();
    m_selectAll = m_task->nTaskStatus == TASK_NEW;
}

CVQWnd_ExecuteTask::CVQWnd_ExecuteTask(const DeskServices& desk, std::shared_ptr<CTask> task, CAccount* account)
    : m_desk(desk), m_task(std::move(task)), m_list(desk.quotes, *m_task), m_closeAll(true), m_accountChoice(desk.desk)
{
    m_accountChoice.Reload();
    // An account that is not among the choices is refused by the caller; the whole group is never put in its place.
    if (!m_accountChoice.Choose(account))
        m_accountChoice.ChooseAt(-1);
    std::scoped_lock guard(m_task->lock);
    // Without an account the batch stays empty until one is chosen in the window.
    if (account)
        FillCloseOutBatch(m_desk.quotes, *m_task, *account);
    m_task->UpdateSide();
    // The side is set after UpdateSide so that it replaces whatever was derived from the orders:
    // the close-out window always presents itself as a sale.
    m_side = SIDE_SELL;
    m_task->chSide = SIDE_SELL;
    m_noMarket = false;
    m_selectAll = 1;
}

CVQWnd_ExecuteTask::~CVQWnd_ExecuteTask() = default;

bool CVQWnd_ExecuteTask::IsNew() const
{
    std::scoped_lock guard(m_task->lock);
    return m_task->nTaskStatus == TASK_NEW;
}

// Close mode follows the batch's name and not m_closeAll, so a batch opened through the other
// constructor can be in it as well. The name is read anew on each call.
bool CVQWnd_ExecuteTask::InCloseMode() const
{
    const std::string_view name = m_task->chAllocName.view();
    return name == "平仓" || name == "全部平仓";
}

// Takes the batch lock itself, so callers ask before they lock. An empty batch counts as not
// single, which is what lets callers go on to use the first order. The code and market found are
// not needed here.
bool CVQWnd_ExecuteTask::IsSingleSecurity()
{
    std::string code, market;
    std::scoped_lock guard(m_task->lock);
    return !m_task->groupOrders.empty() && m_task->GetSingleSecurity(m_desk.quotes, code, market);
}

void CVQWnd_ExecuteTask::Subscribe()
{
    // The keys are collected under the lock and handed over after it is released. This runs again
    // whenever another account refills the batch, as that may bring in new securities.
    std::vector<SecurityKey> securities;
    {
        std::scoped_lock guard(m_task->lock);
        for (auto& [market, code] : m_task->GetSecurities())
            securities.push_back({market, code});
    }
    m_subscription.Add(securities);
}

// Builds the controls, then hides or locks those that do not fit the batch, and only then starts
// the refresh. RefreshCycle and the layout use the item pointers without testing them, so all
// items must exist before either runs.
void CVQWnd_ExecuteTask::CreateCtrl()
{
    m_group.SetObserver(this);
    const bool buy = m_side == SIDE_BUY;
    const bool close = InCloseMode();
    const auto button = [this](std::string_view text, UINT id, std::function<void()> pressed) -> VQCtrlGroup_Item& {
        return m_group.AddButton(text, id).OnChange(std::move(pressed));
    };
    std::vector<std::string> modes;
    for (const PRICEMODEITEM& mode : PriceModes())
        modes.emplace_back(mode.szText);

    m_allocName = &m_group.AddLabel(m_task->chPrimitiveAllocName.view());
    m_allocParam = &m_group.AddLabel(m_task->allocationParameters.view());
    m_priceCaption = &m_group.AddLabel("委托价格");
    m_priceItem = &m_group.AddNumber(&m_price, {1e-9, kLargestPrice, 3, 0.001});
    m_otherPriceItem = &m_group.AddNumber(&m_otherPrice, {1e-9, kLargestPrice, 3, 0.001});
    m_unifiedPrice = &button("统一取价", IDC_UNIFIED_PRICE, [this] { UnifiedPrice(); });
    // While the window follows the market the prices come from the quotes, so both price fields
    // are closed to typing.
    m_follow = &m_group.AddCheck("跟盘", &m_followMarket, IDC_FOLLOW).OnChange([this] {
        m_group.UpdateData(true);
        m_priceItem->Enable(!m_followMarket);
        m_otherPriceItem->Enable(!m_followMarket);
        RelayoutCtrls();
        Invalidate();
    });
    m_priceModeItem = &m_group.AddCombo(modes, &m_priceMode);
    m_floatLabel = &m_group.AddLabel("").SetTextColor(TradeColor::Red);
    m_noBuyItem = &m_group.AddCheck("跌停不买", &m_noBuyAtLimitDown, IDC_NO_BUY_AT_LIMIT_DOWN).OnChange([this] {
        ApplyLimitGuards();
    });
    m_noSellItem = &m_group.AddCheck("涨停不卖", &m_noSellAtLimitUp, IDC_NO_SELL_AT_LIMIT_UP).OnChange([this] {
        ApplyLimitGuards();
    });
    m_accountLabel = &m_group.AddLabel("[" + m_task->chAccountName.str() + "]").AlignRight();
    m_selectAllItem = &m_group.AddCheck("全选", &m_selectAll, IDC_SELECT_ALL).OnChange([this] {
        m_group.UpdateData(true);
        m_list.CheckAll(m_selectAll != 0);
        UpdateTotals();
    });
    m_sideLabel = &m_group.AddLabel(GetSideText(m_side));
    m_totals = &m_group.AddLabel("委托总量：0 金额:0.00万");
    m_hint = &m_group.AddLabel(buy ? "点击\"确认买入\"将直接发送以上委托单" : "点击\"确认卖出\"将直接发送以上委托单")
                  .SetTextColor(TradeColor::Red)
                  .AlignRight();
    m_confirm = &button(close ? "确认平仓"
                        : buy ? "确认买入"
                              : "确认卖出",
                        IDC_CONFIRM, [this] { Send(); })
                     .SetTextColor(buy ? TradeColor::Red : TradeColor::Green);
    m_chase = &button("追单补单", IDC_CHASE, [this] { Chase(); });
    m_cancel = &button("撤单", IDC_CANCEL, [this] { CancelOrders(); });
    m_return = &button("返回", IDC_RETURN, [this] {
        if (onReturn)
            onReturn();
    });
    std::vector<std::string> fractions(std::begin(kCloseFractions), std::end(kCloseFractions));
    m_closeCaption = &m_group.AddLabel("平仓数量");
    m_closeItem = &m_group.AddCombo(fractions, &m_closeFraction).OnChange([this] {
        m_group.UpdateData(true);
        ApplyCloseFraction();
    });
    // Passing true reprices the orders once by the newly chosen mode, even when the window is not
    // following the market.
    m_priceModeItem->OnChange([this] {
        m_group.UpdateData(true);
        RefreshCycle(true);
    });
    m_accountCaption = &m_group.AddLabel("委托账户");
    m_accountChoice.Add(m_group).OnChange([this] {
        m_group.UpdateData(true);
        AccountChosen();
    });

    m_list.Create({}, this, 1);
    m_list.ShowWindow(true);

    // Without a common market a single price or mode makes no sense for the batch, so these items
    // give way to the button that sets a mode for each kind of order.
    if (m_noMarket)
        for (VQCtrlGroup_Item* item : {m_otherPriceItem, m_priceItem, m_priceCaption, m_priceModeItem, m_follow})
            item->Show(false);
    m_unifiedPrice->Show(m_noMarket);
    if (close) {
        // In close mode the price fields are hidden, so the prices have to come from the market in
        // each cycle.
        m_followMarket = 1;
        for (VQCtrlGroup_Item* item : {m_otherPriceItem, m_priceItem, m_priceCaption, m_allocParam})
            item->Show(false);
    }
    // This call comes after the hiding above and would undo it, so it repeats all the conditions.
    m_otherPriceItem->Show(m_randomPrice && !m_noMarket && !close);
    m_closeCaption->Show(close);
    m_closeItem->Show(close);
    m_accountCaption->Show(m_closeAll);
    m_accountChoice.Item()->Show(m_closeAll);
    if (m_closeAll)
        for (VQCtrlGroup_Item* item : {m_allocName, m_allocParam, m_accountLabel})
            item->Show(false);
    // Disabled first, because LockEditing enables the chase button again for a batch that is
    // already out; the first RefreshCycle then settles both buttons by the state of the batch.
    m_chase->Enable(false);
    m_cancel->Enable(false);
    if (!IsNew())
        LockEditing();

    if (IsSingleSecurity()) {
        std::scoped_lock guard(m_task->lock);
        CGroupOrder& first = m_task->groupOrders.front();
        // The price is updated before nDec is read. For a security with two decimals the fields
        // then take two decimals and a step of about 0.01, in place of the three decimals they
        // were created with.
        first.UpdatePrice(m_desk.quotes, false, PRICE_MODE_LAST, 0);
        const VQPROPERTY_FORMAT format{1e-9, kLargestPrice, first.nDec,
                                       static_cast<double>(std::pow(0.1F, static_cast<float>(first.nDec)))};
        m_priceItem->Control<CNumberEdit>().SetFormat(format);
        m_otherPriceItem->Control<CNumberEdit>().SetFormat(format);
    }
    m_group.UpdateData(false);
    Subscribe();
    m_list.Refresh();
    RefreshCycle();
    std::size_t orders = 0;
    {
        std::scoped_lock guard(m_task->lock);
        orders = m_task->groupOrders.size();
    }
    // The interval is set once from the number of orders at this moment. A close-out batch that is
    // filled later keeps the interval chosen here.
    SetTimer(kRefreshTimer, ExecuteRefreshMilliseconds(orders));
    if (IsNew())
        m_group.SetFocusItem(m_confirm);
}

void CVQWnd_ExecuteTask::ResetCtrlPos(const CRect& area)
{
    const int top = area.top + 8, bottom = area.top + 28;
    int x = area.left + 15;
    // Places items from left to right and moves x past each one and its gap. With area.left at 0
    // in the close-out window, the caption takes 15 to 75, the account combo 77 to 277, and the
    // next item starts at 287.
    const auto next = [&](VQCtrlGroup_Item* item, int width, int gap = 10) {
        if (!item->GetRect().IsRectEmpty() || width > 0)
            item->Place({x, top, x + width, bottom});
        x += width + gap;
    };
    if (m_closeAll) {
        next(m_accountCaption, 60, 2);
        next(m_accountChoice.Item(), 200, 10);
    } else {
        next(m_allocName, 150, 0);
        if (!InCloseMode())
            next(m_allocParam, m_allocParam->TextWidth() + 40, 10);
    }
    if (InCloseMode()) {
        next(m_closeCaption, 60, 2);
        next(m_closeItem, 60, 46);
    }
    if (!m_noMarket && !InCloseMode()) {
        next(m_priceCaption, 60);
        next(m_priceItem, 80);
        // The second price gets room only when it can be used, or when the batch prices at random
        // and is still open to editing; otherwise the items after it move left.
        if (m_otherPriceItem->IsUsable() || (m_randomPrice && !m_editingLocked))
            next(m_otherPriceItem, 80);
    }
    if (!m_noMarket) {
        next(m_follow, 50);
        next(m_priceModeItem, 80);
        next(m_floatLabel, 30);
    } else {
        next(m_unifiedPrice, 80);
    }
    // Each guard is offered only where it can act: the limit-down guard for buys, the limit-up
    // guard for sales, and both for a mixed batch.
    m_noBuyItem->Show(m_side == SIDE_BUY || m_side == SIDE_MIXED);
    m_noSellItem->Show(m_side == SIDE_SELL || m_side == SIDE_MIXED);
    if (m_side == SIDE_BUY || m_side == SIDE_MIXED)
        next(m_noBuyItem, 80);
    if (m_side == SIDE_SELL || m_side == SIDE_MIXED)
        next(m_noSellItem, 80);
    m_accountLabel->Place({area.right - 150, top, area.right, bottom});

    m_list.MoveWindow({area.left + 15, area.top + 40, area.right - 15, area.bottom - 76});
    // The width of the list: a batch's progress line names what stayed out too.
    const CRect hint{area.left + 15, area.bottom - 76, area.right - 15, area.bottom - 40};
    m_hint->Place(hint);
    const int lineTop = hint.bottom + 4, lineBottom = hint.bottom + 24;
    // The side and the totals read as one line: "买入:2  委托总量:..".
    m_sideLabel->Place({area.left + 15, lineTop, area.left + 15 + m_sideLabel->TextWidth(), lineBottom});
    m_totals->Place({m_sideLabel->GetRect().right, lineTop, area.left + 453, lineBottom});
    const int buttonTop = hint.bottom, buttonBottom = hint.bottom + 28;
    // The buttons are laid out from the right edge, each 79 wide and 10 apart. With area.right at
    // 1000, return takes 906 to 985, cancel 817 to 896, chase 728 to 807, confirm 627 to 718 and
    // the select-all check 563 to 617.
    CRect place{area.right - 94, buttonTop, area.right - 15, buttonBottom};
    m_return->Place(place);
    place = place.Moved(-(place.Width() + 10), 0);
    m_cancel->Place(place);
    place = place.Moved(-(place.Width() + 10), 0);
    m_chase->Place(place);
    const CRect confirm{area.right - 373, buttonTop, place.left - 10, buttonBottom};
    m_confirm->Place(confirm);
    m_selectAllItem->Place({confirm.left - 64, buttonTop + 4, confirm.left - 10, buttonTop + 24});
}

void CVQWnd_ExecuteTask::OnTimer(UINT id)
{
    if (id != kRefreshTimer) {
        CVQWnd_Base::OnTimer(id);
        return;
    }
    // Positions may not have come at the first attempt.
    if (m_closeAll && IsNew() && m_accountChoice.Chosen()) {
        bool empty = false;
        {
            std::scoped_lock guard(m_task->lock);
            empty = m_task->groupOrders.empty();
        }
        // AccountChosen takes the batch lock itself, so it is called after the block above has
        // released it. The retry ends as soon as the batch holds an order or is no longer new.
        if (empty)
            AccountChosen();
    }
    RefreshCycle();
}

void CVQWnd_ExecuteTask::OnShowWindow(bool shown)
{
    CVQWnd_Base::OnShowWindow(shown);
    // A new batch goes out with Enter as soon as it is shown; the dialog around it places its own focus first.
    if (shown && IsNew())
        Post([this] {
            // Tested again because this runs later than the test above, and the batch may have
            // been sent or the button disabled in the meantime.
            if (IsNew() && m_confirm->IsUsable()) {
                m_group.SetFocusItem(m_confirm);
                UpdateHint();
            }
        });
}

void CVQWnd_ExecuteTask::OnDestroy()
{
    // The timer and the observer link both lead back into this window, so they are cut before the
    // base class tears it down.
    KillTimer(kRefreshTimer);
    m_group.SetObserver(nullptr);
    CVQWnd_Base::OnDestroy();
}

void CVQWnd_ExecuteTask::UpdateHint()
{
    // Once the batch is out the confirm button is disabled, and the hint line then belongs to the
    // progress text that RefreshCycle writes. Returning here keeps that text from being replaced.
    if (!m_confirm->IsUsable())
        return;
    const bool focused = m_group.GetFocusItem() == m_confirm;
    if (focused)
        m_hint->SetText("【回车】键将直接发送以上委托单，【+/-】改价");
    else
        m_hint->SetText(m_side == SIDE_BUY ? "点击\"确认买入\"将直接发送以上委托单"
                                           : "点击\"确认卖出\"将直接发送以上委托单");
}

// Brings batch and window up to date; it runs on each timer tick and after the user's actions. A
// new batch is repriced, a sent one has its progress updated. fromModeChoice forces one repricing
// by the chosen mode although the window may not be following the market.
void CVQWnd_ExecuteTask::RefreshCycle(bool fromModeChoice)
{
    UpdateHint();
    // Asked before the lock is taken, because IsSingleSecurity locks the batch itself.
    const bool single = !m_noMarket && IsSingleSecurity();
    {
        std::scoped_lock guard(m_task->lock);
        const bool fresh = m_task->nTaskStatus == TASK_NEW;
        if (!fresh) {
            LockEditing();
            CTaskManager::UpdateProgress(m_desk.quotes, *m_task);
            m_hint->SetText(m_task->progressLine.empty() ? m_task->szTxtStatus.str() : m_task->progressLine);
        }
        // The clamp keeps a combo index such as -1 for "nothing chosen" inside the table, where it
        // becomes the first mode.
        const int mode = PriceModes()[std::clamp(m_priceMode, 0, static_cast<int>(PriceModes().size()) - 1)].nCode;
        for (CGroupOrder& order : m_task->groupOrders) {
            order.RefreshAccountFigures();
            // Without a common market each order keeps its own mode and offset. Otherwise the
            // window's mode and offset apply to all orders, and the flag asks for a new price only
            // while the batch is new and either follows the market or has just been given a mode.
            if (m_noMarket)
                order.UpdatePrice(m_desk.quotes, fresh, order.nPriceMode, order.nPriceUnits);
            else
                order.UpdatePrice(m_desk.quotes, fresh && (fromModeChoice || m_followMarket), mode, m_floatUnits);
            // Without following the market a typed price stays.
            if (fresh && !m_followMarket && single && !fromModeChoice && order.nPriceMode == kFixedPriceMode)
                order.szPriceModeText = "定价";
        }
        // One price field can stand for the batch only when all orders are for the same security,
        // so the first order's price is shown just in that case.
        if (m_followMarket && single && !m_task->groupOrders.empty()) {
            m_price = m_task->groupOrders.front().dOrderPrice;
            m_group.UpdateData(false);
        }
    }
    UpdateTotals();
    bool cancellable = false, chaseable = false;
    {
        std::scoped_lock guard(m_task->lock);
        cancellable = m_task->nCanCancelOrderCount > 0;
        // This decides the chase button last, after LockEditing has enabled it above: a finished
        // batch has nothing left to chase.
        chaseable = m_task->nTaskStatus != TASK_NEW && !m_task->IsFinished();
    }
    m_cancel->Enable(cancellable);
    m_chase->Enable(chaseable);
    Invalidate();
}

void CVQWnd_ExecuteTask::UpdateTotals()
{
    std::scoped_lock guard(m_task->lock);
    // The lock is already held, hence true.
    m_list.Refresh(true);
    const bool fresh = m_task->nTaskStatus == TASK_NEW;
    // Ticks change the totals only until the batch is sent. After that the figures stored in the
    // batch are shown, so ticking lines to look at or cancel does not alter them.
    if (fresh) {
        m_list.CopyCheckMarks();
        m_task->RecalcOrderTotals();
    }
    const int selected = fresh ? m_list.CheckedCount() : m_task->nSelectedGroupOrderItems;
    // The text starts with a colon because the side label ends right before it. The amount is
    // shown in units of ten thousand: 1,234,500 appears as 123.45万.
    m_totals->SetText(Format(":%d  委托总量:%lld  金额%0.2f万", selected, static_cast<long long>(m_task->orderVolume),
                             m_task->dOrderAmount / 10000));
}

void CVQWnd_ExecuteTask::LockEditing()
{
    // The flag also tells the layout to stop reserving room for the second price field. Calling
    // this again changes nothing, which matters because RefreshCycle does so on each pass over a
    // sent batch.
    m_editingLocked = true;
    for (VQCtrlGroup_Item* item :
         {m_priceItem, m_otherPriceItem, m_follow, m_priceModeItem, m_closeItem, m_noSellItem, m_confirm})
        item->Enable(false);
    m_chase->Enable(true);
}

void CVQWnd_ExecuteTask::TypePrice(double price, double otherPrice)
{
    m_price = price;
    m_otherPrice = otherPrice;
    // The values go into the controls first, because OnItemValueChanged begins by reading the
    // controls back; without this the old price would overwrite the new one.
    m_group.UpdateData(false);
    OnItemValueChanged(*m_priceItem);
}

// Reports come in for the whole control group; only the two price fields matter here. The typed
// price is given to all orders of a new batch, while a batch already sent keeps its prices.
void CVQWnd_ExecuteTask::OnItemValueChanged(VQCtrlGroup_Item& item)
{
    if (&item != m_priceItem && &item != m_otherPriceItem)
        return;
    m_group.UpdateData(true);
    {
        std::scoped_lock guard(m_task->lock);
        if (m_task->nTaskStatus != TASK_NEW)
            return;
        for (CGroupOrder& order : m_task->groupOrders)
            order.SetOrderPrice(m_desk.quotes, m_randomPrice, m_price, m_otherPrice);
    }
    UpdateTotals();
    Invalidate();
}

void CVQWnd_ExecuteTask::ChoosePriceMode(int index)
{
    m_priceMode = index;
    m_group.UpdateData(false);
    RefreshCycle(true);
}

void CVQWnd_ExecuteTask::ChooseCloseFraction(int index)
{
    m_closeFraction = index;
    m_group.UpdateData(false);
    ApplyCloseFraction();
}

void CVQWnd_ExecuteTask::SetFollowMarket(bool on)
{
    // Nothing is repriced here: the orders take market prices at the next RefreshCycle.
    m_followMarket = on;
    m_group.UpdateData(false);
    m_priceItem->Enable(!on);
    m_otherPriceItem->Enable(!on);
}

void CVQWnd_ExecuteTask::SetLimitGuards(bool noBuyAtLimitDown, bool noSellAtLimitUp)
{
    m_noBuyAtLimitDown = noBuyAtLimitDown;
    m_noSellAtLimitUp = noSellAtLimitUp;
    // ApplyLimitGuards starts by reading the controls, so they must show the new values before it
    // is called.
    m_group.UpdateData(false);
    ApplyLimitGuards();
}

void CVQWnd_ExecuteTask::ApplyCloseFraction()
{
    if (!InCloseMode())
        return;
    // An index outside the table, such as -1 for no choice, gives a fraction of 0 instead of
    // reading past the array.
    const double fraction =
        m_closeFraction >= 0 && m_closeFraction < std::ssize(kFractionValues) ? kFractionValues[m_closeFraction] : 0;
    {
        std::scoped_lock guard(m_task->lock);
        if (m_task->nTaskStatus != TASK_NEW)
            return;
        m_task->SetVolumeFraction(m_desk.quotes, fraction);
    }
    UpdateTotals();
}

void CVQWnd_ExecuteTask::ApplyLimitGuards()
{
    m_group.UpdateData(true);
    {
        std::scoped_lock guard(m_task->lock);
        m_task->bNoBuyAtLimitDown = m_noBuyAtLimitDown != 0;
        m_task->bNoSellAtLimitUp = m_noSellAtLimitUp != 0;
        for (CGroupOrder& order : m_task->groupOrders) {
            // Updated first so that the limit flags tested below match the current quote.
            order.UpdatePrice(m_desk.quotes, false, PRICE_MODE_LAST, 0);
            const auto guard = [&order](bool on, bool atLimit, bool sideMatches) {
                if (!sideMatches)
                    return;
                // An order at its limit is held back by parking its volume: 500 moves to
                // savedVolume and orderVolume becomes 0, which keeps it out of the send. Testing
                // for a volume other than 0 stops a second pass from overwriting the saved 500
                // with 0. The volume comes back when the guard is switched off, not when the price
                // leaves the limit.
                if (on && atLimit && order.orderVolume != 0) {
                    order.savedVolume = order.orderVolume;
                    order.orderVolume = 0;
                } else if (!on && order.orderVolume == 0 && order.savedVolume != 0) {
                    order.orderVolume = std::exchange(order.savedVolume, 0);
                }
            };
            guard(m_noBuyAtLimitDown != 0, order.bAtLimitDown, IsBuySide(order.chSide));
            guard(m_noSellAtLimitUp != 0, order.bAtLimitUp, IsSellSide(order.chSide));
        }
    }
    UpdateTotals();
}

// The step is one unit in the last decimal of the first order's security: 0.01 for two decimals,
// and 0.001 while the batch is empty.
double CVQWnd_ExecuteTask::EditStep() const
{
    int decimals = 3;
    {
        std::scoped_lock guard(m_task->lock);
        if (!m_task->groupOrders.empty())
            decimals = m_task->groupOrders.front().nDec;
    }
    return std::pow(0.1, decimals);
}

// Moves the price one step up or down, and what moves depends on the pricing in force: the focused
// price field, each order's own offset, the window's offset from the market, or the typed price
// together with its second price. It does nothing once the batch has been sent.
void CVQWnd_ExecuteTask::StepPrice(int direction)
{
    if (!IsNew())
        return;
    VQCtrlGroup_Item* focus = m_group.GetFocusItem();
    if (focus == m_priceItem || focus == m_otherPriceItem) {
        m_group.UpdateData(true);
        (focus == m_priceItem ? m_price : m_otherPrice) += direction * EditStep();
        m_group.UpdateData(false);
        OnItemValueChanged(*focus);
    } else if (m_noMarket) {
        std::scoped_lock guard(m_task->lock);
        for (CGroupOrder& order : m_task->groupOrders)
            order.nPriceUnits += direction;
    } else if (m_followMarket) {
        m_floatUnits += direction;
        // The sign is always written, so 3 shows as "+3" and -2 as "-2"; an offset of 0 leaves the
        // label blank.
        m_floatLabel->SetText(m_floatUnits != 0 ? Format("%+d", m_floatUnits) : std::string());
        RefreshCycle();
    } else {
        m_group.UpdateData(true);
        m_price += direction * EditStep();
        if (m_randomPrice)
            m_otherPrice += direction * EditStep();
        m_group.UpdateData(false);
        OnItemValueChanged(*m_priceItem);
    }
    // The focus goes to the confirm button so that Enter sends straight after an adjustment. A
    // further key press therefore no longer finds a price field focused and takes one of the other
    // branches.
    m_group.SetFocusItem(m_confirm);
    UpdateHint();
}

// Returns true only when the task manager has accepted the batch. Each earlier exit leaves the
// batch new and the window open to editing, so the user can correct it and try again.
bool CVQWnd_ExecuteTask::Send()
{
    std::int64_t volume = 0;
    {
        std::scoped_lock guard(m_task->lock);
        if (m_task->nTaskStatus != TASK_NEW)
            return false;
        m_list.CopyCheckMarks();
        // The count is stored in the batch because UpdateTotals shows this number once the batch
        // is no longer new.
        m_task->nSelectedGroupOrderItems = m_list.CheckedCount();
        m_task->RecalcOrderTotals();
        volume = m_task->orderVolume;
    }
    if (volume == 0) {
        m_list.SetFocus();
        VQMessageBox(this, "委托总量为零，请检查!", "提示", MB_OK | MB_ICONINFORMATION);
        m_list.SetFocus();
        return false;
    }
    if (m_desk.tasks.StoreOpening()) {
        VQMessageBox(this, kStoresOpening, "提示", MB_OK | MB_ICONINFORMATION);
        m_list.SetFocus();
        return false;
    }
    if (m_desk.tasks.Sending()) {
        VQMessageBox(this, "上一批单正在发出，请稍候再试！", "提示", MB_OK | MB_ICONINFORMATION);
        m_list.SetFocus();
        return false;
    }
    {
        // Orders without a volume are not part of what goes out.
        std::scoped_lock guard(m_task->lock);
        // This includes the orders whose volume ApplyLimitGuards has parked.
        for (CGroupOrder& order : m_task->groupOrders)
            if (order.orderVolume <= 0)
                order.bIsSelected = false;
    }
    // The list is what the batch sends: while a line of it would be refused, none goes, and the user mends or
    // unticks that line. Checked again here: the window reprices, and what can be sold changes.
    if (!NoneRefused(m_desk.quotes, *m_task, this)) {
        m_list.SetFocus();
        return false;
    }
    if (!m_desk.tasks.Execute(m_task))
        return false;
    // Reached only after the batch was accepted, so a send that fails leaves the controls usable.
    // The filter then narrows the list to what is still open.
    LockEditing();
    m_list.SetFilter(CVQList_ExecuteTask::FILTER_UNFINISHED);
    RefreshCycle();
    return true;
}

void CVQWnd_ExecuteTask::CancelOrders()
{
    int cancellable = 0;
    {
        std::scoped_lock guard(m_task->lock);
        m_list.CopyCheckMarks();
        cancellable = m_task->nCanCancelOrderCount;
    }
    // Called after the lock is released, with the ticks already written into the batch.
    if (cancellable > 0)
        m_desk.tasks.CancelBatch(*m_task);
    RefreshCycle();
}

void CVQWnd_ExecuteTask::Chase()
{
    m_list.SetFocus();
    {
        std::scoped_lock guard(m_task->lock);
        m_list.CopyCheckMarks();
    }
    // The lock must not be held here: the dialog works on the same batch and stays open until the
    // user closes it, while the refresh goes on needing the lock.
    CVQDialog_CancelAndReOrder dialog(m_desk, m_task);
    dialog.DoModal(this);
    m_list.SetFocus();
    RefreshCycle();
}

void CVQWnd_ExecuteTask::UnifiedPrice()
{
    std::vector<OrderKind> present;
    {
        std::scoped_lock guard(m_task->lock);
        for (const CGroupOrder& order : m_task->groupOrders)
            present.push_back({order.chSide, order.KindFlag(), {}});
    }
    std::vector<OrderKind> kinds;
    // Walking the table instead of the orders gives the kinds in table order and lists a kind once
    // however many orders share it; forty plain buys make one line. Kinds that the table lacks are
    // left out.
    for (const OrderKind& kind : OrderKindTable())
        if (std::ranges::find(present, kind) != present.end())
            kinds.push_back(kind);
    m_list.SetFocus();
    if (kinds.empty()) {
        VQMessageBox(this, "暂不支持", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CVQDialog_SetOrderPriceMode dialog("统一取价", kinds);
    if (dialog.DoModal(this) == IDOK) {
        const auto& records = dialog.Result();
        std::scoped_lock guard(m_task->lock);
        for (CGroupOrder& order : m_task->groupOrders) {
            const auto choice = FindChaseSetting(order.KindFlag(), records, order.chSide);
            if (!choice)
                continue;
            // The mode and offset are kept in the order because RefreshCycle prices from them on
            // later passes when the batch has no common market. Orders whose kind got no setting
            // keep what they had.
            order.nPriceMode = choice->mode;
            order.nPriceUnits = choice->units;
            order.UpdatePrice(m_desk.quotes, true, order.nPriceMode, order.nPriceUnits);
        }
    }
    UpdateTotals();
    Invalidate();
    m_list.SetFocus();
}

// Refills the close-out batch for the chosen account. It serves both the account combo and the
// timer's retry, and does nothing without an account or once the batch has been sent.
void CVQWnd_ExecuteTask::AccountChosen()
{
    CAccount* account = m_accountChoice.Chosen();
    if (!account)
        return;
    {
        std::scoped_lock guard(m_task->lock);
        if (m_task->nTaskStatus != TASK_NEW)
            return;
        FillCloseOutBatch(m_desk.quotes, *m_task, *account);
    }
    Subscribe();
    // The refill sets up the orders anew, so the fraction chosen before has to be applied to them
    // again.
    if (m_closeItem->IsUsable())
        ApplyCloseFraction();
    RefreshCycle();
}

bool CVQWnd_ExecuteTask::PreTranslateMessage(MSG& message)
{
    // The keys are taken before the focused control sees them, so the arrows and +/- change the
    // price even while a price field is being edited. Returning true ends the handling; Enter is
    // used up even when PressEnter sends nothing.
    if (message.message == WM_KEYDOWN) {
        const auto key = static_cast<UINT>(message.wParam);
        if (key == VK_LEFT || key == VK_SUBTRACT || key == VK_MINUS) {
            StepPrice(-1);
            return true;
        }
        if (key == VK_RIGHT || key == VK_ADD || key == VK_EQUALS) {
            StepPrice(1);
            return true;
        }
        if (key == VK_RETURN) {
            PressEnter();
            return true;
        }
    }
    return CVQWnd_Base::PreTranslateMessage(message);
}

void CVQWnd_ExecuteTask::PressEnter()
{
    // Enter sends only from the confirm button, so pressing it in the list or in a price field
    // never sends the batch. The dialog's own Enter handling comes through here as well.
    if (m_group.GetFocusItem() == m_confirm && m_confirm->IsUsable())
        Send();
}

// --- The dialog ---

CVQDialog_ExecuteTask::CVQDialog_ExecuteTask(const DeskServices& desk, std::shared_ptr<CTask> task)
    : CVQDialog("多账户委托"), m_window(std::make_unique<CVQWnd_ExecuteTask>(desk, std::move(task)))
{
    SetButtons("", "");
}

// The batch starts as an empty CTask, which the window's constructor fills from the account.
CVQDialog_ExecuteTask::CVQDialog_ExecuteTask(const DeskServices& desk, CAccount* account)
    : CVQDialog("一键平仓"), m_window(std::make_unique<CVQWnd_ExecuteTask>(desk, std::make_shared<CTask>(), account))
{
    SetButtons("", "");
}

CVQDialog_ExecuteTask::~CVQDialog_ExecuteTask() = default;

void CVQDialog_ExecuteTask::OnInitDialog(Form& form)
{
    // The callback may hold a plain pointer to the dialog because the dialog owns the window and
    // so outlives it.
    m_window->onReturn = [this] { EndDialog(IDCANCEL); };
    form.Row().Window(*m_window, {999, 522});
}

void CVQDialog_ExecuteTask::OnEnter()
{
    // Enter sends from the confirm button and never closes the dialog.
    m_window->PressEnter();
}

// The call returns when the dialog is closed. A batch that is no longer new skips the refusal
// check and opens to show its progress. Send repeats the check, since prices and volumes can
// change while the window is open.
void OpenExecuteTask(const DeskServices& desk, std::shared_ptr<CTask> task, CWnd* owner)
{
    // A new batch is checked before the window that asks for it: a price typed beyond the limits is told at once.
    if (IsNewBatch(*task) && !NoneRefused(desk.quotes, *task, owner))
        return;
    CVQDialog_ExecuteTask dialog(desk, std::move(task));
    dialog.DoModal(owner);
}

}  // namespace tt::trading::groupaccounts

#include "trading/tickets/futures/Lists.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Guid.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/common/api/QueryList.h"
#include "trading/tickets/common/api/StockLists.h"
#include "trading/tickets/futures/OrderRegister.h"
#include "trading/tickets/futures/Settings.h"
#include "trading/tickets/futures/api/TicketRules.h"

namespace tt::trading::futures {
namespace {

/// A status may be the broker's whole reason for a refusal, which a cut would leave unread.
constexpr ListColumnOptions kWholeText{.growsToText = true};
constexpr UINT kCloseAllTimer = 1105;
constexpr int kCloseAllInterval = 1000;
constexpr std::string_view kFuturesMarket = "CF";

/// The choices of the close-all dialog, in the order of ClosePrice.
const std::vector<std::string> kClosePrices = {"对方价", "超价", "本方价", "最新价"};

std::string_view SideText(char side)
{
    return side == SIDE_BUY ? "买入" : side == SIDE_SELL ? "卖出" : "";
}

COLORREF SideColor(char side)
{
    return side == SIDE_BUY ? TradeColor::Red : side == SIDE_SELL ? TradeColor::Blue : Color::Black;
}

constexpr auto Direction = [](const auto& row) { return SideText(row.cDirection); };
constexpr auto OpenClose = [](const auto& row) { return GetOpenCloseText(row.cOpenClose); };
constexpr auto Hedge = [](const auto& row) { return GetHedgeText(row.cHedge); };
constexpr auto Status = [](const auto& row) { return row.szStatus.view(); };

using Working = tagAns_Fun1120;
const FuturesCancelList::Columns kWorkingColumns = {
    {"时间", 64, &Working::nOrderTime, kTimeCol},
    {"合同号", 64, &Working::szContractNo},
    {"合约代码", 72, &Working::szCode},
    {"买卖", 48, Direction},
    {"开平", 48, OpenClose},
    {"状态", 72, Status, kWholeText},
    PriceColumn<Working>("委托价格", 72, &Working::nOrderPrice),
    {"委托数量", 64, &Working::nOrderQty},
    {"成交数量", 64, &Working::nDealQty},
    PriceColumn<Working>("成交均价", 72, &Working::nDealAvgPrice),
    {"委托编号", 64, &Working::szContractNo},
    {"投保", 48, Hedge},
    {"合约账户", 88, &Working::szFundAcct},
    {"日期", 80, &Working::nOrderDate, kDateCol},
};

using Order = tagAns_Fun1113;
const FuturesOrderList::Columns kOrderColumns = {
    {"委托时间", 64, &Order::nOrderTime, kTimeCol},
    {"合约代码", 72, &Order::szCode},
    {"买卖", 48, Direction},
    {"开平", 48, OpenClose},
    {"状态", 72, Status, kWholeText},
    PriceColumn<Order>("委托价格", 72, &Order::nOrderPrice),
    {"委托数量", 64, &Order::nOrderQty},
    {"成交数量", 64, &Order::nDealQty},
    PriceColumn<Order>("成交价格", 72, &Order::nDealAvgPrice),
    {"撤单数量", 64, &Order::nCancelQty},
    {"委托编号", 72, &Order::szContractNo},
    {"投保", 48, Hedge},
    {"合约账户", 88, &Order::szFundAcct},
    {"委托日期", 80, &Order::nOrderDate, kDateCol},
};

using Deal = tagAns_Fun1121;
const FuturesFillList::Columns kDealColumns = {
    {"成交时间", 64, &Deal::nDealTime, kTimeCol},
    {"合约代码", 72, &Deal::szCode},
    {"买卖", 48, Direction},
    {"开平", 48, OpenClose},
    {"状态", 56, Status},
    {"成交数量", 64, &Deal::nDealQty},
    PriceColumn<Deal>("成交价格", 72, &Deal::nDealPrice),
    {"委托编号", 72, &Deal::szContractNo},
    {"成交编号", 72, &Deal::szDealNo},
    {"投保", 48, Hedge},
    {"合约账户", 88, &Deal::szFundAcct},
    {"成交日期", 80, &Deal::nDealDate, kDateCol},
};

/// Where the contract of a row is quoted. Fills do not say which commodity exchange they come from: their code alone
/// finds them.
template <class Row>
std::string_view QuoteMarketOf(const Row& row)
{
    if constexpr (requires { row.cExchangeKind; })
        return FuturesExchangeOfRow(row.cMarket, row.cExchangeKind).quoteMarket;
    else
        return row.cMarket == TRADE_MARKET_FUTURES ? kFuturesMarket : std::string_view();
}

using Position = tagAns_Fun1115_1;
std::optional<stock_hq> QuoteOf(const Position& position)
{
    return quotes::GetQuoteByCode(position.szCode, QuoteMarketOf(position));
}

/// The one price of a position's row and its profit there. The broker's profit is of the broker's last price, which
/// lags behind the quote: it is moved to the quote's wherever the quote gives the contract's size, and otherwise the
/// row keeps to the broker's price.
struct RowMark {
    double price = 0;
    double profit = 0;
};

RowMark MarkOf(const Position& position)
{
    const double brokers = PriceFromInt(position.nLastPrice);
    const auto quote = QuoteOf(position);
    if (!quote)
        return {brokers, position.dProfit};
    const double live = (*quote)[Field::Last] > 0 ? (*quote)[Field::Last] : (*quote)[Field::PreviousClose];
    const int unit = quote->contract ? quote->contract->contractUnit : 0;
    if (brokers <= 0 || live <= 0)
        return {brokers > 0 ? brokers : live, position.dProfit};
    if (unit <= 0)
        return {brokers, position.dProfit};
    const double gain = (live - brokers) * position.nHoldQty * unit;
    return {live, position.dProfit + (position.cDirection == SIDE_BUY ? gain : -gain)};
}

/// The arrow beside the last price tells the day's change against the previous settlement; white on the cursor line,
/// whose background would swallow the colours. Without a quote or a price from the broker the cell stays empty.
void MarkLivePrice(const Position& position, ListCell& cell)
{
    const auto quote = QuoteOf(position);
    if (!quote) {
        if (position.nLastPrice <= 0)
            cell.text.clear();
        return;
    }
    const double last = (*quote)[Field::Last], reference = (*quote)[Field::PreviousClose];
    cell.mark = last > reference ? ListMark::Up : last < reference ? ListMark::Down : ListMark::Blank;
    cell.markColor = cell.isCursor                 ? Color::White
                     : cell.mark == ListMark::Up   ? TradeColor::Red
                     : cell.mark == ListMark::Down ? TradeColor::Green
                                                   : Color::Black;
}

/// Marks today's and yesterday's lots, shown only while a position needs them.
constexpr int kTodayApartColumn = 1;
/// Two characters of the list's font and the cell's margins: the short heads and texts, and the lots, which widen
/// to any longer number.
constexpr int kNarrow = 40;

const FuturesPositionList::Columns kPositionColumns = {
    {"合约代码", 72, &Position::szCode},
    {"买卖", kNarrow, Direction},
    {"持仓", kNarrow, &Position::nHoldQty},
    {"可用", kNarrow, &Position::nAvailQty},
    // Where the exchange keeps them apart, each is closed by its own order, "平今" or "平昨": beside the lots that
    // the choice is about.
    {"今仓", kNarrow, &Position::nTodayQty, {.id = kTodayApartColumn, .hidden = true}},
    {"昨仓",
     kNarrow,
     [](const Position& row) { return std::max(row.nHoldQty - row.nTodayQty, 0); },
     {.id = kTodayApartColumn, .hidden = true}},
    {"开仓均价", 72, [](const Position& row) { return PriceFromInt(row.llOpenPrice); }, {.decimals = 3}},
    PriceColumn<Position>("持仓均价", 72, &Position::nCostPrice),
    {"最新价", 72, [](const Position& row) { return MarkOf(row).price; }, {.decimals = 3}, MarkLivePrice},
    {"持仓盈亏", 72, [](const Position& row) { return MarkOf(row).profit; }, {.decimals = 2}},
    {"投保", kNarrow, Hedge},
    {"市场", kNarrow, [](const Position& row) { return GetMarketText(row.cMarket); }},
    {"合约账户", 88, &Position::szFundAcct},
};

bool KeepsTodayApart(const Position& row)
{
    return ClosesTodayApart(FuturesExchangeOfRow(row.cMarket, row.cExchangeKind));
}

/// Places the buttons of a list's bottom band, from the left and from the right.
CRect BottomBand(CRect& area)
{
    return area.CutBottom(26).Deflated(10, 3);
}

bool Ask(const CWnd* owner, std::string_view question, std::string_view caption, UINT buttons = MB_OKCANCEL)
{
    const int yes = buttons == MB_YESNO ? IDYES : IDOK;
    return VQMessageBox(owner, question, caption, buttons | MB_ICONQUESTION) == yes;
}

}  // namespace

void ShowOrderAnswer(const CWnd* owner, const TRADEANSINFO& answer, std::string_view success, std::string_view failure)
{
    if (!Succeeded(answer.head)) {
        // Logged first: the box waits for the user, and the log line that the request was sent must not stay the
        // last word.
        LogFuturesEvent(std::string(failure) + answer.head.szMessage.str(), answer.szOrderGroup.view(), true);
        VQMessageBox(owner, answer.head.szMessage, "失败", MB_ICONINFORMATION);
    } else if (!Settings().NoPromptAfterOrder)
        VQMessageBox(owner, success, "成功", MB_ICONINFORMATION);
}

bool TakeOrderAnswer(CWnd& ticket, const TRADEANSINFO& answer, const std::function<void()>& askAgain,
                     const std::function<void()>& onOrderAnswered)
{
    ShowOrderAnswer(&ticket, answer, "买卖委托发送成功！");
    if (!ticket.GetSafeHwnd())
        return false;
    askAgain();
    if (Settings().SwitchToCancellableAfterOrder)
        onOrderAnswered();
    ticket.SetFocus();
    return true;
}

double ClosePrice(const stock_hq& quote, char positionSide, int choice)
{
    const double tick = 2 * std::pow(10.0, -quote.decimals);
    const bool sells = positionSide == SIDE_BUY;
    const double bid = quote[Field::BidPrice1], ask = quote[Field::AskPrice1];
    switch (choice) {
    case 0: return sells ? bid : ask;
    case 1:
        return sells ? std::max(quote[Field::LowerLimit], bid - tick) : std::min(quote[Field::UpperLimit], ask + tick);
    case 2: return sells ? ask : bid;
    case 3: return quote[Field::Last];
    default: return 0;
    }
}

void LogFuturesEvent(std::string_view text, std::string_view reference, bool failure)
{
    constexpr std::uint32_t kFuturesTicketSource = 5;
    LogTradeLine(kFuturesTicketSource, text, reference, failure);
}

std::string OrderGroupNow(std::string_view prefix)
{
    return Format("%s%06d", std::string(prefix), Clock::TimeOfDay());
}

template <class Row>
FuturesList<Row>::FuturesList(TicketAccount& account, const Columns& columns, std::string_view title,
                              const std::int32_t* localOnly, std::optional<QueryId> askedBy)
    : Base(account, columns, title, askedBy), m_localOnly(localOnly)
{
    this->m_copyMenu = true;
    PickOnDoubleClick<Row>(*this, account);
}

template <class Row>
bool FuturesList<Row>::Shows(const Row& row) const
{
    if constexpr (requires { row.szContractNo; })
        return !m_localKeys || CFutOrderNumberManager::IsLocalOrder(*m_localKeys, row.szCode, row.szContractNo);
    else
        return true;
}

template <class Row>
std::optional<COLORREF> FuturesList<Row>::ColorOf(const Row& row) const
{
    return SideColor(row.cDirection);
}

template <class Row>
void FuturesList<Row>::Reload()
{
    const auto queries = this->m_account.Registry().GetCurDataMgrByUserType(this->m_account.Type());
    const ACCTINFO* account = this->m_account.Current();
    m_localKeys = nullptr;
    if (m_localOnly && queries && account) {
        // The register learns every order on every load, so that switching the setting on later misses none.
        const std::string fundAccount = account->szAcctNo.str();
        OrderRegister().Refresh(*queries, fundAccount);
        if (*m_localOnly)
            m_localKeys = &OrderRegister().GetAccountKeys(fundAccount);
    }
    Base::Reload();
    m_localKeys = nullptr;
}

template <class Row>
void FuturesList<Row>::OnLButtonDown(UINT flags, CPoint point)
{
    Base::OnLButtonDown(flags, point);
    const int record = this->GetRecordFromPoint(point);
    if (const Row* row = record >= 0 ? this->template GetRecordData<Row>(record) : nullptr)
        this->m_account.onPickSecurity({std::string(QuoteMarketOf(*row)), row->szCode.str()});
}

FuturesCancelList::FuturesCancelList(TicketAccount& account)
    : CancelPage(FUN_FUT_CANCEL, account, kWorkingColumns, "可撤单委托",
                 &GetFuturesTicketSetMgr().Settings().LocalOnlyCancellable),
      m_chase(account.Registry())
{
}

int FuturesCancelList::OnCreate()
{
    m_cancel = &AddBarButton(m_group, "撤  单", Color::Black, [this] { CancelSelected(); });
    m_reorder = &AddBarButton(m_group, "改价下单", Color::Black, [this] { ReOrder(); });
    m_cancelAll = &AddBarButton(m_group, "  全部撤单 /  ", Color::Black, [this] { CancelAll(); });
    return CancelPage::OnCreate();
}

void FuturesCancelList::LayOutBands(CDC& dc, CRect& area)
{
    CancelPage::LayOutBands(dc, area);
    CRect bar = BottomBand(area);
    PlaceFromLeft(bar, {{0, m_cancel, 60, BarItem::FixedWidth}, {50, m_reorder, 60, BarItem::FixedWidth}});
    PlaceFromRight(bar, {{35, m_cancelAll, 90, BarItem::FixedWidth}});
}

/// The ticket's setting covers single cancels and "全部撤单" alike.
bool FuturesCancelList::SkipsQuestion(bool) const
{
    return Settings().NoCancelConfirm;
}

void FuturesCancelList::OnCancelAnswer(const TRADEANSINFO& answer)
{
    ShowOrderAnswer(this, answer, "撤单成功!!!", "撤单失败！");
}

/// The ways of an order that a re-order can repeat, as its dialog names them. Where today's positions are kept apart,
/// a close says which it takes.
struct ReOrderWay {
    char side;
    char openClose;
    std::string_view text;
};
constexpr ReOrderWay kIndexFuturesWays[] = {{SIDE_BUY, OFFSET_OPEN, "买入开仓"},
                                            {SIDE_BUY, OFFSET_CLOSE, "买入平仓"},
                                            {SIDE_SELL, OFFSET_OPEN, "卖出开仓"},
                                            {SIDE_SELL, OFFSET_CLOSE, "卖出平仓"}};
constexpr ReOrderWay kTodayApartWays[] = {
    {SIDE_BUY, OFFSET_OPEN, "买入开仓"},         {SIDE_BUY, OFFSET_CLOSE_TODAY, "买入平今"},
    {SIDE_BUY, OFFSET_CLOSE, "买入平昨"},        {SIDE_SELL, OFFSET_OPEN, "卖出开仓"},
    {SIDE_SELL, OFFSET_CLOSE_TODAY, "卖出平今"}, {SIDE_SELL, OFFSET_CLOSE, "卖出平昨"}};

std::span<const ReOrderWay> WaysOf(const Working& order)
{
    if (ClosesTodayApart(FuturesExchangeOfRow(order.cMarket, order.cExchangeKind)))
        return kTodayApartWays;
    return kIndexFuturesWays;
}

/// The place of the order's way among those of its exchange; nothing for a way that a re-order cannot repeat.
std::optional<int> WayOf(const Working& order)
{
    const auto ways = WaysOf(order);
    const auto found = std::ranges::find_if(
        ways, [&](const ReOrderWay& way) { return way.side == order.cDirection && way.openClose == order.cOpenClose; });
    return found == ways.end() ? std::nullopt : std::optional(static_cast<int>(found - ways.begin()));
}

/// Asks the new price of a re-order. The quantity is what is still unfilled.
class CVQDlg_RebuyOrder : public CVQDialog {
public:
    CVQDlg_RebuyOrder(const Working& order, int way) : CVQDialog("改价下单"), m_order(order), m_way(way)
    {
        m_quote = quotes::GetQuoteByCode(order.szCode, QuoteMarketOf(order)).value_or(stock_hq{});
        m_price = m_quote[order.cDirection == SIDE_BUY ? Field::AskPrice1 : Field::BidPrice1];
    }

    double Price() const { return m_price; }
    int Quantity() const { return m_order.nOrderQty - m_order.nDealQty; }

private:
    void OnInitDialog(Form& form) override
    {
        const double tick = 2 * std::pow(10.0, -std::max(m_quote.decimals, 1));
        const double upper = m_quote[Field::UpperLimit] > 0 ? m_quote[Field::UpperLimit] : kLargestPrice;
        const double lower = std::max(m_quote[Field::LowerLimit], 0.0);
        form.Row("合同号：").Label(m_order.szContractNo.view());
        form.Row("代码：").Label(m_order.szCode.view());
        std::vector<std::string> ways;
        for (const ReOrderWay& way : WaysOf(m_order))
            ways.emplace_back(way.text);
        form.Row("方式：").Combo(ways, &m_way).EnabledIf([] { return false; });
        form.Row("数量：").Label(Format("%d", Quantity()));
        form.Row("价格：").Number(&m_price, {lower, upper, 1, tick});
        form.Row().Note("撤单后再重新下单！");
        form.Row().Label(Format("叫卖：%0.1f", m_quote[Field::AskPrice1]));
        form.Row().Label(Format("叫买：%0.1f", m_quote[Field::BidPrice1]));
    }

    bool OnOK() override
    {
        // The service cancels first and orders nothing at a price below one: the order would be lost.
        if (m_price > 0)
            return true;
        VQMessageBox(this, "委托价格错误！", "改价下单失败", MB_ICONINFORMATION);
        return false;
    }

    Working m_order;
    int m_way = 0;
    stock_hq m_quote;
    double m_price = 0;
};

void FuturesCancelList::ReOrder()
{
    if (GetRecordCount() == 0) {
        VQMessageBox(this, "没有可撤单的记录！", "改价下单失败", MB_ICONINFORMATION);
        return;
    }
    const Working* selected = GetSelectedData<Working>();
    if (!selected)
        return;
    const Working order = *selected;
    const auto way = WayOf(order);
    if (!way)
        return;
    const int link = m_account.Link();
    CVQDlg_RebuyOrder dialog(order, *way);
    if (dialog.DoModal(this) != IDOK)
        return;

    // The row goes as it is: its hedge flag names the position that a close must take.
    const KCDINFO job{.szOrderRow = order,
                      .nAcctType = ACCT_TYPE_FUTURES,
                      .nLinkId = link,
                      .bFixPrice = true,
                      .nFixPrice = FutPriceToTicks(dialog.Price())};
    const std::string what =
        Format("(代码：%s, 价格：%.1f, 数量：%d)", order.szCode, PriceFromInt(job.nFixPrice), dialog.Quantity());
    if (m_chase.KCDOprate({&job, 1}, KCD_MODE_CHASE))
        LogFuturesEvent("改价下单" + what + "委托请求已发送！", order.szContractNo.view());
    else
        LogFuturesEvent("改价下单" + what + "未能执行！", order.szContractNo.view(), true);
}

FuturesOrderList::FuturesOrderList(TicketAccount& account)
    : FuturesList(account, kOrderColumns, "当日委托信息", &GetFuturesTicketSetMgr().Settings().LocalOnlyOrders)
{
}

FuturesFillList::FuturesFillList(TicketAccount& account)
    : FuturesList(account, kDealColumns, "当日成交信息", &GetFuturesTicketSetMgr().Settings().LocalOnlyFills)
{
}

bool FuturesFillList::Shows(const Deal& deal) const
{
    return deal.cOrderCategory == CATEGORY_NORMAL && FuturesList::Shows(deal);
}

FuturesPositionList::FuturesPositionList(TicketAccount& account)
    : FuturesList(account, kPositionColumns, "持仓明细(0)", nullptr, tagAns_Fun1115_0::kQuery)
{
}

int FuturesPositionList::OnCreate()
{
    m_closeLong = &AddBarButton(m_group, "平买", TradeColor::Green, [this] { CloseAllPositions(SIDE_BUY); });
    m_closeShort = &AddBarButton(m_group, "平卖", TradeColor::Red, [this] { CloseAllPositions(SIDE_SELL); });
    m_closeAll = &AddBarButton(m_group, "全部平仓", Color::Black, [this] { CloseAllPositions(0); });
    return FuturesList::OnCreate();
}

void FuturesPositionList::OnDestroy()
{
    m_subscription.Clear();
}

void FuturesPositionList::Reload()
{
    FuturesList::Reload();
    ShowTodayApartColumns(std::ranges::any_of(Rows<Position>(), KeepsTodayApart));
    m_title->SetText(Format("持仓明细(%d)", GetRecordCount()));
    m_subscription.AddRows(Rows<Position>(), &Position::szCode);
}

/// Only when the account comes to hold such contracts or ceases to, so that a user's choice in the head's menu stands
/// in between.
void FuturesPositionList::ShowTodayApartColumns(bool shown)
{
    if (shown == m_showsTodayApart)
        return;
    m_showsTodayApart = shown;
    for (VQLISTCTRL_HEAD& head : GetHeads())
        if (head.id == kTodayApartColumn)
            head.hidden = !shown;
    Invalidate();
}

void FuturesPositionList::TimerReflash()
{
    if (GetRecordCount() > 0)
        Invalidate();
}

void FuturesPositionList::LayOutBands(CDC& dc, CRect& area)
{
    FuturesList::LayOutBands(dc, area);
    CRect bar = BottomBand(area);
    PlaceFromLeft(bar, {{0, m_closeLong, 60, BarItem::FixedWidth}, {50, m_closeShort, 60, BarItem::FixedWidth}});
    PlaceFromRight(bar, {{5, m_closeAll, 60, BarItem::FixedWidth}});
}

void FuturesPositionList::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // Several orders at once get no answer; one alone does.
    if (wParam == FUN_FUT_ORDER) {
        ShowOrderAnswer(this, OrderAnswer(lParam), "买卖委托发送成功！");
        SetFocus();
        return;
    }
    FuturesList::OnTradeNotify(wParam, lParam);
}

/// Asks the user to confirm a close-all, and the price rule of its orders.
class CVQDlg_SureClose : public CVQDialog {
public:
    CVQDlg_SureClose(std::string question, int count)
        : CVQDialog("平仓"), m_question(std::move(question)), m_count(Format("委托品种 %d只", count))
    {
    }

    int Choice() const { return m_choice; }

private:
    void OnInitDialog(Form& form) override
    {
        form.Row().Label(m_question);
        form.Row().Label(m_count);
        form.Row("委托价格").Combo(kClosePrices, &m_choice);
    }

    std::string m_question;
    std::string m_count;
    int m_choice = 0;
};

void FuturesPositionList::CloseAllPositions(char side)
{
    std::vector<Position> positions = Rows<Position>();
    std::erase_if(positions, [side](const Position& row) { return side && row.cDirection != side; });
    if (positions.empty() || !m_account.Current()) {
        VQMessageBox(this, "没有可平仓的交易！！！", "平仓", MB_ICONINFORMATION);
        return;
    }
    const ACCTINFO* sender = m_account.LoggedIn();
    const int link = sender->nLinkId;
    CVQDlg_SureClose dialog(side == SIDE_BUY    ? "是否确认全部平仓（平买）？"
                            : side == SIDE_SELL ? "是否确认全部平仓（平卖）？"
                                                : "是否确认全部平仓？",
                            static_cast<int>(positions.size()));
    if (dialog.DoModal(this) != IDOK)
        return;

    const std::string group = OrderGroupNow("003");
    std::vector<FuturesOrderParam> orders;
    std::vector<stock_hq> contracts;
    std::vector<std::string> codes;
    bool big = false;
    for (const Position& position : positions) {
        const FuturesExchange exchange = FuturesExchangeOfRow(position.cMarket, position.cExchangeKind);
        const stock_hq quote = quotes::GetQuoteByCode(position.szCode, exchange.quoteMarket).value_or(stock_hq{});
        const bool known = position.cDirection == SIDE_BUY || position.cDirection == SIDE_SELL;
        const char direction = position.cDirection == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
        const int price = known ? FutPriceToTicks(ClosePrice(quote, position.cDirection, dialog.Choice())) : 0;
        for (const ClosePart& part : ClosePartsOf(position, exchange)) {
            // The hedge flag stays the position's: a hedging position is not closed as speculation.
            orders.push_back(FuturesOrderParam{.szCode = position.szCode.view(),
                                               .szMarket = exchange.quoteMarket,
                                               .szOrderGroup = group,
                                               .nQty = part.quantity,
                                               .nPrice = price,
                                               .cDirection = known ? direction : '\0',
                                               .cOpenClose = part.openClose,
                                               .cHedge = position.cHedge ? position.cHedge : HEDGE_SPECULATION,
                                               .cPriceType = PRICE_TYPE_LIMIT});
            contracts.push_back(quote);
            codes.push_back(position.szCode.str());
            big = big || Settings().IsBigOrder(part.quantity);
        }
    }
    if (orders.empty()) {
        VQMessageBox(this, "没有可平仓的交易！！！", "平仓", MB_ICONINFORMATION);
        return;
    }
    // The question was of all of them: while one would be refused, none goes.
    if (!PassesLegChecks(*this, orders, contracts, Rows<Position>(), sender))
        return;
    if (big && !Ask(this, Format("委托手数大于等于%d,是否继续?", Settings().BigOrderQuantity), "下单确认", MB_YESNO))
        return;
    if (!m_account.Send(link, FUN_FUT_ORDER, std::vector<TRADEPARAM>(orders.begin(), orders.end()), *this))
        return;
    LogFuturesEvent(Format("全部平仓(品种：%d)请求已发送！", orders.size()), group);
    m_closing.Track(group, std::move(codes));
    SetTimer(kCloseAllTimer, kCloseAllInterval);
}

void FuturesPositionList::OnTimer(UINT id)
{
    if (id == kCloseAllTimer)
        TrackCloseAllResults();
    else
        FuturesList::OnTimer(id);
}

void FuturesPositionList::TrackCloseAllResults()
{
    for (const auto& outcome : m_closing.Settle(m_account.Rows<struExchangeOrderInfo>())) {
        const std::string order = Format("全部平仓(代码：%s 合同号：%s)", outcome.code, outcome.contractNo);
        LogFuturesEvent(outcome.accepted ? order + "委托成功！" : order + "委托失败！" + outcome.text,
                        m_closing.Group(), !outcome.accepted);
    }
    if (!m_closing.IsTracking())
        KillTimer(kCloseAllTimer);
}

}  // namespace tt::trading::futures

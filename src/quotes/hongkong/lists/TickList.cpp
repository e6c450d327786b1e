/*
 * Reads the day's trades of the desk's security in batches and hands them to a trade list under a
 * tab strip. The timer, feed notices, tab changes and changed settings end in Refresh, which
 * compares the host quote's position and trade count with m_shown and m_read and returns at once
 * when both match. Otherwise it requests the stream that the data level selects and appends what
 * lies past m_read to m_trades. Restart clears this reading state in one go, so that the next
 * Refresh begins at the first trade. The quote behind m_hostQuote belongs to the caller and must
 * stay valid while it is set.
 */
#include "quotes/hongkong/lists/TickList.h"

#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hongkong/lists/ListExport.h"
#include "quotes/hongkong/lists/ListKeys.h"
#include "quotes/hongkong/lists/ListTexts.h"
#include "quotes/hongkong/lists/QuoteList.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::hongkong {
namespace {

// The rows stand in the enum's order, so a tab's id and its place in the strip are the same
// number. SelectTab relies on this when it passes the enum value to SetCurSel.
constexpr std::pair<CVQWndHKTickList::Tab, std::string_view> kTabs[] = {
    {CVQWndHKTickList::AllTrades, "成交明细"},
    {CVQWndHKTickList::BigTrades, "大单成交"},
    {CVQWndHKTickList::Distribution, "成交分布"},
};
// Indexed by Tab, so the order must follow the enum: BigTrades is 1 and picks the second kind.
constexpr charts::TradeListKind kKindOfTab[] = {charts::TradeListKind::Trades, charts::TradeListKind::BigTrades,
                                                charts::TradeListKind::PriceVolume};

// The list's column switches, as the property page offers them.
constexpr std::pair<std::string_view, std::uint32_t> kColumnSwitches[] = {
    {"序号", charts::TradeListItem::Number},
    {"时间秒", charts::TradeListItem::Seconds},
    {"笔数", charts::TradeListItem::Count},
    {"BS标志", charts::TradeListItem::SideMark},
};

// The list scrolls sideways too.
constexpr KeyRow kSidewaysKeys[] = {
    {VK_LEFT, Modifier::None, ListCommand::ColumnLeft, "向左滚动一列"},
    {VK_LEFT, Modifier::Ctrl, ListCommand::PageLeft, "向左滚动一页"},
    {VK_RIGHT, Modifier::None, ListCommand::ColumnRight, "向右滚动一列"},
    {VK_RIGHT, Modifier::Ctrl, ListCommand::PageRight, "向右滚动一页"},
};

// How many trades one refresh reads at most; the rest follow on the next.
constexpr int kTradesPerRead = 20000;
// Room kept for the trades still to come, so that the day's list is not copied on every new trade.
constexpr std::size_t kSpareTrades = 128;
constexpr std::uint8_t kStepBuy = 1, kStepSell = 2;
constexpr UINT kListId = 0;

}  // namespace

// Any level other than 2 or 1 reads the ticks. Refresh uses this choice both for the count it
// compares and for the pages it reads; if the two differed, m_read would count trades of another
// stream.
TradeStream StreamOfQuote(const stock_hq& quote)
{
    switch (quote.dataLevel) {
    case 2: return TradeStream::Steps;
    case 1: return TradeStream::Matches;
    default: return TradeStream::Ticks;
    }
}

// `totals` carries over from one batch to the next, so the caller must pass steps in order and
// each of them once. From empty totals, steps of 200 and 300 give day volumes of 200 and 500; a
// step of 100 in the next batch gives 600.
std::vector<VQTickData_Packet> TradesOfSteps(std::span<const VQStepData_Packet> steps, StepTotals& totals)
{
    std::vector<VQTickData_Packet> trades;
    trades.reserve(steps.size());
    for (const VQStepData_Packet& step : steps) {
        VQTickData_Packet trade;
        trade.timeWord = static_cast<std::uint32_t>(step.seconds());
        // The side is a bit set on top of the seconds already in the time word. A direction other
        // than 1 or 2 sets no bit and is kept as the trade's kind instead.
        if (step.direction == kStepBuy)
            trade.timeWord |= TimeWord::Buy;
        else if (step.direction == kStepSell)
            trade.timeWord |= TimeWord::Sell;
        else
            trade.kind = static_cast<char>(step.direction);
        trade.price = step.price;
        trade.lastVolume = static_cast<std::int32_t>(step.volume);
        trade.trades = 1;
        totals.volume += step.volume;
        // The price is turned into a double before it is scaled and multiplied, so the amount
        // keeps its fraction and is not formed in integer arithmetic.
        totals.amount += static_cast<double>(step.price) / kPriceScale * step.volume;
        trade.volume = totals.volume;
        trade.amount = totals.amount;
        trades.push_back(trade);
    }
    return trades;
}

CVQWndHKTickList::CVQWndHKTickList()
{
    m_chartSet.reserved179 = 1;
}

CVQWndHKTickList::~CVQWndHKTickList() = default;

int CVQWndHKTickList::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    RegisterQuoteListKeys(*this, false);
    RegisterKeyTable(*this, kSidewaysKeys, [](std::string_view text) { return DeskText(text); });
    for (const auto& [tab, text] : kTabs)
        m_tabs.AddTabItem({.text = DeskText(text), .id = tab});
    m_tabs.SetCurSel(AllTrades);
    // The handler is set after the first tab is chosen, so that choice cannot run SelectTab while
    // the list has no window yet.
    m_tabs.onSelect = [this](int index) { SelectTab(static_cast<Tab>(m_tabs.GetTabItemID(index))); };
    if (!m_list.CVQWnd::Create(DeskText("列表"), this, kListId))
        return -1;
    // The desk's fonts go in before the saved data is read, so that a saved font replaces them.
    // The numbers below tell the window's saved items apart and must stay distinct.
    SetDeskListFonts(m_list);
    RegisterSaveData(11, m_list.m_listFont, SaveClass::Font);
    RegisterSaveData(12, m_list.m_listColor, SaveClass::Color);
    RegisterSaveData(13, m_list.m_listSet, SaveClass::Setting);
    RegisterSaveData(14, m_chartSet, SaveClass::Setting);
    RegisterSaveData(20, m_columns, SaveClass::Setting);
    ReadRegistSaveData();
    // The list takes its resources and columns from the settings just read, so these calls have to
    // follow the read. It gets m_chartSet by address, the same object that the property page
    // edits.
    m_list.InitResoruce();
    m_list.SetListItemFlags(m_columns);
    m_list.SetListBigDef(&m_chartSet, &m_chartColors);
    m_list.ShowWindow();
    return 0;
}

void CVQWndHKTickList::OnDestroy()
{
    // The request is given back while the window still exists, and the list's window goes before
    // its parent's.
    ReleaseRequest(m_request);
    m_list.DestroyWindow();
    CVQWnd::OnDestroy();
}

void CVQWndHKTickList::TakeDeskSettings(const DeskSettings& settings)
{
    SetTickSource(settings.quote, settings.fieldColors);
}

bool CVQWndHKTickList::RefreshFromDesk(const DeskSettings&)
{
    return Refresh();
}

// May be called before the window is created: the quote and colours are kept, and Refresh stops
// because the list has no window. Null colours leave the earlier ones in place.
void CVQWndHKTickList::SetTickSource(stock_hq* quote, const charts::FieldColors* colors)
{
    m_hostQuote = quote;
    if (colors)
        m_colors = *colors;
    Refresh();
}

void CVQWndHKTickList::SelectTab(Tab tab)
{
    m_tab = tab;
    m_tabs.SetCurSel(tab);
    // Another kind of list starts from the first trade, whatever was read.
    Restart();
    Refresh();
    Invalidate();
    SetFocus();
}

// The fields belong together: clearing m_read without m_stepTotals would count the day's volume
// twice. Setting m_shown to kNoPosition also gets the next Refresh past its early return, even
// when no new trade has come.
void CVQWndHKTickList::Restart()
{
    m_shown = kNoPosition;
    m_read = 0;
    m_stepTotals = {};
    m_trades.clear();
    m_list.Forget();
}

int CVQWndHKTickList::StreamCount(const stock_hq& quote) const
{
    switch (StreamOfQuote(quote)) {
    case TradeStream::Steps: return quote.stepCount;
    case TradeStream::Matches: return quote.matchCount;
    case TradeStream::Ticks: return quote.tickCount;
    }
    return 0;
}

// One call reads at most kTradesPerRead trades. With 45000 in the stream and full batches, m_read
// goes to 20000, 40000 and 45000 over three calls, and a fourth returns at the early test. The
// result tells whether trades were added, so a call that only restarted or is waiting for pages
// returns false.
bool CVQWndHKTickList::Refresh()
{
    if (!m_hostQuote || !m_list.GetSafeHwnd())
        return false;
    const stock_hq& host = *m_hostQuote;
    if (host.position == m_shown && StreamCount(host) == m_read)
        return false;
    // A stream that shrank is another day's: it is read again from its first trade.
    if (host.position != m_shown || StreamCount(host) < m_read)
        Restart();
    // The copy is what the list, the export name and the notice test use, so they stay with the
    // security whose trades were read, even if the host's quote changes in between.
    m_quote = host;
    m_shown = host.position;
    m_stream = StreamOfQuote(m_quote);
    const auto code = CodeOfQuote(m_quote);
    switch (m_stream) {
    case TradeStream::Steps: m_request = RequestTodaySteps(GetSafeHwnd(), m_request, code, false); break;
    case TradeStream::Matches: m_request = RequestTodayMatches(GetSafeHwnd(), m_request, code, false); break;
    case TradeStream::Ticks: m_request = RequestTodayTicks(GetSafeHwnd(), m_request, code, false); break;
    }
    // Where the pages lie on disk, they are read in behind the window, which reads once told (OnVQProcessor).
    std::vector<VQTickData_Packet> trades;
    if (!TodayStreamOnDisk(m_quote.position, KindOf(m_stream), m_read)) {
        switch (m_stream) {
        case TradeStream::Steps:
            trades = TradesOfSteps(GetTodayStepsWindow(m_quote.position, m_read, kTradesPerRead), m_stepTotals);
            break;
        case TradeStream::Matches: trades = GetTodayMatchesWindow(m_quote.position, m_read, kTradesPerRead); break;
        case TradeStream::Ticks: trades = GetTodayTicksWindow(m_quote.position, m_read, kTradesPerRead); break;
        }
    }
    // When the pages were still on disk, nothing is added here. m_read then stays behind the
    // stream's count, and the next call tries the same place again.
    m_read += static_cast<int>(trades.size());
    KeepTrades(trades);
    // The list is handed the whole day, so that it keeps every line the user may be reading.
    m_list.SetStockHQ(kKindOfTab[m_tab], m_colors, nullptr, m_quote, m_trades);
    return !trades.empty();
}

// Room is reserved in steps: 1000 trades put into an empty list reserve 1128, so the next 128
// single trades are added without moving the others.
void CVQWndHKTickList::KeepTrades(std::span<const VQTickData_Packet> trades)
{
    if (m_trades.size() + trades.size() > m_trades.capacity())
        m_trades.reserve(m_trades.size() + trades.size() + kSpareTrades);
    m_trades.insert(m_trades.end(), trades.begin(), trades.end());
}

bool CVQWndHKTickList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case FEED_NOTICE_PARTIAL:
    case FEED_NOTICE_DONE:
        // The host's quote is brought up to date first, since Refresh finds new trades by its
        // count. A hidden window skips this and catches up later from m_read.
        if (IsWindowVisible() && m_hostQuote) {
            FillQuoteByCode(m_hostQuote->code, m_hostQuote->market, m_hostQuote);
            Refresh();
        }
        m_list.OnVQProcessor(command, argument);
        return true;
    case FEED_NOTICE_TODAY_STREAMS:
        if (IsWindowVisible() && m_hostQuote && NoticeIsOf(argument, m_quote))
            Refresh();
        return true;
    case charts::CVQWndRealChartList::kDoubleClicked: OpenSingleSecurity(); return true;
    case kProperties: ActivePropertyPage(); return true;
    default: return m_list.OnVQProcessor(command, argument);
    }
}

void CVQWndHKTickList::OpenSingleSecurity()
{
    // The message is posted, not sent, so the desk opens the other window after this handler has
    // returned. Without a parent view nothing happens.
    if (CVQView* view = GetParentView())
        view->PostMessage(WM_VQPROCESSOR, kOpenDeskWindow, HKWnd::SingleSecurity);
}

void CVQWndHKTickList::OnLButtonDblClk(UINT, CPoint point)
{
    // Double clicks on the tab strip are left out, so that switching tabs quickly does not open
    // another window.
    if (point.y > m_tabs.GetTabPos().bottom)
        OpenSingleSecurity();
}

void CVQWndHKTickList::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    // CutTop returns the strip's part and leaves the remainder in `rest`, so the strip must be cut
    // before the list is placed.
    CRect rest = GetClientRect();
    m_tabs.SetTabPos(rest.CutTop(m_tabs.GetTabHeight()));
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(rest);
}

void CVQWndHKTickList::OnDraw(CDC& dc)
{
    dc.FillSolidRect(m_tabs.GetTabPos(), GetFrameColor().face);
    m_tabs.OnDraw(dc);
    if (IsVQPrinting())
        m_list.Print(dc, m_list.GetRectInParent().TopLeft());
}

void CVQWndHKTickList::OnLButtonDown(UINT flags, CPoint point)
{
    m_tabs.OnLButtonDown(point);
    SetFocus();
    CVQWnd::OnLButtonDown(flags, point);
}

std::optional<DeskExport> CVQWndHKTickList::ExportRows(const DeskSettings&)
{
    // A code of 12345 gives the name HK12345_Trades.
    return ExportListRows(m_list, Format("HK%s_Trades", m_quote.code.str()));
}

bool CVQWndHKTickList::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.languageGroup = 1009;
    PropertyGroup& rows = pages.AddPage("成交记录属性").AddGroup("成交记录");
    auto& big = m_chartSet.bigTrade;
    // Each row joins an option with its number. The four options point at the same big.kind, so
    // choosing one replaces the other, while each number keeps its own field and bounds.
    const auto mode = [&](const char* label, charts::BigTradeDefinition::Kind kind, float& value, double least,
                          int decimals) {
        rows.Row({prop::Option(label, &big.kind, kind), prop::Number("", &value, {least, 9999, decimals})});
    };
    rows.Heading({prop::Text("大单定义方式:")});
    mode("(1) 大于平均采样成交量(倍):", charts::BigTradeDefinition::ByAverage, big.timesAverage, 0.001, 2);
    mode("(2) 换手率大于(‰):        ", charts::BigTradeDefinition::ByTurnover, big.turnoverPerMille, 0.001, 2);
    mode("(3) 成交量大于(100股):     ", charts::BigTradeDefinition::ByVolume, big.lots, 1, 0);
    mode("(4) 成交金额大于(万元):    ", charts::BigTradeDefinition::ByAmount, big.amount, 1, 0);
    rows.Separator();
    rows.Heading({prop::Text("表头栏目选项")});
    std::vector<PropertyCell> switches;
    for (const auto& [label, bit] : kColumnSwitches)
        switches.push_back(prop::Bit(std::string(label), &m_columns, bit));
    rows.Row(std::move(switches));
    rows.Separator();
    rows.Separator();
    rows.ListRows(&m_list.m_listFont, &m_list.m_listColor, &m_list.m_listSet);
    return true;
}

// The edited members already hold the new values, so they only need to be handed on to the list.
// Restart is needed because Refresh alone would find the same position and count and do nothing.
void CVQWndHKTickList::OnChangePropertyItemInfo(const PropertyChange&)
{
    m_list.InitResoruce();
    m_list.SetListItemFlags(m_columns);
    m_list.CalcCJTick();
    // The list is handed every trade again, under its new settings.
    Restart();
    Refresh();
    SetDocumentModify();
}

const DeskWindowRows kTickListRows{{HKWnd::TickList, "成交明细", RuntimeClassOf<CVQWndHKTickList>()}};

}  // namespace tt::quotes::hongkong

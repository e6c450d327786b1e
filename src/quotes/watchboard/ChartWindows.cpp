/*
 * Links a view's quote list and its intraday chart. The list sends the view the quote of the row
 * picked; the holder window passes a security on to the chart inside it, which looks up the quote,
 * keeps it in m_quote and hands that object to the base chart. The holder also refreshes the chart
 * from a timer while it is visible.
 */
#include "quotes/watchboard/ChartWindows.h"

#include "charts/analysis/api/ViewDefaults.h"
#include "charts/analysis/api/ViewWindows.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/watchboard/Resource.h"

namespace tt::quotes::watchboard {
namespace {

// What the chart shows before the view has sent it a security.
constexpr std::string_view kBlankCode = "000001", kBlankMarket = "SZ";
constexpr int kRefreshPeriod = 500;

stock_hq BlankQuote()
{
    stock_hq quote;
    quote.code = kBlankCode;
    quote.market = kBlankMarket;
    return quote;
}

}  // namespace

void CVQWnd_ZRTPriceList::OnLButtonDblClkOnListRecord(int line)
{
    TellView(line);
    CVQWndPriceList::OnLButtonDblClkOnListRecord(line);
}

void CVQWnd_ZRTPriceList::OnChangedSelectItem(int line)
{
    CVQWndPriceList::OnChangedSelectItem(line);
    TellView(line);
}

void CVQWnd_ZRTPriceList::TellView(int line)
{
    // A line outside the list, such as -1, tells the view nothing.
    if (line < 0 || line >= static_cast<int>(Rows().size()))
        return;
    const stock_hq* quote = GetStockHQData(line);
    if (CVQView* view = GetParentView(); view && quote)
        view->OnVQProcessor(kListCursorMoved, quote);
}

// The quote is filled before the window exists, as OnCreate hands its address to the base chart.
CVQWnd_FSZS::CVQWnd_FSZS() : m_quote(BlankQuote()), m_fieldColors(charts::DefaultFieldColors(charts::ViewKind::Dark)) {}

int CVQWnd_FSZS::OnCreate()
{
    if (charts::CVQWndRealChart::OnCreate() < 0)
        return -1;
    SetChartLineNumber(2);
    ShowDataRect(true);
    SetSetInfo(&m_fieldColors, nullptr, nullptr);
    SetStockHQ(&m_quote);
    return 0;
}

void CVQWnd_FSZS::ShowSecurity(std::string_view market, std::string_view code)
{
    // Stays empty without a code, without quote data or when the lookup finds nothing; each of
    // these ends in the blank quote.
    std::optional<stock_hq> found;
    if (!code.empty() && HasQuoteData())
        found = GetQuoteByCode(code, market);
    m_quote = found ? *found : BlankQuote();
    SetStockHQ(&m_quote);
    Invalidate();
}

void CVQWnd_FSZS::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (CWnd* holder = GetParent())
        holder->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
    charts::CVQWndRealChart::OnLButtonDblClk(flags, point);
}

DropEffect CVQWnd_FSZS::OnDragDropOver(const DragData& data, CPoint)
{
    return FromHandle(data.source) != this && data.As<VQLPARAM_STOCKCODE>(kDragStock) ? DropEffect::Accept
                                                                                      : DropEffect::None;
}

void CVQWnd_FSZS::OnDragDrop(const DragData& data, CPoint)
{
    if (FromHandle(data.source) == this)
        return;
    if (const auto* security = data.As<VQLPARAM_STOCKCODE>(kDragStock))
        ShowSecurity(security->market.view(), security->code.view());
}

int CVQWnd_RealChart::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    SetDockSize(-1, -1);
    m_chart.Create("分时图", this);
    m_chart.MoveWindow(GetClientRect());
    m_chart.ShowWindow(true);
    SetTimer(kRefreshTimer, kRefreshPeriod);
    return 0;
}

// Takes the code first, while the chart takes the market first. Both are string views, so swapped
// arguments would compile.
void CVQWnd_RealChart::ShowSecurity(std::string_view code, std::string_view market)
{
    m_chart.ShowSecurity(market, code);
    Invalidate();
}

void CVQWnd_RealChart::OnWindowPosChanged()
{
    // The position can be set before OnCreate has made the chart's window.
    if (m_chart.GetSafeHwnd())
        m_chart.MoveWindow(GetClientRect());
}

bool CVQWnd_RealChart::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // The view tells only its own windows of the connections: the chart asks for its day again once the server is
    // there, as a chart that asked before the connection was made got no answer.
    if (command == DATA_NOTIFY_RELOAD)
        return m_chart.OnVQProcessor(command, argument);
    return CVQWnd::OnVQProcessor(command, argument);
}

void CVQWnd_RealChart::OnTimer(UINT id)
{
    // The exchange must stay last: it runs only when the other conditions hold, so a hidden window
    // cannot leave m_refreshing set and stop later refreshes. The flag keeps a timer that fires
    // during TimerReflash from starting another.
    if (id == kRefreshTimer && IsWindowVisible() && HasQuoteData() && !std::exchange(m_refreshing, true)) {
        m_chart.TimerReflash();
        m_refreshing = false;
    }
    CVQWnd::OnTimer(id);
}

}  // namespace tt::quotes::watchboard

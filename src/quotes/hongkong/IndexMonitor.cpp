/*
 * Fills and paints the index strip and hosts the news line. A one-second timer invalidates the
 * strip; each paint subscribes if that is still to be done, looks up the quotes afresh, turns them
 * into rows of text and draws them, so no quotes are kept between paints. Colours come from the
 * main view's choices, or from defaults while no main view is set. The news pane works apart from
 * this: it wraps another module's marquee in a window of its own.
 */
#include "quotes/hongkong/IndexMonitor.h"

#include "base/Format.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hongkong/Frame.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

#include <cmath>

namespace tt::quotes::hongkong {
namespace {

// The order is that of the screen, and column 0 is the one that may get the high and low. OnDraw
// reserves room for exactly three columns and two gaps, so a row more or less here needs that sum
// changed too.
constexpr MonitorColumn kColumns[] = {
    {"299001", "恒生指数", {"HSIF01", "HSIF02"}, {"恒期当月", "恒期下月"}, 1e8, "299001"},
    {"299008", "恒生国企", {"HHIF01", "HHIF02"}, {"Ｈ股当月", "Ｈ股下月"}, 1e8, "299008"},
    // The mini contracts are on the Hang Seng Index, whatever index stands beside them.
    {"299009", "恒生中资", {"MHIF01", "MHIF02"}, {"小恒当月", "小恒下月"}, 1e8, "299001"},
};

constexpr COLORREF kBand = 0xE6E6E6, kLine = 0xC0C0C0, kText = 0x000000, kStaleText = 0x0000C0;
constexpr int kArrowWidth = 15, kFirstColumn = 15, kColumnGap = 2, kFontHeight = 16;

int Direction(double value, double base)
{
    return value > base ? 1 : value < base ? -1 : 0;
}

/// The indexes are quoted in the stock market, their futures in the futures exchange's.
constexpr std::string_view kIndexMarket = "HK", kFuturesMarket = "HKF";

// A security without a quote becomes a default record instead of an error; the row builders show
// "-" for any price that is not above zero.
stock_hq Lookup(std::string_view code, std::string_view market)
{
    return GetQuoteByCode(code, market).value_or(stock_hq{});
}

/// A security that this terminal has no price of, such as a contract of a market that its server does not serve.
MonitorRow UnknownRow(std::string_view name)
{
    return {.name = DeskText(name), .price = "-"};
}

/// What a row of that market adds after its last column while its quotes are not live.
std::string StaleMarkOf(std::string_view market)
{
    const std::string mark = StaleQuoteMark(GetQuoteStanding(market));
    return mark.empty() ? mark : DeskText(mark);
}

/// The widths of a column's parts, measured on sample texts.
struct Widths {
    int name, price, change, premium, amount, highLow;
    // The 40 holds the fixed gaps of drawRow: 27 pixels and half a text height for the trend
    // arrow, so 35 for a text 16 high. The high and low are left out, as just column 0 may show
    // them.
    int Column() const { return name + price + change + premium + amount + 40; }
};

Widths Measure(CDC& dc)
{
    return {dc.TextWidth(DeskText("恒指期货")),  dc.TextWidth("999999.99"),  dc.TextWidth("+9999.99"),
            dc.TextWidth(DeskText("高水+9999")), dc.TextWidth("9999.99 亿"), dc.TextWidth(DeskText("高99999+9999"))};
}

}  // namespace

std::span<const MonitorColumn> MonitorColumns()
{
    return kColumns;
}

// Rounds to whole contracts, then splits off the last three digits: 12005 gives 12 and 5, and the
// zero padding makes that "12,005 张" instead of "12,5".
std::string ContractCount(double volume)
{
    const auto count = static_cast<long long>(std::llround(volume));
    const std::string unit = DeskText("张");
    if (count <= 1000)
        return Format("%d %s", count, unit);
    return Format("%d,%03d %s", count / 1000, count % 1000, unit);
}

MonitorRow IndexRow(const stock_hq& quote, std::string_view name, double amountUnit)
{
    const double close = quote[Field::PreviousClose];
    // While there is no last price the previous close stands in: a close of 18000 shows as
    // "18000.00" with "+0.00" and the flat colour.
    const double price = quote[Field::Last] > 0 ? quote[Field::Last] : close;
    if (price <= 0)
        return UnknownRow(name);
    return {.name = DeskText(name),
            .price = Format("%4.2f", price),
            .change = Format("%+4.2f", price - close),
            .amount = Format("%7.2f %s", quote.rawAmount / amountUnit, DeskText("亿")),
            .direction = Direction(price, close),
            .trend = quote.trend};
}

// The index passed in is the underlying one, which need not be the index drawn above the contract.
// Without a price for it the premium stays 0 and the row is shown without one.
MonitorRow FuturesRow(const stock_hq& quote, std::string_view name, const stock_hq& index)
{
    const double close = quote[Field::PreviousClose];
    const double price = quote[Field::Last] > 0 ? quote[Field::Last] : close;
    if (price <= 0)
        return UnknownRow(name);
    // The premium is the futures price over its index: "高水" above it, "低水" below.
    const double premium = price > 0 && index.currentPrice() > 0 ? std::round(price - index.currentPrice()) : 0;
    MonitorRow row{.name = DeskText(name),
                   .price = Format("%4.0f", price),
                   .change = Format("%+3.0f", price - close),
                   .amount = ContractCount(quote[Field::Volume]),
                   .direction = Direction(price, close),
                   .premiumDirection = Direction(premium, 0),
                   .trend = quote.trend};
    // Rounding comes before the sign is taken, so word, number and colour agree: a contract at
    // 18013 over an index at 18000.6 differs by 12.4 and gets "高水" and +12, while a gap under half
    // a point gives no premium text at all.
    if (premium != 0)
        row.premium = DeskText(premium > 0 ? "高水" : "低水") + Format("%+4.0f", premium);
    return row;
}

int CVQHKIndexMonitorView::OnCreate()
{
    if (CVQView::OnCreate() == -1)
        return -1;
    m_subscriber = UuidCreate();
    ResetCodes();
    SetTimer(kRepaintTimer, 1000);
    return 0;
}

void CVQHKIndexMonitorView::OnDestroy()
{
    CVQView::OnDestroy();
    Desk().floatingMonitor.reset();
}

// Both months of every column go into the list, nine codes in all, so ToggleMonth needs no new
// subscription. Clearing the mask is what makes the next paint subscribe again.
void CVQHKIndexMonitorView::ResetCodes()
{
    m_codes.clear();
    for (const MonitorColumn& column : kColumns) {
        m_codes.push_back({.market = kIndexMarket, .code = column.index});
        for (const std::string_view code : column.futures)
            m_codes.push_back({.market = kFuturesMarket, .code = code});
    }
    m_subscribed = 0;
    Invalidate();
}

std::vector<std::string> CVQHKIndexMonitorView::ShownCodes() const
{
    std::vector<std::string> codes;
    for (const MonitorColumn& column : kColumns) {
        codes.emplace_back(column.index);
        codes.emplace_back(column.futures[m_currentMonth ? 0 : 1]);
    }
    return codes;
}

void CVQHKIndexMonitorView::ToggleMonth()
{
    m_currentMonth = !m_currentMonth;
    Invalidate();
}

// Runs at every paint and returns at once when the HK bit is already in the mask. Until the quote
// data is there nothing is recorded, so the timer's next repaint tries again.
void CVQHKIndexMonitorView::Subscribe()
{
    constexpr std::uint32_t kWanted = MarketBit(Market::HK);
    if ((m_subscribed & kWanted) == kWanted || !Desk().quoteData)
        return;
    m_subscribed = SubscribeQuotes(m_codes, m_subscriber, m_subscribed);
}

QuoteColors CVQHKIndexMonitorView::Colors() const
{
    return m_mainView ? m_mainView->Choices().colors : QuoteColors{};
}

void CVQHKIndexMonitorView::OnTimer(UINT id)
{
    if (id == kRepaintTimer)
        Invalidate();
}

void CVQHKIndexMonitorView::OnLButtonUp(UINT, CPoint point)
{
    // Five pixels beyond the arrow still count as a hit, so a click at x = 19 toggles and one at
    // 20 does not, although the first column starts at 15.
    if (point.x < kArrowWidth + 5)
        ToggleMonth();
    Invalidate();
}

void CVQHKIndexMonitorView::OnSetFocus(CWnd*)
{
    // The monitor never keeps the keyboard: it belongs to the main view.
    if (m_mainView)
        m_mainView->SetFocus();
}

void CVQHKIndexMonitorView::OnDraw(CDC& dc)
{
    Subscribe();
    const CRect client = GetClientRect();
    const QuoteColors colors = Colors();
    const auto colorOf = [&](int direction) {
        return direction > 0 ? colors.rise : direction < 0 ? colors.fall : colors.flat;
    };
    dc.FillSolidRect(client, Desk().paneColor);
    dc.SelectObject(CFont(kFontHeight));
    // The arrow points to the month that a click shows.
    const CRect arrow{client.left, client.top, client.left + kArrowWidth, client.bottom};
    dc.DrawText(m_currentMonth ? "→" : "←", arrow, DT_CELL_CENTER, kText);

    const Widths widths = Measure(dc);
    const int h = dc.TextHeight();
    int columnWidth = widths.Column();
    // What the three plain columns leave over. With columns of 400 and a highLow of 100, the plain
    // strip takes 15 + 1200 + 4 = 1219, and the high and low need 214 more, so they appear from a
    // client width of 1433.
    const int spare = client.right - (kFirstColumn + 3 * columnWidth + 2 * kColumnGap);
    m_showsHighLow = spare >= 2 * widths.highLow + 14;
    // Draws one row from left to right, moving x by measured widths, so the parts of both rows
    // line up whatever their texts. With highLow the caller must have widened the row by 2 *
    // widths.highLow + 14.
    const auto drawRow = [&](const MonitorRow& row, const stock_hq& quote, int left, int top, int width, bool highLow) {
        dc.FillSolidRect({left, top, left + width, top + h + 4}, kBand);
        int x = left + 3;
        dc.DrawText(row.name, {x, top, x + widths.name, top + h + 4}, DT_CELL_LEFT | DT_RIGHT, kText);
        x += widths.name + 3;
        dc.FillSolidRect({x, top, x + 1, top + h + 4}, kLine);
        x += 3;
        // Other trend letters draw nothing but keep the arrow's space, so the prices stay aligned.
        if (row.trend == 'u' || row.trend == 'd')
            dc.TextOut(x, top + 2, row.trend == 'u' ? "↑" : "↓", colorOf(row.trend == 'u' ? 1 : -1));
        x += h / 2 + 2;
        dc.TextOut(x, top + 2, row.price, colorOf(row.direction));
        dc.TextOut(x + widths.price + 6, top + 2, row.change, colorOf(row.direction));
        x += widths.price + widths.change + 8;
        dc.FillSolidRect({x, top, x + 1, top + h + 4}, kLine);
        dc.TextOut(x + 3, top + 2, row.premium, colorOf(row.premiumDirection));
        x += widths.premium + 4;
        dc.FillSolidRect({x, top, x + 1, top + h + 4}, kLine);
        dc.DrawText(row.amount, {x, top, x + widths.amount + 2, top + h + 4}, DT_CELL_LEFT | DT_RIGHT, kText);
        x += widths.amount + 4;
        if (!highLow)
            return;
        const double close = quote[Field::PreviousClose];
        dc.FillSolidRect({x, top, x + 1, top + h + 4}, kLine);
        dc.TextOut(x + 3, top + 2,
                   DeskText("高") + Format("%5.0f %+2.0f", quote[Field::High], quote[Field::High] - close),
                   colors.rise);
        x += widths.highLow + 8;
        dc.FillSolidRect({x, top, x + 1, top + h + 4}, kLine);
        dc.TextOut(x + 3, top + 2,
                   DeskText("低") + Format("%5.0f %+2.0f", quote[Field::Low], quote[Field::Low] - close), colors.fall);
    };

    int left = kFirstColumn;
    for (std::size_t k = 0; k < std::size(kColumns); ++k) {
        const MonitorColumn& column = kColumns[k];
        const bool highLow = k == 0 && m_showsHighLow;
        const int width = columnWidth + (highLow ? 2 * widths.highLow + 14 : 0);
        const std::size_t month = m_currentMonth ? 0 : 1;
        const stock_hq index = Lookup(column.index, kIndexMarket);
        const stock_hq futures = Lookup(column.futures[month], kFuturesMarket);
        const int top = client.top;
        drawRow(IndexRow(index, column.indexName, column.amountUnit), index, left, top + 0, width, highLow);
        dc.FillSolidRect({left, top + h + 4, left + width, top + h + 5}, kLine);
        // A contract on another index than the one shown needs that index's own quote; otherwise
        // the record at hand is used.
        const stock_hq underlying = column.underlying == column.index ? index : Lookup(column.underlying, kIndexMarket);
        drawRow(FuturesRow(futures, column.futuresNames[month], underlying), futures, left, top + h + 5, width,
                highLow);
        dc.FrameRect({left, top, left + width, std::min(client.bottom, top + 2 * h + 10)}, kLine);
        left += width + kColumnGap;
    }
    // The indexes and the futures come from markets of their own, which a server may serve or not.
    dc.TextOut(left + 3, client.top + 2, StaleMarkOf(kIndexMarket), kStaleText);
    // h + 7 is the second row's top plus the 2 pixels its texts are set down, so the mark stands
    // level with the futures.
    dc.TextOut(left + 3, client.top + h + 7, StaleMarkOf(kFuturesMarket), kStaleText);
}

bool CVQWndHKTodayNewsMonitor::Host(CRuntimeClass<CWnd> marquee)
{
    m_newsLine = CreateCVQWndObject(marquee, *this, 1, GetClientRect().Deflated(0, kBandHeight, 0, 0));
    if (!m_newsLine)
        return false;
    m_newsLine->ShowWindow();
    return true;
}

void CVQWndHKTodayNewsMonitor::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    if (!m_newsLine)
        return;
    const CRect below{0, kBandHeight, size.cx, size.cy};
    if (m_newsLine->GetRectInParent() != below)
        m_newsLine->MoveWindow(below);
}

void CVQWndHKTodayNewsMonitor::OnDraw(CDC& dc)
{
    const FrameColors frame = GetFrameColor();
    const CRect client = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, {client.left, client.top, client.right, client.top + kBandHeight},
                                 frame.gradientTop, frame.face);
}

int CVQHKNewsMonitorView::OnCreate()
{
    if (CVQView::OnCreate() == -1)
        return -1;
    // Without the information module there is no news line, and the frame leaves the pane out.
    const auto marquee = GetVQWndRuntimeClassFromTemplate("CVFNewsMarquee");
    if (!marquee || !m_monitor.Create("", this, 1, GetClientRect()))
        return 0;
    m_monitor.ShowWindow();
    // The window is already shown when the marquee fails, so it is taken away again and the pane's
    // gradient is seen.
    if (!m_monitor.Host(marquee))
        m_monitor.DestroyWindow();
    return 0;
}

void CVQHKNewsMonitorView::OnWindowPosChanged()
{
    if (m_monitor.GetSafeHwnd())
        m_monitor.MoveWindow(GetClientRect());
}

void CVQHKNewsMonitorView::OnDraw(CDC& dc)
{
    // A gradient from the frame's first colour to its second, top to bottom.
    const CRect client = GetClientRect();
    constexpr COLORREF kTopColor = 0xF8F4F0, kBottomColor = 0xD8D0C8;
    const int height = std::max(client.Height(), 1);
    for (int y = 0; y < height; ++y) {
        const auto mix = [&](int shift) {
            const int top = kTopColor >> shift & 0xFF, bottom = kBottomColor >> shift & 0xFF;
            return static_cast<COLORREF>(top + (bottom - top) * y / height) << shift;
        };
        dc.FillSolidRect({client.left, client.top + y, client.right, client.top + y + 1}, mix(0) | mix(8) | mix(16));
    }
}

}  // namespace tt::quotes::hongkong

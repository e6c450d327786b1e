/*
 * Turns the book's entry results and stored day bars into a series of daily cash and holdings, and
 * draws it beside the scaled index. Recalc fills m_days at once from the bars in store, then
 * queues the histories not yet asked for. FetchNext sends one request at a time, and each closing
 * notice in OnVQProcessor sends the next; when none is left, the days are computed and painted
 * again. Drawing and mouse handling both derive their geometry from MakeScale, so a pixel and its
 * day agree as long as both use the same margins.
 */
#include "info/portfolio/MarketValue.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "info/portfolio/BookDocument.h"
#include "info/portfolio/BookView.h"
#include "info/portfolio/Money.h"
#include "quotes/hub/api/Codes.h"

#include <cmath>
#include <map>

namespace tt::portfolio {
namespace {

/// The subjects that change what a security's holding is worth: buys to cash dividends.
bool MovesHoldings(int subject)
{
    // A range test: it relies on the subjects from Buy to CashDividend standing together in the
    // enumeration, so a subject inserted between them would count as well.
    return subject >= Buy && subject <= CashDividend;
}

/// A security's price on each day: its next bar's close (its open when the close is missing), after its last bar its
/// quote, else the last price found.
class DayPricer {
public:
    // The bars must be in ascending date order, because On walks them once from front to back.
    DayPricer(std::vector<DayPrice> bars, std::optional<SecurityQuote> quote)
        : m_bars(std::move(bars)), m_quote(std::move(quote))
    {
    }

    // Must be called with dates that never go back, since m_next only moves forward. With bars on
    // the 3rd and the 5th, a call for the 4th stops at the bar of the 5th and gives its close; a
    // call for the 5th then finds the same bar again.
    double On(std::int32_t date)
    {
        while (m_next < m_bars.size() && m_bars[m_next].date < date)
            ++m_next;
        if (m_next < m_bars.size()) {
            const DayPrice& bar = m_bars[m_next];
            if (const double price = bar.close > 0 ? bar.close : bar.open; price > 0)
                m_last = price;
        } else if (m_quote) {
            // Past the last bar the same quote serves every later day; its previous close stands
            // in while there is no latest price.
            if (const double price = m_quote->latest > 0 ? m_quote->latest : m_quote->previousClose; price > 0)
                m_last = price;
        }
        // Zero until a price above zero has been met, so such days add nothing to the holdings.
        return m_last;
    }

private:
    std::vector<DayPrice> m_bars;
    std::optional<SecurityQuote> m_quote;
    std::size_t m_next = 0;
    double m_last = 0;
};

/// The commands of the chart's menu and its button.
constexpr UINT kRecalcButton = 2000;
// Pixel margins of the plot. MakeScale and DrawAxes subtract a literal 110 from the height, which
// is kPlotTop plus kAxisBottom, so a change to either must be made there too.
constexpr int kPlotLeft = 85, kAxisLeft = 80, kRightMargin = 80, kPlotTop = 50, kAxisBottom = 60;

}  // namespace

std::vector<DayPrice> IndexDays(PriceSource& prices, std::string_view market, std::string_view code)
{
    // An index without bars stays empty: the quote only extends a series that exists, and is added
    // only when its price is above zero.
    std::vector<DayPrice> bars = prices.DayBars(market, code);
    // The session of the market's day is not among the bars until it is stored: the quote stands for it.
    if (const std::int32_t date = prices.TradingDate(market); !bars.empty() && bars.back().date < date)
        if (const auto quote = prices.Quote(market, code); quote && quote->latest > 0)
            bars.push_back({date, quote->latest, quote->latest});
    return bars;
}

// Both passes walk forward through dates, so the index bars and the results must be in ascending
// date order. Each result points into the journal by position, so `book` must be the one that the
// results were made from.
std::vector<MarketValueDay> ComputeMarketValue(const BookData& book, const std::vector<EntryResult>& results,
                                               const std::vector<DayPrice>& indexBars, PriceSource& prices)
{
    std::vector<MarketValueDay> days;
    for (const DayPrice& bar : indexBars)
        days.push_back({.date = bar.date, .indexClose = bar.close});
    const auto entryOf = [&](const EntryResult& result) -> const INVEST_DETAIL& { return book.journal[result.entry]; };

    // Cash: each day takes the balance after the last entry on or before it.
    std::size_t next = 0;
    // An entry dated on a day without an index bar counts from the next bar on. With entries on
    // the 3rd, 3rd and 6th and index days 4 and 7, day 4 takes the balance of the second entry and
    // day 7 that of the third.
    double balance = 0;
    for (MarketValueDay& day : days) {
        while (next < results.size() && entryOf(results[next]).date <= day.date)
            balance = results[next++].balance;
        day.cash = next > 0 ? balance : 0;
    }

    // Holdings: each security's shares after its last entry on or before the day, at the day's price.
    std::map<std::pair<std::string, std::string>, std::vector<const EntryResult*>> bySecurity;
    // The groups hold pointers into `results`, which stays unchanged here, and keep its order,
    // which the walk below needs.
    for (const EntryResult& result : results)
        if (const INVEST_DETAIL& entry = entryOf(result); MovesHoldings(entry.subject))
            bySecurity[{entry.market.str(), entry.code.str()}].push_back(&result);
    for (const auto& [security, held] : bySecurity) {
        std::vector<DayPrice> bars = prices.DayBars(security.first, security.second);
        // Skipped before its quote is looked at, so a quote alone never gives a security a value.
        if (bars.empty())
            continue;
        DayPricer price(std::move(bars), prices.Quote({}, security.second));
        std::size_t at = 0;
        std::int32_t shares = 0;
        // The pricer is made anew for each security and the days run upwards, as its forward
        // cursor requires. Days on which no shares are held do not ask for a price; the next call
        // catches up over the bars between.
        for (MarketValueDay& day : days) {
            while (at < held.size() && entryOf(*held[at]).date <= day.date)
                shares = held[at++]->shares;
            if (at > 0 && shares != 0)
                day.holdings += shares * price.On(day.date);
        }
    }
    return days;
}

// Scales by the ratio of closes: with a starting total of 100,000 and a first close of 3000, a
// close of 3150 stands for 105,000.
double IndexMoney(const MarketValueDay& first, const MarketValueDay& day)
{
    const double base = first.Total();
    // Also keeps the division below from meeting a zero close.
    if (base <= 0 || first.indexClose == 0)
        return base;
    return base * day.indexClose / first.indexClose;
}

// The first element is the base of the index scaling, so the span must start at the first day
// drawn, the one DrawLines uses. Totals from 98,000.5 to 105,000.7 give a foot of 97,901 and a top
// of 105,100.
MoneyRange ChartRange(std::span<const MarketValueDay> days, bool holdings)
{
    // front() below needs at least one day.
    if (days.empty())
        return {};
    double most = days.front().Total(), least = most;
    const auto take = [&](double value) {
        most = std::max(most, value);
        least = std::min(least, value);
    };
    for (const MarketValueDay& day : days) {
        take(day.Total());
        if (holdings)
            take(day.holdings);
        take(IndexMoney(days.front(), day));
    }
    // Even when all values are equal, top and foot lie 199 apart, so MakeScale can divide by the
    // difference.
    return {std::trunc(most) + 100, std::trunc(least) - 99};
}

CVQWnd_InvestSZBH::CVQWnd_InvestSZBH(CVQKrvInvestView& view) : m_view(view)
{
    // The numbers 0 to 14 are each used once; a new setting needs a number of its own.
    RegisterSaveData(0, m_look.indexMarket);
    RegisterSaveData(1, m_look.background, SaveClass::Color);
    RegisterSaveData(2, m_look.axis, SaveClass::Color);
    RegisterSaveData(3, m_look.indexLine, SaveClass::Color);
    RegisterSaveData(4, m_look.totalLine, SaveClass::Color);
    RegisterSaveData(5, m_look.holdingsLine, SaveClass::Color);
    RegisterSaveData(6, m_look.showHoldings, SaveClass::Setting);
    RegisterSaveData(7, m_look.background2, SaveClass::Color);
    RegisterSaveData(8, m_look.horizontalGradient, SaveClass::Setting);
    RegisterSaveData(9, m_look.horizontalGrid, SaveClass::Setting);
    RegisterSaveData(10, m_look.horizontalGridColour, SaveClass::Color);
    RegisterSaveData(11, m_look.horizontalGridStyle, SaveClass::Setting);
    RegisterSaveData(12, m_look.verticalGrid, SaveClass::Setting);
    RegisterSaveData(13, m_look.verticalGridColour, SaveClass::Color);
    RegisterSaveData(14, m_look.verticalGridStyle, SaveClass::Setting);
}

int CVQWnd_InvestSZBH::OnCreate()
{
    if (!m_recalc.Create(this, "重新计算", kRecalcButton))
        return -1;
    // The handler captures `this`; the button is a member of the window, so it does not outlive
    // it.
    m_recalc.onChange = [this] {
        Recalc();
        Invalidate();
    };
    return CVQWnd::OnCreate();
}

void CVQWnd_InvestSZBH::OnSize(CSize size)
{
    // Keeps the button 80 by 23 pixels in the lower right corner, below the axis line, which lies
    // 60 pixels above the bottom.
    m_recalc.MoveWindow({size.cx - 100, size.cy - 35, size.cx - 20, size.cy - 12});
}

CVQWnd_InvestSZBH::~CVQWnd_InvestSZBH()
{
    // At most one request is tracked, in m_history; it reports to this window's handle, so it is
    // given up with the window.
    quotes::ReleaseRequest(m_history);
}

// Does not repaint by itself: the callers here invalidate the window afterwards.
void CVQWnd_InvestSZBH::Recalc()
{
    Compute();
    FetchHistories();
}

void CVQWnd_InvestSZBH::Compute()
{
    CPimInvest* book = m_view.Book();
    // Without a book, the days computed earlier stay as they are.
    if (!book)
        return;
    PriceSource& prices = QuotePrices();
    const std::vector<DayPrice> bars = IndexDays(prices, m_look.indexMarket.view(), m_look.indexCode.view());
    const BookFigures results = m_view.EntryResults();
    m_days = ComputeMarketValue(book->Data(), results.results, bars, prices);
    // Takes the first result whose entry has a date. Zero remains when there is none, and
    // MakeScale then starts at the first index day.
    m_firstEntryDate = 0;
    for (const EntryResult& result : results.results)
        if (const std::int32_t date = book->Data().journal[result.entry].date; date > 0) {
            m_firstEntryDate = date;
            break;
        }
    // From here on, arriving histories may trigger another computation; before the first one they
    // do not.
    m_computed = true;
}

void CVQWnd_InvestSZBH::FetchHistories()
{
    // The bars stored may be today's alone: a book's days reach back to its first entry, which the index and the
    // securities' stored history may not.
    const CPimInvest* book = m_view.Book();
    if (!book)
        return;
    // The index goes first, since its bars decide which days exist at all.
    std::vector<Security> wanted{{m_look.indexMarket.str(), m_look.indexCode.str()}};
    for (const INVEST_DETAIL& entry : book->Data().journal)
        if (MovesHoldings(entry.subject) && !entry.code.view().empty())
            wanted.emplace_back(entry.market.str(), entry.code.str());
    // A security traded many times appears in `wanted` as often, but only its first insertion
    // succeeds. insert copies the pair, so it can still be moved into the queue afterwards.
    for (Security& security : wanted)
        if (m_asked.insert(security).second)
            m_waiting.push_back(std::move(security));
    FetchNext();
}

// Takes securities off the queue until a request is accepted, so one that cannot be asked for does
// not hold up those behind it.
bool CVQWnd_InvestSZBH::FetchNext()
{
    while (!m_waiting.empty()) {
        // A copy, because pop_front destroys the element.
        const auto [market, code] = m_waiting.front();
        m_waiting.pop_front();
        // A security without a code record is passed over and stays in m_asked, so later calls do
        // not queue it again.
        const std::optional<VQStockCode_Packet> record = quotes::SearchHistoryCode(code, market);
        const quotes::RequestId request =
            record ? quotes::RequestKDataList(GetSafeHwnd(), m_history, *record, tt::Period::Day) : quotes::kNoRequest;
        // Zero or above counts as accepted, and the loop stops until the closing notice of that
        // request brings control back here.
        if (request >= 0) {
            m_history = request;
            return true;
        }
        // Without a connection the next 重新计算 asks again.
        if (request == quotes::kNoRequest && record)
            m_asked.erase({market, code});
    }
    return false;
}

bool CVQWnd_InvestSZBH::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    switch (command) {
    // Part of a history only: the request is still running, so neither the queue nor the chart
    // moves.
    case quotes::FEED_NOTICE_PARTIAL: return true;
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_NOT_FOUND:
    case quotes::FEED_NOTICE_CLOSED:
        // The three endings are treated alike, so a history that is not found does not stop the
        // rest. The id is cleared first because FetchNext passes m_history on to the next request.
        m_history = quotes::kNoRequest;
        // The days are computed again once the last history has come, not at each.
        if (!FetchNext() && m_computed) {
            Compute();
            Invalidate();
        }
        return true;
    default: break;
    }
    if (command != BOOK_CMD_MARKET_VALUE_RECALC)
        return CVQWnd::OnVQProcessor(command, argument);
    Recalc();
    Invalidate();
    return true;
}

void CVQWnd_InvestSZBH::OnRButtonDown(UINT, CPoint point)
{
    if (!m_view.Book())
        return;
    CMenu menu;
    menu.Add("重新计算", [this] {
        Recalc();
        Invalidate();
    });
    menu.AddSeparator();
    menu.Add("面面属性(&R)", [this] { m_view.ActivePropertyPage(); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

std::optional<CVQWnd_InvestSZBH::Scale> CVQWnd_InvestSZBH::MakeScale(const CRect& client) const
{
    // The left and right margins are both 80 pixels: a client area of 760 by 510 leaves a plot of
    // 600 by 400.
    const int width = client.Width() - 2 * kRightMargin, height = client.Height() - 110;
    if (m_days.empty() || width <= 0 || height <= 0)
        return std::nullopt;
    Scale scale;
    const auto start =
        std::ranges::find_if(m_days, [&](const MarketValueDay& day) { return day.date >= m_firstEntryDate; });
    // When every index day lies before the first entry, the whole series is shown. Either way at
    // least one day remains, so the count is never zero.
    scale.first = start == m_days.end() ? 0 : static_cast<std::size_t>(start - m_days.begin());
    scale.count = m_days.size() - scale.first;
    const MoneyRange range = ChartRange(std::span(m_days).subspan(scale.first), m_look.showHoldings != 0);
    scale.top = range.top;
    scale.bottom = range.bottom;
    scale.perYuan = height / (scale.top - scale.bottom);
    // At most 60 pixels a day: 5 days on 600 pixels get 60 each, not 120, and fill only the left
    // half. 1200 days get half a pixel each, so neighbours share a column.
    scale.step = std::min(static_cast<double>(width) / static_cast<double>(scale.count), 60.0);
    return scale;
}

// Screen y grows downwards, so it is measured from the top money. With a top of 10,100 at 2 pixels
// per yuan, 10,000 lies 200 pixels below the plot's upper edge; the foot falls on the axis line.
int CVQWnd_InvestSZBH::YOf(const Scale& scale, const CRect& client, double value) const
{
    return static_cast<int>(client.top + kPlotTop + (scale.top - value) * scale.perYuan);
}

void CVQWnd_InvestSZBH::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, m_look.background);
    if (m_look.horizontalGradient == 1)
        CVQDraw::draw_GradientFillWE(dc, client, m_look.background, m_look.background2);
    else
        CVQDraw::draw_GradientFillNS(dc, client, m_look.background, m_look.background2);
    DrawLegend(dc, client);
    const std::optional<Scale> scale = MakeScale(client);
    // The bare axes are drawn even without a scale; ticks and labels need one.
    DrawAxes(dc, client, scale ? &*scale : nullptr);
    if (scale)
        DrawLines(dc, client, *scale);
    // Fills its own strip along the top edge, so it comes after the gradient, which would cover
    // it.
    DrawValues(dc, client);
}

void CVQWnd_InvestSZBH::DrawLegend(CDC& dc, const CRect& client) const
{
    const int top = client.bottom - 35;
    dc.TextOut(client.left + 60, client.bottom - 32, "图例:", m_look.axis);
    // The table below holds a view of this string, so it must live until the loop ends.
    const std::string index(CutText(m_look.indexName.view(), 8));
    const std::tuple<int, COLORREF, std::string_view, int> boxes[] = {{100, m_look.totalLine, "总市值", 20},
                                                                      {180, m_look.holdingsLine, "证券市值", 10},
                                                                      {260, m_look.indexLine, index, 10}};
    // The boxes are 80 wide and start 80 apart, so they join into one bar. Names are written in
    // the background colour to stand out from the fill.
    for (const auto& [left, colour, name, inset] : boxes) {
        const CRect box(client.left + left, top, client.left + left + 80, top + 20);
        dc.FillSolidRect(box, colour);
        dc.FrameRect(box, m_look.axis);
        dc.TextOut(box.left + inset, client.bottom - 32, name, m_look.background);
    }
}

void CVQWnd_InvestSZBH::DrawAxes(CDC& dc, const CRect& client, const Scale* scale) const
{
    const CPen axis{m_look.axis};
    const int axisX = client.left + kAxisLeft, axisY = client.bottom - kAxisBottom;
    dc.Line({axisX, client.top + 45}, {axisX, client.bottom - 50}, axis);
    dc.Line({axisX, axisY}, {client.right - kRightMargin, axisY}, axis);
    if (!scale)
        return;
    const int height = client.Height() - 110, width = client.Width() - 2 * kRightMargin;
    for (int i = 0; i <= 10; ++i) {
        // Multiplies before dividing, so rounding does not add up and the eleventh tick lands
        // exactly on the axis line.
        const int y = client.top + kPlotTop + height * i / 10;
        dc.Line({client.left + 75, y}, {axisX, y}, axis);
        // Rounded settles halves before formatting: from 10,100 to 9,901 the middle tick is
        // 10,000.5 and reads 10001.
        dc.DrawText(Format("%8.0f", Rounded(scale->top - i * (scale->top - scale->bottom) / 10, 0)),
                    {client.left, y - 5, client.left + 72, y + 7}, DT_RIGHT | DT_SINGLELINE, m_look.axis);
        // Leaves out the lowest grid line, which would cover the axis.
        if (m_look.horizontalGrid != 0 && y < client.bottom - 61)
            dc.Line({client.left + 82, y}, {client.right - kRightMargin, y},
                    CPen{m_look.horizontalGridColour, 1, m_look.horizontalGridStyle});
    }
    const int labels = static_cast<int>(std::min<std::size_t>(scale->count, 10));
    // The number of 8-pixel columns for each label. On a width of 600 with ten labels it is 7, and
    // 20240315 reads 240315; on 400 it is 5 and reads 0315; on 320 it is 4 and only the first date
    // is written.
    const int room = width / std::max(labels, 1) / 8;
    for (int k = 0; k < labels; ++k) {
        const int x = labels < 10 ? static_cast<int>(client.left + kPlotLeft + k * scale->step)
                                  : client.left + kPlotLeft + width * k / 10;
        // With fewer than ten days this is day k itself; otherwise the days are sampled evenly, so
        // of 25 days label 3 takes day 7. As k stays below `labels`, the index stays within the
        // days shown.
        const MarketValueDay& day = m_days[scale->first + scale->count * static_cast<std::size_t>(k) / labels];
        dc.Line({x, axisY}, {x, axisY + 10}, axis);
        if (k == 0 || room > 4) {
            const std::string date = room < 7 ? Format("%04ld", static_cast<long>(day.date % 10000))
                                              : Format("%06ld", static_cast<long>(day.date % 1000000));
            dc.DrawText(date, {x - 40, axisY + 10, x + 40, axisY + 24}, DT_CENTER | DT_SINGLELINE, m_look.axis);
        }
        if (m_look.verticalGrid != 0)
            dc.Line({x, client.top + 52}, {x, client.bottom - 61},
                    CPen{m_look.verticalGridColour, 1, m_look.verticalGridStyle});
    }
}

void CVQWnd_InvestSZBH::DrawLines(CDC& dc, const CRect& client, const Scale& scale) const
{
    // The same base day as in ChartRange, so the index line stays within the axis range.
    const MarketValueDay& first = m_days[scale.first];
    std::vector<CPoint> index, total, holdings;
    for (std::size_t i = 0; i < scale.count; ++i) {
        const MarketValueDay& day = m_days[scale.first + i];
        const int x = static_cast<int>(client.left + kPlotLeft + static_cast<double>(i) * scale.step);
        index.push_back({x, YOf(scale, client, IndexMoney(first, day))});
        total.push_back({x, YOf(scale, client, day.Total())});
        holdings.push_back({x, YOf(scale, client, day.holdings)});
    }
    // Later lines cover earlier ones where they meet: the index lies lowest, the holdings on top.
    DrawSeries(dc, index, m_look.indexLine);
    DrawSeries(dc, total, m_look.totalLine);
    if (m_look.showHoldings == 1)
        DrawSeries(dc, holdings, m_look.holdingsLine);
}

void CVQWnd_InvestSZBH::DrawSeries(CDC& dc, std::span<const CPoint> points, COLORREF color)
{
    // A book of a single day has no line to draw yet: its day is marked, so that its values can be seen.
    constexpr int kLoneDayMark = 2;
    if (points.size() == 1) {
        dc.FillSolidRect(CRect::Between(points[0], points[0]).Inflated(kLoneDayMark, kLoneDayMark), color);
        return;
    }
    dc.SelectObject(CPen{color});
    dc.Polyline(points);
}

void CVQWnd_InvestSZBH::DrawValues(CDC& dc, const CRect& client) const
{
    // Clears the old figures first, so the strip can be redrawn alone on a mouse move. It ends 20
    // pixels above the plot and touches no line.
    dc.FillSolidRect({client.left, client.top, client.right, client.top + 30}, m_look.background);
    if (!m_pointed)
        return;
    dc.TextOut(client.left + 30, client.top + 10, Format("%08ld", static_cast<long>(m_pointed->date)), m_look.axis);
    const std::tuple<int, double, COLORREF> values[] = {{150, m_pointed->Total(), m_look.totalLine},
                                                        {270, m_pointed->holdings, m_look.holdingsLine},
                                                        {390, m_pointed->indexClose, m_look.indexLine}};
    // A value of exactly zero is left blank.
    for (const auto& [x, value, colour] : values)
        if (value != 0)
            dc.TextOut(client.left + x, client.top + 10, Format("%8.2f", Fen(value)), colour);
}

void CVQWnd_InvestSZBH::OnMouseMove(UINT, CPoint point)
{
    const CRect client = GetClientRect();
    const std::optional<Scale> scale = MakeScale(client);
    // Outside the plot the day last pointed at stays on display.
    if (!scale || scale->step <= 0 || point.x < client.left + kPlotLeft || point.x > client.right - kRightMargin ||
        point.y < client.top + kPlotTop || point.y > client.bottom - kAxisBottom)
        return;
    // Truncates to the day whose point lies at or left of the mouse: at 60 pixels a day, an offset
    // of 130 gives day 2.
    const auto k = static_cast<std::size_t>((point.x - (client.left + kPlotLeft)) / scale->step);
    // With the step capped, the days may end before the plot does.
    if (k >= scale->count)
        return;
    // A copy, so it stays valid when Compute replaces m_days.
    m_pointed = m_days[scale->first + k];
    // Draws straight to the window, which spares repainting the whole chart at each mouse move.
    CDC dc(*this);
    DrawValues(dc, client);
}

}  // namespace tt::portfolio

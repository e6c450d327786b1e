// The rows of the tick painter, and how the user moves through them.

#include "charts/analysis/api/DrawPriceTick.h"

#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

#include <ranges>

namespace tt::charts {
namespace {

constexpr int kWheelRows = 3;

CFont BoldFont(FontSetting font)
{
    font.bold = 1;
    return font.Font();
}

}  // namespace

CVQDrawPriceTick::CVQDrawPriceTick(CWnd& host, Style style) : m_host(host), m_style(style), m_scroller(host) {}

// Keeps only views: the quote and the storage behind `ticks` belong to the caller and must stay
// alive until the next call. A null quote empties the tick view and the tables, so RowCount()
// becomes 0 in each display. The selection jumps to the newest row only when the tables took in
// something new.
void CVQDrawPriceTick::SetStockHQ(stock_hq* quote, std::span<const VQTickData_Packet> ticks)
{
    m_quote = quote;
    m_ticks = quote ? ticks : ticks.first(0);
    if (!quote)
        m_tables = {};
    else if (m_tables.Update(*quote, ticks) && ListsTicks())
        GoToNewest();
}

void CVQDrawPriceTick::SetTickType(TickType type)
{
    if (std::exchange(m_type, type) != type)
        GoToNewest();
}

void CVQDrawPriceTick::GoToNewest()
{
    // Flipped() turns a tick index into a displayed row and back, so the newest tick lands at
    // whichever end NewestFirst() puts it. The price table has no selection to follow and starts
    // at its top.
    m_selected = Flipped(RowCount() - 1);
    m_scroller.first = ListsTicks() ? m_selected : 0;
    SeekStepLiskData();
}

bool CVQDrawPriceTick::NewestFirst() const
{
    return m_style == Style::Selectable && m_look && m_look.set->ticksUpward;
}

int CVQDrawPriceTick::RowCount() const
{
    if (!ListsTicks())
        return m_tables.PriceCount();
    // Detail shows the raw ticks, Trades the shorter list that TickTables condenses from them, so
    // an index of one means nothing in the other.
    return static_cast<int>(m_type == TickType::Detail ? m_ticks.size() : m_tables.Trades().size());
}

TradeTick CVQDrawPriceTick::RowAt(int index) const
{
    if (m_type == TickType::Trades)
        return m_tables.Trades()[index];
    const VQTickData_Packet& tick = m_ticks[index];
    // An index's volume is kept in tenths, as in TickTables: 1234 becomes 123, which VolumeText()
    // writes as 12.3.
    return {.timeWord = tick.timeWord,
            .price = tick.price,
            .volume = IsIndex(m_quote->type) ? tick.lastVolume / 10 : tick.lastVolume,
            .trades = static_cast<std::int32_t>(tick.trades)};
}

CFont CVQDrawPriceTick::CaptionFont() const
{
    return m_listFont ? BoldFont(m_listFont->text) : m_look.font->caption.Font();
}

CFont CVQDrawPriceTick::ValueFont() const
{
    return m_listFont ? BoldFont(m_listFont->digits) : m_look.font->value.Font();
}

int CVQDrawPriceTick::RowHeight() const
{
    return ValueFont().Height() + 2;
}

int CVQDrawPriceTick::CalcPanSize() const
{
    return m_look ? UsualBoardWidth(CaptionFont(), ValueFont()) : 0;
}

int CVQDrawPriceTick::RowUnder(CPoint point) const
{
    if (!m_look || !ListsTicks() || !m_rect.PtInRect(point))
        return -1;
    // The 1 taken off is the frame above the first row. With rows 18 high and row 40 on top, a
    // click 38 below the edge gives 40 + 37 / 18 = 42.
    const int row = m_scroller.first + (point.y - m_rect.top - 1) / RowHeight();
    return row < RowCount() ? row : -1;
}

void CVQDrawPriceTick::Select(int row)
{
    // With no rows this yields -1, where std::clamp would be given an upper bound below its lower
    // one.
    m_selected = std::min(std::max(row, 0), RowCount() - 1);
    // Scrolls no further than needed to show the selection: with 10 visible rows and row 25
    // selected, the first row may lie from 16 to 25. Counting at least one visible row keeps the
    // bounds in order before the first painting.
    m_scroller.first = std::clamp(m_scroller.first, m_selected - std::max(m_visibleRows, 1) + 1, m_selected);
    m_host.InvalidateRect(m_rect);
    SeekStepLiskData();
}

void CVQDrawPriceTick::SeekStepLiskData() const
{
    if (!onSelectTrades || !ListsTicks() || m_selected < 0 || m_selected >= RowCount())
        return;
    // Trade counts run on through the day, so the trades of a tick lie between its predecessor's
    // count and its own: counts of 120 and then 125 report 120 to 124. The predecessor is taken by
    // tick index, not by row, which holds for both list directions.
    const int index = Flipped(m_selected);
    onSelectTrades(index > 0 ? RowAt(index - 1).trades : 0, RowAt(index).trades - 1);
}

bool CVQDrawPriceTick::OnVQProcessor(UINT command)
{
    int rows = 0;
    bool scrollsOnly = m_style == Style::Plain || !ListsTicks();
    switch (command) {
    case chartkernel::ChartCmd::WheelUp:
    case chartkernel::ChartCmd::WheelDown:
        rows = command == chartkernel::ChartCmd::WheelUp ? -kWheelRows : kWheelRows;
        scrollsOnly = true;
        break;
    case ListCommand::LineUp: rows = -1; break;
    case ListCommand::LineDown: rows = 1; break;
    case ListCommand::PageUp: rows = -m_visibleRows; break;
    case ListCommand::PageDown: rows = m_visibleRows; break;
    case ListCommand::Home: rows = -RowCount(); break;
    case ListCommand::End: rows = RowCount(); break;
    default: return false;
    }
    // Pages, Home and End move the window along with the selection, which so keeps its place on
    // screen except near the ends. Single steps leave scrolling to Select(). The inner max keeps
    // the bounds valid when all rows fit.
    if (scrollsOnly || std::abs(rows) > 1)
        m_scroller.first = std::clamp(m_scroller.first + rows, 0, std::max(RowCount() - m_visibleRows, 0));
    if (scrollsOnly)
        m_host.InvalidateRect(m_rect);
    else
        Select(m_selected + rows);
    return true;
}

void CVQDrawPriceTick::OnLButtonDown(CPoint point)
{
    if (const int row = RowUnder(point); row >= 0)
        Select(row);
}

// A binary search over tick indexes, oldest first, so `reached` must stay true once it has turned
// true. Gives the displayed row, or -1 if no tick qualifies or the display lists no ticks.
template <class Reached>
int CVQDrawPriceTick::FirstRowWhere(Reached reached) const
{
    const auto indexes = std::views::iota(0, ListsTicks() ? RowCount() : 0);
    const auto found = std::ranges::partition_point(indexes, [&](int index) { return !reached(RowAt(index)); });
    return found == indexes.end() ? -1 : Flipped(*found);
}

void CVQDrawPriceTick::SetCursorTime(int seconds)
{
    if (const int row = FirstRowWhere([&](const TradeTick& tick) { return tick.Seconds() >= seconds; }); row >= 0) {
        // Set before Select(), which leaves it alone because the selected row is then already in
        // view; the tick found thus comes to the top.
        m_scroller.first = row;
        Select(row);
    }
}

void CVQDrawPriceTick::MarkTickListData(int tradeNumber)
{
    // The list that asks is not marked in return.
    const auto listener = std::exchange(onSelectTrades, nullptr);
    if (const int row = FirstRowWhere([&](const TradeTick& tick) { return tick.trades >= tradeNumber; }); row >= 0)
        Select(row);
    // Put back only after Select(), whose call to SeekStepLiskData() finds no listener and
    // returns.
    onSelectTrades = listener;
}

std::string CVQDrawPriceTick::ToolTipText() const
{
    // m_tipTick was stored by the last hit test; the ticks may have been replaced by a shorter
    // list since.
    if (m_type != TickType::Detail || m_tipTick < 0 || m_tipTick >= RowCount())
        return {};
    constexpr std::string_view kAsks[] = {"卖①", "卖②", "卖③", "卖④", "卖⑤"};
    constexpr std::string_view kBids[] = {"买①", "买②", "买③", "买④", "买⑤"};
    const int levels = std::min(quotes::GetMarketKind(Market::SZ), 5);
    std::string text;
    const auto addLine = [&](std::string_view label, const BookSide& side, int level) {
        text += Format("%s%s%7.4f %4ld", text.empty() ? "" : "\n", label, PriceValue(side.prices[level]),
                       side.volumes[level]);
    };
    // Asks run from the farthest level down to the best, bids from the best on, so the two best
    // prices meet in the middle.
    for (int level = levels - 1; level >= 0; --level)
        addLine(kAsks[level], m_ticks[m_tipTick].book.ask, level);
    for (int level = 0; level < levels; ++level)
        addLine(kBids[level], m_ticks[m_tipTick].book.bid, level);
    return text;
}

void CVQDrawPriceTick::SetVQData(std::string_view command, CommandValue code, CommandValue market)
{
    // Only a painter without a quote gets its own; m_quote then points into m_own. Font and colors
    // given earlier are kept, the rest of the look comes from m_own.
    if (command == "初始化" && !m_quote) {
        m_own = std::make_unique<OwnBoardData>();
        m_quote = &m_own->quote;
        const BoardLook own = m_own->Look();
        m_look = {m_look.font ? m_look.font : own.font, m_look.color ? m_look.color : own.color, own.set,
                  own.fieldColors};
    }
    if (!m_quote)
        return;
    if (command == "显示分笔成交" && code && market) {
        quotes::FillQuoteByCode(code.As<const char*>(), market.As<const char*>(), m_quote);
    } else if (command == "更新分笔成交") {
        quotes::FillQuoteByCode(m_quote->code.str(), m_quote->market.str(), m_quote);
        // An unchanged tick count means nothing to read or repaint.
        if (m_quote->tickCount == std::ssize(m_ticks))
            return;
    } else {
        return;
    }
    // Where the pages lie on disk, they are read in behind the window and read at the next update; meanwhile none of
    // another security's are shown.
    if (quotes::TodayStreamOnDisk(m_quote->position, StreamKind::Ticks, 0)) {
        if (command == "显示分笔成交") {
            m_ownTicks.clear();
            SetStockHQ(m_quote, m_ownTicks);
            m_host.Invalidate();
        }
        return;
    }
    quotes::GetTodayTicks(m_quote->position, m_ownTicks);
    // Refilling m_ownTicks may move its storage, so the view must be taken anew before anything
    // paints.
    SetStockHQ(m_quote, m_ownTicks);
    m_host.Invalidate();
}

}  // namespace tt::charts

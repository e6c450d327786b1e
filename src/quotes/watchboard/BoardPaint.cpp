// The board from top to bottom: the title, the figures, the latest trades, the queues behind the best prices and the
// book, in the areas that BoardLayout places.

#include "base/Format.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/watchboard/BoardLayout.h"
#include "quotes/watchboard/QuoteBoard.h"

#include <algorithm>
#include <ranges>

namespace tt::quotes::watchboard {
namespace {

// At five characters to a volume in DrawQueues, a full line is 30 characters long.
constexpr int kVolumesPerLine = 6;
constexpr int kMargin = 2;
constexpr std::string_view kHowToStart[] = {"指向顶端键入代码，", "或把股票拖到这里"};
// In the title's place while the code box holds a text that names no security.
constexpr std::string_view kUnknownCode = "无此代码";

const CFont& BoardFont()
{
    static const CFont font(14, FontStyle::Regular, "Tahoma");
    return font;
}
const CFont& TitleFont()
{
    static const CFont font(16, FontStyle::Bold, "楷体_GB2312");
    return font;
}

// A quote without a positive lot size counts as 100 shares to the lot, so the division never meets
// a zero: 2500 shares are then 25 lots.
double LotsOf(double shares, const stock_hq& quote)
{
    return shares / (quote.lotSize > 0 ? quote.lotSize : 100);
}

}  // namespace

void CVQWnd_MiniMap::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const BoardColors& colors = Colors();
    CVQDraw::draw_GradientFillNS(dc, client, colors.background, 0x201810);
    // Selected before anything is measured: TextHeight() depends on the current font, and the
    // layout and the Draw methods must get the same line height or the rows would not fit their
    // areas.
    dc.SelectObject(BoardFont());
    const BoardLayout layout = PlaceBoardAreas(client, dc.TextHeight(), Depth(), m_showFigures);
    // Drawn before the check for an empty code, so that a board without a security can also say
    // that a typed code is unknown.
    DrawTitle(dc, layout.title);
    if (m_security.code.empty()) {
        DrawHowToStart(dc, client);
        return;
    }
    for (const CRect* area : {&layout.figures, &layout.trades, &layout.queues, &layout.book}) {
        if (!area->IsRectEmpty())
            dc.FrameRect(*area, colors.grid);
    }
    if (!layout.figures.IsRectEmpty())
        DrawFigures(dc, layout.figures);
    DrawTrades(dc, layout.trades);
    DrawQueues(dc, layout.queues);
    DrawBook(dc, layout);
}

// A board that watches nothing yet says how to give it a security, in place of an empty grid: in the part of it that
// the strip shows, as the last board on the screen lies partly under what is docked beside the strip, and not at all
// where that part is too narrow for it.
void CVQWnd_MiniMap::DrawHowToStart(CDC& dc, const CRect& client) const
{
    CRect shown = client;
    // The strip's right edge in the board's own coordinates: a board that starts at 880 in a strip
    // 1000 wide shows 120 of its 220 pixels. One that starts beyond the edge gets a negative width
    // and fails the test below.
    if (const CWnd* strip = GetParent())
        shown.right = std::min(shown.right, strip->GetClientRect().right - GetRectInParent().left);
    const auto widest =
        std::ranges::max(kHowToStart | std::views::transform([&](auto text) { return dc.TextWidth(text); }));
    if (shown.Width() < widest + 2 * kMargin)
        return;
    const int line = dc.TextHeight();
    CRect row{shown.left + kMargin, shown.CenterPoint().y - line, shown.right - kMargin, shown.CenterPoint().y};
    for (const std::string_view text : kHowToStart) {
        dc.DrawText(text, row, DT_CELL_CENTER, Colors().label);
        row = row.Moved(0, line);
    }
}

// The notice of an unknown code goes before the security, and a security without a name shows its
// code alone. The previous font is put back at the end, since the areas drawn afterwards measure
// their rows with it.
void CVQWnd_MiniMap::DrawTitle(CDC& dc, const CRect& area) const
{
    const CFont previous = dc.SelectObject(TitleFont());
    if (m_unknownCode)
        dc.DrawText(kUnknownCode, area.Deflated(kMargin, 0), DT_CELL_LEFT, Colors().up);
    else
        dc.DrawText(m_quote.name.empty() ? m_security.code.str() : Format("%s %s", m_security.code, m_quote.name),
                    area.Deflated(kMargin, 0), DT_CELL_LEFT, 0x00FFFF);
    dc.SelectObject(previous);
}

// The text stays empty until the quote has been found, so that an unfilled quote does not show as
// a row of zeros.
void CVQWnd_MiniMap::DrawValue(CDC& dc, const CRect& cell, int field) const
{
    const double value = m_quote.price(field);
    const std::string text = m_position == kNoPosition ? std::string() : FieldValueText(field, value, m_quote.decimals);
    dc.DrawText(text, cell, DT_CELL_RIGHT,
                FieldValueColor(Colors(), field, value, m_quote[Field::PreviousClose], m_quote.side));
}

void CVQWnd_MiniMap::DrawFigures(CDC& dc, const CRect& area) const
{
    const int line = dc.TextHeight();
    const int half = area.Width() / 2;
    const std::span<const FigureCell> cells = FigureCells(static_cast<int>(m_quote.type));
    const std::span<const int> separators = FigureSeparators(static_cast<int>(m_quote.type));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells run from left to right, two to a row: cell 5 goes to row 2, column 1, both counted
        // from 0.
        const int row = static_cast<int>(i / 2), column = static_cast<int>(i % 2);
        const CRect cell{area.left + column * half + kMargin, area.top + row * line + 1,
                         area.left + (column + 1) * half - kMargin, area.top + (row + 1) * line + 1};
        // Rows go downwards, so the first cell that does not fit ends the loop and no row is cut
        // in half.
        if (cell.bottom > area.bottom)
            break;
        dc.DrawText(cells[i].label, cell, DT_CELL_LEFT, Colors().label);
        DrawValue(dc, cell, cells[i].field);
    }
    for (const int row : separators) {
        const int y = area.top + row * line + 1;
        if (y < area.bottom)
            dc.Line({area.left, y}, {area.right, y}, CPen{Colors().grid});
    }
}

// Shows the newest trades that fit, the oldest of them at the top. Volume and trade count are
// running totals in the packets, so a row's own figures are the difference from the packet before:
// 12000 shares after 11500 make a trade of 500, or 5 lots of 100.
void CVQWnd_MiniMap::DrawTrades(CDC& dc, const CRect& area) const
{
    const int line = dc.TextHeight();
    const int fit = std::max(0, (area.Height() - kMargin) / line);
    const std::span<const VQTickData_Packet> trades = m_trades.Trades();
    // With 100 trades and room for 30 this starts at 70. Comparing first keeps the unsigned
    // subtraction from wrapping when there are fewer trades than rows.
    const std::size_t first = trades.size() > static_cast<std::size_t>(fit) ? trades.size() - fit : 0;
    const int decimals = PriceDecimals(m_quote.decimals);
    const double previousClose = m_quote[Field::PreviousClose];
    int shownMinute = -1;
    int y = area.top + 1;
    for (std::size_t i = first; i < trades.size(); ++i, y += line) {
        const VQTickData_Packet& trade = trades[i];
        // Taken from the whole list and not from the rows shown, so that the top row also gets a
        // true difference. The very first trade has none before it and shows its totals as they
        // are.
        const VQTickData_Packet* before = i > 0 ? &trades[i - 1] : nullptr;
        // Minute of the day: 34215 seconds are minute 570, written 09:30 on the first of the rows
        // that share it.
        const int minute = trade.seconds() / 60;
        const CRect row{area.left + kMargin, y, area.right - kMargin, y + line};
        if (minute != shownMinute)
            dc.DrawText(Format("%02d:%02d", minute / 60, minute % 60), row, DT_CELL_LEFT, Colors().label);
        shownMinute = minute;
        const double price = PriceValue(trade.price);
        // The price is coloured against the previous close but the arrow compares it with the
        // trade before, so a price above the close can stand beside a falling arrow.
        const COLORREF priceColor = price > previousClose   ? Colors().up
                                    : price < previousClose ? Colors().down
                                                            : Colors().neutral;
        dc.DrawText(Format("%8.*f", decimals, price), {row.left + 36, row.top, row.left + 100, row.bottom},
                    DT_CELL_RIGHT, priceColor);
        if (before && trade.price != before->price) {
            const bool rose = trade.price > before->price;
            dc.DrawText(rose ? "↑" : "↓", {row.left + 102, row.top, row.left + 116, row.bottom}, DT_CELL_LEFT,
                        rose ? Colors().up : Colors().down);
        }
        const double volume = before ? trade.volume - before->volume : trade.volume;
        dc.DrawText(Format("%3d", static_cast<int>(LotsOf(volume, m_quote))),
                    {row.left + 116, row.top, row.left + 160, row.bottom}, DT_CELL_RIGHT,
                    trade.isBuy()    ? Colors().up
                    : trade.isSell() ? Colors().down
                                     : Colors().neutral);
        const int count = before ? static_cast<int>(trade.trades - before->trades) : static_cast<int>(trade.trades);
        if (Depth() == 5 && count != 0)
            dc.DrawText(Format("%d", count), row, DT_CELL_RIGHT, Colors().label);
    }
}

void CVQWnd_MiniMap::DrawQueues(CDC& dc, const CRect& area) const
{
    // The queues lie behind a pointer that may be null, and the loop below takes addresses through
    // it.
    if (area.IsRectEmpty() || !m_quote.queues)
        return;
    const int line = dc.TextHeight();
    // Each side gets half of the area in whole lines; one too low for a line of each shows neither.
    const int linesEach = (area.Height() - kMargin) / line / 2;
    if (linesEach == 0)
        return;
    const int decimals = PriceDecimals(m_quote.decimals);
    int y = area.top + 1;
    for (const auto& [label, queue] :
         {std::pair{"卖①:", &m_quote.queues->ask}, std::pair{"买①:", &m_quote.queues->bid}}) {
        // Both sides have the same fixed height: a long ask queue is cut here, and the bids start
        // at the same place whatever the asks hold.
        const int bottom = y + linesEach * line;
        CRect row{area.left + kMargin, y, area.right - kMargin, y + line};
        dc.DrawText(label, row, DT_CELL_LEFT, Colors().label);
        dc.DrawText(Format("%.*f", decimals, PriceValue(queue->price)), row, DT_CELL_RIGHT, Colors().neutral);
        row = row.Moved(0, line);
        double total = 0;
        int orders = 0;
        // The first zero ends the list. The average divides by the volumes counted here, and is 0
        // for an empty queue, while the summary prints the queue's own orderCount.
        for (const std::int32_t volume : queue->volumes) {
            if (volume == 0)
                break;
            total += volume;
            ++orders;
        }
        const double lots = LotsOf(total, m_quote);
        if (row.bottom <= bottom)
            dc.DrawText(QueueSummary(lots, queue->orderCount, orders ? lots / orders : 0.0, queue->time), row,
                        DT_CELL_LEFT, Colors().neutral);
        // Fourteen orders take three lines, of 6, 6 and 2 volumes, if the side has room for them.
        for (int start = 0; start < orders; start += kVolumesPerLine) {
            row = row.Moved(0, line);
            if (row.bottom > bottom)
                break;
            std::string text;
            for (int i = start; i < std::min(orders, start + kVolumesPerLine); ++i)
                text += Format("%5d", static_cast<int>(LotsOf(queue->volumes[i], m_quote)));
            dc.DrawText(text, row, DT_CELL_LEFT, Colors().neutral);
        }
        y = bottom;
    }
}

void CVQWnd_MiniMap::DrawBook(CDC& dc, const BoardLayout& layout) const
{
    const CRect& area = layout.book;
    const int line = dc.TextHeight();
    int y = area.top + kMargin;
    // Moves y on even when the row stays blank, so that the levels keep their places. The calls
    // below must therefore follow the order on the screen: asks from the deepest level to the
    // best, the dividing line, then bids from the best to the deepest.
    const auto row = [&](std::string_view label, int priceField, int volumeField) {
        const CRect cells{area.left + kMargin, y, area.right - kMargin, y + line};
        dc.DrawText(label, cells, DT_CELL_LEFT, Colors().label);
        // A level with no orders in it, or beyond what the market sends, has no price: its row stays blank.
        if (m_position != kNoPosition && m_quote.price(priceField) > 0) {
            DrawValue(dc, {cells.left, cells.top, cells.left + 120, cells.bottom}, priceField);
            dc.DrawText(Format("%8.0f", m_quote.price(volumeField)), cells, DT_CELL_RIGHT, Colors().neutral);
        }
        y += line;
    };
    if (layout.beyondRows)
        row(" ...", Field::AskBeyond10Price, Field::AskBeyond10Volume);
    // Labels count the levels from 1, the field functions from 0. The number of levels comes from
    // the layout, which may have had room for fewer than Depth().
    for (int level = layout.levels; level >= 1; --level)
        row(BookLabel(true, level), AskPriceField(level - 1), AskVolumeField(level - 1));
    dc.Line({area.left, y}, {area.right, y}, CPen{Colors().grid});
    for (int level = 1; level <= layout.levels; ++level)
        row(BookLabel(false, level), BidPriceField(level - 1), BidVolumeField(level - 1));
    if (layout.beyondRows)
        row(" ...", Field::BidBeyond10Price, Field::BidBeyond10Volume);
}

}  // namespace tt::quotes::watchboard

// Paints the four displays of the day's ticks.

#include "charts/analysis/Language.h"
#include "charts/analysis/api/DrawPriceTick.h"
#include "charts/analysis/boards/BoardPainting.h"

namespace tt::charts {
namespace {

ColorClass ClassOfSide(char side)
{
    return side == 'B' ? ColorClass::Rise : side == 'S' ? ColorClass::Fall : ColorClass::Level;
}

/// In thousands from `limit` on.
std::string Thousands(std::int64_t volume, std::int64_t limit = 1000)
{
    // The division cuts off instead of rounding: 1999 gives "1K".
    return volume < limit ? Format("%ld", volume) : Format("%ldK", volume / 1000);
}

/// The trend arrow after a price is as high as its row less the margins, and half that wide.
int ArrowHeight(const CRect& row)
{
    return row.Height() - 4;
}

}  // namespace

/// The right edges of a tick's columns.
struct CVQDrawPriceTick::Columns {
    int time = 0;
    int price = 0;
    int volume = 0;
    int last = 0;
    int digit = 0;  ///< the width of one
};

// Needs a quote. Widths grow with the digit width of the value font: at 8 pixels a stock's details
// put the price edge at 91 and the volume edge at 137 from the left, its trades at 94 and 150. The
// volume edge is worked out before the price edge is adjusted, so the branches below must shift
// each on its own.
CVQDrawPriceTick::Columns CVQDrawPriceTick::MeasureColumns() const
{
    constexpr int kScrollBarRoom = 14;
    const int digit = ValueFont().TextWidth("8");
    const bool detail = m_type == TickType::Detail;
    int price = 11 * digit + (detail ? 3 : 6);
    int volume = detail ? 16 * digit + 9 : price + 7 * digit;
    if (IsIndex(m_quote->type)) {
        price = 14 * digit;
        // DrawTicks() draws no further column for an index, so its amounts may use the width up to
        // the scroll bar.
        volume = m_rect.Width() - kScrollBarRoom - 2;
    } else if (IsContract(m_quote->type)) {
        price += detail ? 8 : 2;
        volume += detail ? 0 : digit * 3 / 2 + 2;
    } else if (!detail && m_quote->market == "HK") {
        price += 2 * digit + 2;
        // The cap keeps the volumes of a narrow window clear of the scroll bar.
        volume = std::min(20 * digit + 10, m_rect.Width() - kScrollBarRoom);
    } else if (!detail && ClassOf(m_quote->type) == SecurityClass::Forex) {
        price = 16 * digit;
    }
    return {m_rect.left + 1 + 5 * digit, m_rect.left + price, m_rect.left + volume, m_rect.right - kScrollBarRoom,
            digit};
}

COLORREF CVQDrawPriceTick::PriceColor(std::int32_t price) const
{
    // Both sides must be in the scaled integer form of the ticks; the difference then picks the
    // color for a rise, a fall or no change.
    return m_look.fieldColors->OfChange(price - ScaledPrice((*m_quote)[Field::PreviousClose]));
}

// `room` matters only to an index and is compared with the width in the font selected in `dc`, so
// the value font must be selected before.
std::string CVQDrawPriceTick::VolumeText(const CDC& dc, std::int64_t volume, int room) const
{
    if (IsIndex(m_quote->type)) {
        // The largest amounts give up their tenths rather than run into the price and its arrow.
        const std::string unit = Tr("万", TextGroup::IntradayChart);
        std::string text = Format("%3.1f%s", volume / 10.0, unit);
        return dc.TextWidth(text) <= room ? text : Format("%.0f%s", volume / 10.0, unit);
    }
    if (m_quote->market == "HK") {
        // In the trade list 9500 stays "9500", 25000 becomes "25K" and 1500000 becomes "1.5M"; the
        // details shorten from 1000 on.
        return m_type == TickType::Detail ? Thousands(volume)
               : volume < 1'000'000       ? Thousands(volume, 10'000)
                                          : Format("%.1fM", volume / 1e6);
    }
    const int lot = LotSizeOf(*m_quote);
    const bool showsOddLots = m_style == Style::Plain || m_look.set->hideOddLots != 1;
    // Fractions of a lot show only up to ten lots: with a lot of 100, 250 gives "2.50" but 1050
    // gives "10". The style is tested first, so the plain style never reads the settings here.
    if (showsOddLots && volume % lot != 0 && volume <= 10 * lot)
        return Format("%.2f", static_cast<double>(volume) / lot);
    return Thousands(volume / lot, 1'000'000);
}

// Paints the background, then one display. Paths that list no rows call HideDraw() where the
// others call PlaceRows(). The value font is selected here for the displays, which rely on it.
void CVQDrawPriceTick::OnDraw(CDC& target)
{
    if (!m_look || m_rect.IsRectEmpty())
        return HideDraw();
    CDC dc = target.Clipped(m_rect);
    dc.FillSolidRect(m_rect, m_look.color->valueBack1);
    dc.SelectObject(ValueFont());
    if (!m_quote)
        HideDraw();
    else if (ListsTicks())
        DrawTicks(dc);
    else if (m_type == TickType::PriceTable)
        DrawPrcVol(dc);
    else
        DrawPrcVolMap(dc);
    // Drawn last, since the volume map fills the whole rectangle again and would cover it.
    dc.FrameRect(m_rect, m_look.color->border);
}

void CVQDrawPriceTick::PlaceRows(const CRect& area)
{
    // A list that shows the newest tick goes on doing so when its height changes.
    if (ListsTicks() && !NewestFirst() && m_scroller.first + m_visibleRows >= RowCount())
        m_scroller.first = RowCount();
    m_visibleRows = std::max(area.Height() / RowHeight(), 0);
    m_scroller.Place(area, RowCount(), m_visibleRows, m_look.color->scroll, m_look.color->valueBack1);
}

void CVQDrawPriceTick::DrawTicks(CDC& dc)
{
    CRect area = m_rect.Deflated(1, 1);
    PlaceRows(area);
    const Columns columns = MeasureColumns();
    const int rowHeight = RowHeight();
    // A row that no longer fits in full is not drawn. `row` counts displayed lines and serves the
    // selection and the time; `index` counts ticks and serves whatever looks at the tick before.
    for (int row = m_scroller.first; row < RowCount() && area.Height() >= rowHeight; ++row) {
        const CRect rect = area.CutTop(rowHeight);
        const int index = Flipped(row);
        const TradeTick tick = RowAt(index);
        if (row == m_selected && m_style == Style::Selectable)
            CVQDraw::draw_GradientFillNS(dc, rect, m_look.color->tickCursor1, m_look.color->tickCursor2);
        DrawTime(dc, row, rect, columns);
        DrawPrice(dc, index, rect, columns);
        DrawVolume(dc, tick, rect, columns);
        if (IsIndex(m_quote->type))
            continue;
        if (m_type == TickType::Detail)
            DrawBestPrices(dc, index, rect, columns);
        else
            DrawTradeCount(dc, tick, rect, columns);
    }
}

// The time appears on the top row and wherever the minute differs from the row above. The dotted
// line needs a minute of at least two rows: for 9:30, 9:30, 9:31, 9:32, 9:32 the times stand at
// the first, third and fourth row, the line only above the fourth.
void CVQDrawPriceTick::DrawTime(CDC& dc, int row, const CRect& rect, const Columns& columns) const
{
    const auto minuteOf = [&](int shown) { return RowAt(Flipped(shown)).Seconds() / 60; };
    const int minute = minuteOf(row);
    if (row > m_scroller.first) {
        if (minuteOf(row - 1) == minute)
            return;
        if (row + 1 < RowCount() && minuteOf(row + 1) == minute)
            dc.Line({rect.left + 1, rect.top - 1}, {rect.right - 10, rect.top - 1},
                    {m_look.color->horizontalLine, 1, PS_DOT});
    }
    // Seconds run on past midnight in a night session: 90000 seconds are 1500 minutes, which the
    // remainder by 24 shows as 1:00.
    DrawRightAligned(dc, Format("%2d:%02d", minute / 60 % 24, minute % 60), rect, columns.time,
                     m_look.fieldColors->Of(Field::Time).Text(ColorClass::Rise));
}

void CVQDrawPriceTick::DrawPrice(CDC& dc, int index, const CRect& rect, const Columns& columns) const
{
    const TradeTick tick = RowAt(index);
    // A tick without a price leaves its price cell, arrow and open/close words blank.
    if (tick.price == 0)
        return;
    DrawRightAligned(dc, QuotedPrice(*m_quote, tick.price), rect, columns.price, PriceColor(tick.price));
    // The neighbor is the earlier tick in time, even when the list runs upward. The day's first
    // tick is compared with the previous close, and no arrow is drawn where that is 0.
    const std::int32_t before = index > 0 ? RowAt(index - 1).price : ScaledPrice((*m_quote)[Field::PreviousClose]);
    if (before != 0 && tick.price != before) {
        DrawTrendArrow(dc, tick.price > before, columns.price + 1, rect, ArrowHeight(rect),
                       m_look.fieldColors->OfChange(tick.price - before));
    }
    if (m_type == TickType::Trades && IsContract(m_quote->type) && !HasPriceBias(m_quote->type)) {
        CDC words = dc;
        words.SelectObject(CFont(dc.TextHeight() - 2));
        // The words start behind the arrow: in a row 20 high the arrow is 16 high and 8 wide from
        // 1 past the price edge, and the words begin at 11.
        words.DrawText(FormatFuturesOpenClose(tick.Side(), tick.volume, tick.change),
                       {columns.price + rect.Height() / 2 + 1, rect.top, rect.right, rect.bottom}, DT_CELL_LEFT,
                       m_look.fieldColors->Of(Field::Last).Text(ClassOfSide(tick.Side())));
    }
}

void CVQDrawPriceTick::DrawVolume(CDC& dc, const TradeTick& tick, const CRect& rect, const Columns& columns) const
{
    if (tick.volume == 0 || ClassOf(m_quote->type) == SecurityClass::Forex)
        return;
    const FieldColors& colors = *m_look.fieldColors;
    const char side = tick.Side();
    // The room for the volume starts behind the arrow, whether or not one was drawn: in a row 20
    // high, 10 past the price edge.
    const int afterArrow = columns.price + 2 + ArrowHeight(rect) / 2;
    DrawRightAligned(dc, VolumeText(dc, tick.volume, columns.volume - afterArrow), rect, columns.volume,
                     colors.Of(Field::LastVolume).Text(ClassOfSide(side)));
    // The trade list leaves out the side letter for Hong Kong and for types with a price bias; the
    // details show it for these too.
    const bool sideIsKnown = m_type == TickType::Detail || (m_quote->market != "HK" && !HasPriceBias(m_quote->type));
    if (sideIsKnown && !IsIndex(m_quote->type))
        dc.TextOut(columns.volume + 1, rect.top + 1, {&side, 1}, colors.Of(Field::Side).Text(ClassOfSide(side)));
}

void CVQDrawPriceTick::DrawTradeCount(CDC& dc, const TradeTick& tick, const CRect& rect, const Columns& columns) const
{
    const FieldColors& colors = *m_look.fieldColors;
    if (IsContract(m_quote->type)) {
        // A contract's change may be negative, since CalcCJTick() stores the move in open interest
        // there, except for types with a price bias. For other securities it is the number of
        // trades since the tick before, shown only when positive, and for Hong Kong only at data
        // level 2.
        if (tick.change != 0)
            DrawRightAligned(dc, Format("%d", tick.change), rect, columns.last, colors.OfChange(tick.change));
    } else if (tick.change > 0 && (m_quote->market != "HK" || m_quote->dataLevel == 2)) {
        DrawRightAligned(dc, Format("%d", tick.change), rect, columns.last,
                         colors.Of(Field::Trades).Text(ColorClass::Rise));
    }
}

// `index` must be a raw tick index, as it reads m_ticks directly; only the detail display calls
// this.
void CVQDrawPriceTick::DrawBestPrices(CDC& dc, int index, const CRect& rect, const Columns& columns) const
{
    const int line = columns.volume + columns.digit + 3;
    dc.Line({line, rect.top}, {line, rect.bottom}, {m_look.color->horizontalLine});
    const OrderBook& book = m_ticks[index].book;
    const auto lastDigits = [&](const BookSide& side) {
        // Only the last two digits at the security's precision: with a step of 100, a price of
        // 123400 gives 1234 and then "34". Two blanks hold the place of an empty side, so the
        // slash stays in line.
        return side.prices[0] > 0 ? Format("%02d", side.prices[0] / PriceStep(m_quote->decimals) % 100) : "  ";
    };
    if (book.ask.prices[0] > 0 || book.bid.prices[0] > 0) {
        DrawRightAligned(dc, lastDigits(book.ask) + "/" + lastDigits(book.bid), rect, columns.last,
                         m_look.color->captionText);
    }
}

TipHit CVQDrawPriceTick::OnHitTestToolTipInfo(CPoint point)
{
    const int row = m_type == TickType::Detail ? RowUnder(point) : -1;
    // The row is tested first: a row found in the details proves that there are ticks, and so a
    // quote, which the later conditions read. Only the area right of the volumes and their side
    // letter has a tip.
    if (row < 0 || IsIndex(m_quote->type) || point.x <= MeasureColumns().volume + 12) {
        m_tipTick = -1;
        return TipHit::None;
    }
    // The tick is remembered, not its row, so a new tick that scrolls under a resting pointer
    // counts as a new tip. ToolTipText() reads the index stored here.
    return std::exchange(m_tipTick, Flipped(row)) == Flipped(row) ? TipHit::Keep : TipHit::New;
}

void CVQDrawPriceTick::DrawPrcVol(CDC& dc)
{
    const VQPRICE_PANCOLOR& color = *m_look.color;
    CRect area = m_rect.Deflated(1, 1);
    // Measured while the value font from OnDraw() is still selected, as the caption font follows.
    // The width left before the scroll bar is split among three volume columns: edges of 49 for
    // the price and 185 for the bar give steps of 45, so columns end at 94, 139 and 184.
    const int price = area.left + dc.TextWidth(IsIndex(m_quote->type) ? "0000.00" : "000.00");
    const int step = (area.right - color.scroll.thickness - price) / 3;

    const CRect header = area.CutTop(CaptionFont().Height() + 4);
    dc.FillSolidRect(header, color.captionBack1);
    dc.SelectObject(CaptionFont());
    for (int column = 0; const std::string_view title : {"价格", "量", "买盘", "卖盘"})
        DrawRightAligned(dc, Tr(title, TextGroup::QuoteBoard), header, price + step * column++, color.captionText);
    DrawUnderline(dc, header, color.horizontalLine);

    // Comes after the header is cut off, so that only the space below it counts as visible rows.
    PlaceRows(area);
    dc.SelectObject(ValueFont());
    const auto rows = m_tables.PriceVolumes();
    const auto volumeText = [&](std::int64_t volume) {
        return volume == 0 ? "" : m_style == Style::Plain ? Format("%ld", volume) : Thousands(volume);
    };
    // Unlike the tick list, this also draws a last row that fits only in part; the clipping of
    // `dc` cuts it.
    for (int index = m_scroller.first; index < std::ssize(rows) && !area.IsRectEmpty(); ++index) {
        const PriceVolume& row = rows[index];
        const CRect rect = area.CutTop(RowHeight());
        DrawRightAligned(dc, QuotedPrice(*m_quote, row.price), rect, price, PriceColor(row.price));
        DrawRightAligned(dc, volumeText(row.total), rect, price + step, PriceColor(row.price));
        // The 1 here and the -1 below only select the rising and the falling color.
        DrawRightAligned(dc, volumeText(row.bought), rect, price + 2 * step, m_look.fieldColors->OfChange(1));
        DrawRightAligned(dc, volumeText(row.sold), rect, price + 3 * step, m_look.fieldColors->OfChange(-1));
    }
}

// Draws a horizontal bar for each traded price: its height in the plot follows the price between
// the day's high and low, its length the volume against the largest row.
void CVQDrawPriceTick::DrawPrcVolMap(CDC& dc)
{
    constexpr int kScaleSteps = 5, kBarHeight = 3;
    const VQPRICE_PANCOLOR& color = *m_look.color;
    const stock_hq& quote = *m_quote;
    HideDraw();
    dc.FillSolidRect(m_rect, color.titleBack1);
    const auto rows = m_tables.PriceVolumes();
    // The maximum taken below needs at least one row.
    if (rows.empty())
        return;

    dc.SelectObject(m_look.font->chartDigits.Font());
    const std::int32_t high = ScaledPrice(quote[Field::High]);
    const std::int32_t range = high - ScaledPrice(quote[Field::Low]);
    const int scaleWidth = std::max(dc.TextWidth("000000"), dc.TextWidth(QuotedPrice(quote, high))) + 4;
    const CRect plot = m_rect.Deflated(scaleWidth, dc.TextHeight() + 14, 0, 4);
    dc.FrameRect(plot, color.border);
    for (int step = 0; step < kScaleSteps && rows.size() > 1; ++step) {
        // The bar's height and one pixel for the frame are held back, so a bar at the day's low
        // still fits inside. With a plot 204 high the steps lie 40 apart. The low itself gets no
        // label, and the high no line, as the frame runs there.
        const int y = plot.top + (plot.Height() - kBarHeight - 1) * step / kScaleSteps;
        const std::int32_t price = high - range / kScaleSteps * step;
        if (step > 0)
            dc.Line({plot.left + 1, y}, {plot.right - 1, y}, {color.horizontalLine});
        DrawRightAligned(dc, QuotedPrice(quote, price),
                         {m_rect.left, y - dc.TextHeight(), plot.left, y + dc.TextHeight()}, plot.left - 2,
                         PriceColor(price));
    }

    const std::int32_t last = ScaledPrice(quote[Field::Last]);
    const std::int64_t largest = std::ranges::max(rows, {}, &PriceVolume::total).total;
    // Stands in when no row matches the last price. That happens with an index, whose rows are
    // gathered by tenths of a point: a last price of 3021550 does not equal its row of 3021000.
    auto volumeAtLast = static_cast<std::int64_t>(quote[Field::LastVolume]);
    for (const PriceVolume& row : rows) {
        COLORREF barColor = m_look.fieldColors->OfChange(row.price > ScaledPrice(quote[Field::PreviousClose]) ? 1 : -1);
        if (row.price == last) {
            volumeAtLast = row.total;
            barColor = m_look.fieldColors->Of(Field::Last).Text(ColorClass::Highlight);
        }
        const CPoint corner{plot.left, plot.top + ShareOf(plot.Height() - kBarHeight - 1, high - row.price, range)};
        // Without a range between high and low there is no scale to place a bar on, and only the
        // title shows. The added 1 keeps a row of tiny volume visible.
        if (range > 0)
            dc.FillSolidRect(CRect::At(corner, {1 + ShareOf(plot.Width() - 2, row.total, largest), kBarHeight}),
                             barColor);
    }

    dc.SelectObject(CaptionFont());
    const bool inThousands = IsHongKongSecurity(quote) && volumeAtLast >= 1000;
    const char* const title = inThousands ? "最新:%s 量:%ldK" : "最新:%s 量:%ld";
    dc.TextOut(
        m_rect.left + 3, m_rect.top + 3,
        Format(Tr(title, TextGroup::QuoteBoard), QuotedPrice(quote, last), volumeAtLast / (inThousands ? 1000 : 1)),
        color.buy);
}

}  // namespace tt::charts

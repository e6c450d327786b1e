// The columns and cells of the trade lists.

#include "charts/analysis/api/RealChartList.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/DrawPriceField.h"
#include "charts/analysis/api/FieldText.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::charts {

// What a column shows, independent of its place. FillFuturesCell treats whatever it does not name
// as Nature, and FillLevelCell as BuyRatio, so a new value needs its own case there.
enum class CVQWndRealChartList::Content {
    Number,
    Time,
    Price,
    Volume,
    Amount,
    Count,
    InterestChange,
    Opened,
    Closed,
    Exchanged,
    Nature,
    Share,
    AverageSize,
    Bought,
    Sold,
    BuyRatio,
};

namespace {

constexpr int kCellPadding = 6;

// Whether the exchange counts a contract's volume so that part of it only changes hands.
bool SplitsInThree(std::uint32_t type)
{
    return TypeOf(type) == SecurityType::IndexFuture || TypeOf(type) == 120 || TypeOf(type) == 121;
}

// Keeps zeros out of the cells: 0 gives an empty text, -5 gives "-5".
std::string UnlessZero(std::int64_t value)
{
    return value ? std::to_string(value) : "";
}

}  // namespace

// Only the pointers are kept, so both objects must outlive their use here. Without a set the
// default definition of a big trade applies, and without either one the head shows the plain side
// totals.
void CVQWndRealChartList::SetListBigDef(VQPRICE_RCHARTSET* set, const VQPRICE_RCHARTCOLOR* colors)
{
    m_chartSet = set;
    m_chartColors = colors;
}

void CVQWndRealChartList::SetListItemFlags(std::uint32_t flags)
{
    // Columns and list style are built from the flags only when SetStockHQ starts anew, hence the
    // forced fresh start.
    if (std::exchange(m_itemFlags, flags) != flags)
        Forget();
}

// Takes in the trades in a fixed order: tape, lines, then cursor. It starts anew when the kind or
// the position changes or no data was seen yet; otherwise the tape is extended by what was added.
void CVQWndRealChartList::SetStockHQ(TradeListKind kind, const FieldColors& colors, const VQPRICE_PANSET* panSet,
                                     const stock_hq& quote, std::span<const VQTickData_Packet> ticks)
{
    const bool anew = !m_dataSeen || kind != m_kind || quote.position != m_quote.position;
    m_colors = &colors;
    m_panSet = panSet;
    // With no new ticks the call ends here, so m_quote also stays the one that belongs to the tape
    // shown.
    if (!anew && ticks.size() == m_tape.tickCount)
        return;

    // The list follows the trading only while the user stays on its latest line.
    const bool levels = kind == TradeListKind::PriceVolume;
    const auto latestLine = [&] { return levels ? LatestPriceLine() : GetLineCount() - 1; };
    const bool follows = anew || GetLineCount() == 0 || GetCursorLine() == latestLine();
    m_kind = kind;
    m_quote = quote;
    m_dataSeen = true;
    if (anew) {
        m_tape = {};
        // ColumnsOfKind reads m_kind and m_quote, so both have to be set by now.
        m_columns = ColumnsOfKind();
        const bool singleBlock = levels && m_itemFlags & TradeListItem::SingleBlock;
        SetListStyle(ListStyle::Head | (singleBlock ? 0 : ListStyle::MultiColumn));
    }
    m_tape.Extend(quote, ticks);
    CalcCJTick();
    if (follows) {
        CalcRect();
        SetCursorLine(latestLine());
    }
}

// Sets the number of lines from the tape. Big trades are searched again in all trades, which also
// lets OnLButtonDown call this after the definition was edited.
void CVQWndRealChartList::CalcCJTick()
{
    const bool big = m_kind == TradeListKind::BigTrades;
    if (big)
        m_big = FindBigTrades(m_tape.trades, m_quote, m_chartSet ? m_chartSet->bigTrade : BigTradeDefinition{});
    // The cell methods index the chosen vector by line without a check of their own, so the line
    // count has to be that vector's size.
    SetLineCount(static_cast<int>(big                               ? m_big.trades.size()
                                  : m_kind == TradeListKind::Trades ? m_tape.trades.size()
                                                                    : m_tape.levels.size()));
    Invalidate();
}

// Optional columns are listed here even when switched off; their flag lets OnGetListHeadColumeInfo
// give them no width. The digits are the width in characters.
std::vector<CVQWndRealChartList::Column> CVQWndRealChartList::ColumnsOfKind() const
{
    using enum Content;
    const bool index = IsIndex(m_quote.type);
    if (m_kind == TradeListKind::PriceVolume) {
        std::vector<Column> columns = {{Number, "序号", 4},
                                       {Price, "价格", 8},
                                       {Volume, "成交量", 8},
                                       {Share, "百分比", 12},
                                       {AverageSize, "均量", index ? 8 : 6}};
        if (!index)
            columns.insert(columns.end(), {{Bought, "买盘", 7}, {Sold, "卖盘", 7}, {BuyRatio, "买比", 7}});
        return columns;
    }
    const bool flow = HasPriceBias(m_quote.type);
    // With seconds the time needs eight characters, as in 10:31:05, and without them five.
    std::vector<Column> columns = {{Number, "序号", 5, TradeListItem::Number},
                                   {Time, "时间", m_itemFlags & TradeListItem::Seconds ? 8 : 5},
                                   {Price, "价格", 9},
                                   {Volume, flow ? "流量" : "成交量", index ? 8 : 7}};
    if (index)
        columns.push_back({Amount, "成交额", 10});
    else if (ClassOf(m_quote.type) != SecurityClass::Future)
        columns.push_back({Count, "笔数", 6, TradeListItem::Count});
    else if (!flow)
        columns.insert(columns.end(), {{InterestChange, "仓差", 6, TradeListItem::InterestChange},
                                       {Opened, "开仓", 6, TradeListItem::Open},
                                       {Closed, "平仓", 6, TradeListItem::Close},
                                       {Exchanged, "换仓", 6, TradeListItem::Exchange},
                                       {Nature, "性质", 5, TradeListItem::Nature}});
    return columns;
}

bool CVQWndRealChartList::OnGetListHeadColumeInfo(int column, ListHead& head)
{
    if (column >= std::ssize(m_columns))
        return false;
    const Column& shown = m_columns[column];
    head.caption = Tr(shown.caption, TextGroup::IntradayChart);
    // A flag of 0 marks a column that cannot be hidden. For the others a width of 0 hides the
    // column while the column numbers stay the same, which OnGetListItemInfo relies on.
    const bool hidden = shown.flag && !(m_itemFlags & shown.flag);
    // Eight digits of 7 pixels each give 8 * 7 + 6 = 62.
    head.width = hidden ? 0 : shown.digits * m_listFont.digits.Font().TextWidth("8") + kCellPadding;
    return true;
}

bool CVQWndRealChartList::IsHongKongShare() const
{
    return m_quote.market == "HK" && !IsIndex(m_quote.type) && ClassOf(m_quote.type) != SecurityClass::Future;
}

const Trade& CVQWndRealChartList::TradeAt(int line) const
{
    return m_tape.trades[m_kind == TradeListKind::BigTrades ? m_big.trades[line] : line];
}

int CVQWndRealChartList::LatestPriceLine() const
{
    return m_tape.LevelOf(ScaledPrice(m_quote[Field::Last]));
}

COLORREF CVQWndRealChartList::ColorOf(int field, ColorClass colorClass) const
{
    // m_colors is set by SetStockHQ, so no cell can be coloured before the first call.
    return m_colors->Of(field).Text(colorClass);
}

void CVQWndRealChartList::OnGetListItemInfo(ListCell& cell)
{
    const Content content = m_columns[cell.column].content;
    if (content == Content::Number) {
        cell.text = std::to_string(cell.line + 1);
        cell.textColor = ColorOf(Field::RowNumber);
    } else if (m_kind == TradeListKind::PriceVolume) {
        FillLevelCell(cell, content);
    } else {
        FillTradeCell(cell, content);
    }
}

// Takes a scaled price. The bias is taken off for the text only; the colour compares the price as
// stored with the previous close.
void CVQWndRealChartList::FillPrice(ListCell& cell, int price) const
{
    const int bias = HasPriceBias(m_quote.type) ? ScaledPrice(kPriceBias) : 0;
    cell.text = FormatVolumeValue(m_quote.decimals, price - bias);
    // Drops a single closing zero: "12.340" becomes "12.34", "12.300" becomes "12.30", and
    // "12.345" stays.
    if (IsHongKongShare() && m_quote.decimals > 1 && cell.text.ends_with('0'))
        cell.text.pop_back();
    cell.textColor = ColorOf(Field::Last, ClassOfSign(price - ScaledPrice(m_quote[Field::PreviousClose])));
}

void CVQWndRealChartList::FillTradeCell(ListCell& cell, Content content) const
{
    const Trade& trade = TradeAt(cell.line);
    // The line above, which among big trades is the previous big trade and not the trade that came
    // just before.
    const Trade* before = cell.line > 0 ? &TradeAt(cell.line - 1) : nullptr;
    switch (content) {
    case Content::Time: {
        // Hour and minute are written where the minute changes and on the first visible line, so
        // the top of a scrolled list still tells the time. 34265 seconds give "9:31", with seconds
        // "9:31:05"; the next trade in that minute shows ".." or just its seconds.
        const bool newMinute = !before || cell.line == GetFirstLine() || before->seconds / 60 != trade.seconds / 60;
        if (newMinute)
            cell.text = Format("%d:%02d", trade.seconds / 3600, trade.seconds / 60 % 60);
        if (m_itemFlags & TradeListItem::Seconds)
            cell.text += Format(":%02d", trade.seconds % 60);
        else if (!newMinute)
            cell.text = "..";
        cell.textColor = ColorOf(Field::Time);
        break;
    }
    case Content::Price: {
        // The mark follows the step from the line above, while FillPrice colours the number by the
        // previous close. With a close of 1000 and prices of 1020 and then 1010, the number is
        // above the close but the mark is Down.
        const int step = trade.price - (before ? before->price : ScaledPrice(m_quote[Field::PreviousClose]));
        FillPrice(cell, trade.price);
        cell.mark = step > 0 ? ListMark::Up : step < 0 ? ListMark::Down : ListMark::Blank;
        cell.markColor = ColorOf(Field::Last, ClassOfSign(step));
        break;
    }
    case Content::Volume: FillTradeVolume(cell, trade); break;
    case Content::Amount:
        cell.text = Format("%3.1f%s", static_cast<double>(trade.volume) / 100, Tr("万", TextGroup::IntradayChart));
        cell.textColor = ColorOf(Field::LastVolume, ColorClass::Level);
        break;
    case Content::Count:
        // A negative count is treated as zero and leaves the cell empty.
        cell.text = UnlessZero(std::max<std::int64_t>(trade.count, 0));
        cell.textColor = ColorOf(Field::Trades);
        break;
    default: FillFuturesCell(cell, content, trade);
    }
}

// The order of the cases matters: a bias shows the count and an index its volume growth, both
// without a side colour; Hong Kong shares are shown in shares, and only the rest in lots.
void CVQWndRealChartList::FillTradeVolume(ListCell& cell, const Trade& trade) const
{
    if (HasPriceBias(m_quote.type)) {
        cell.text = trade.count ? std::to_string(trade.count) : "-";
        cell.textColor = ColorOf(Field::Trades);
        return;
    }
    if (IsIndex(m_quote.type)) {
        cell.text = std::to_string(trade.volumeGrowth);
        cell.textColor = ColorOf(Field::Volume);
        return;
    }
    // Gives 1 for a buy, -1 for a sale and 0 for any other side.
    cell.textColor = ColorOf(Field::LastVolume, ClassOfSign((trade.side == 'B') - (trade.side == 'S')));
    if (IsHongKongShare()) {
        // 9999 shares are written in full, while 12500 become "12K" as the division cuts off the
        // rest.
        cell.text = trade.volume < 10000 ? std::to_string(trade.volume) : std::to_string(trade.volume / 1000) + 'K';
        return;
    }
    // A quote without a lot size would otherwise lead to a division by zero.
    const int lot = std::max(m_quote.lotSize, 1);
    // Fractions appear only below ten lots. With a lot of 100, 250 shares give "2.50", 300 give
    // "3" and 1250 give "12".
    const bool oddLots = m_panSet && !m_panSet->hideOddLots && trade.volume < 10 * lot && trade.volume % lot != 0;
    cell.text = oddLots ? Format("%4.2f", static_cast<double>(trade.volume) / lot) : std::to_string(trade.volume / lot);
    if (m_itemFlags & TradeListItem::SideMark) {
        cell.mark = trade.side ? trade.side : ListMark::Blank;
        cell.markColor = Color::Red;
    }
}

// Splits the volume into opened and closed contracts, whose sum is the volume and whose difference
// is the change in open interest. A volume of 10 with a change of 4 gives (10 + 4) / 2 = 7 opened
// and 3 closed.
void CVQWndRealChartList::FillFuturesCell(ListCell& cell, Content content, const Trade& trade) const
{
    const std::int64_t change = trade.interestChange;
    VolumeParts parts;
    if (SplitsInThree(m_quote.type))
        parts = SplitTickVolume3(change, trade.volume);
    else if (trade.volume >= std::abs(change))
        parts = {.open = (trade.volume + change) / 2, .close = (trade.volume - change) / 2};

    const auto show = [&](std::string text, ColorClass colorClass) {
        cell.text = std::move(text);
        cell.textColor = ColorOf(Field::Side, colorClass);
    };
    switch (content) {
    case Content::InterestChange: return show(UnlessZero(change), ClassOfSign(static_cast<double>(change)));
    case Content::Opened: return show(UnlessZero(parts.open), ColorClass::Rise);
    case Content::Closed: return show(UnlessZero(parts.close), ColorClass::Fall);
    case Content::Exchanged: return show(UnlessZero(parts.exchange), ColorClass::Level);
    default:
        show(std::string(FormatFuturesOpenClose(trade.side, trade.volume, change)),
             ClassOfSign((trade.side == 'B') - (trade.side == 'S')));
    }
}

void CVQWndRealChartList::FillLevelCell(ListCell& cell, Content content) const
{
    const PRCVOL_ROW& level = m_tape.levels[cell.line];
    const double lot = IsIndex(m_quote.type) ? 100 : ShownLot(m_quote.market, m_quote.lotSize);
    const auto showVolume = [&](double shares, int field) {
        // Cuts to whole lots, so less than one lot leaves the cell empty. For Hong Kong shares
        // 12345 lots are written as "12K".
        const auto lots = static_cast<std::int64_t>(shares / lot);
        cell.text = IsHongKongShare() && lots > 999 ? std::to_string(lots / 1000) + 'K' : UnlessZero(lots);
        cell.textColor = ColorOf(field);
    };
    const auto volume = static_cast<double>(level.volume);
    cell.textColor = ColorOf(Field::Volume);
    switch (content) {
    case Content::Price: {
        const auto& trades = m_tape.trades;
        // The price before the latest trade; with fewer than two trades the previous close stands
        // in.
        const int earlier =
            trades.size() > 1 ? trades[trades.size() - 2].price : ScaledPrice(m_quote[Field::PreviousClose]);
        const bool latest = cell.line == LatestPriceLine(), previous = cell.line == m_tape.LevelOf(earlier);
        // Only the line of the latest price can show a step. If the trade before was at the same
        // level, it gets the Level mark, and the level traded before gets Previous when it is
        // another line.
        const int step = latest && !previous ? level.price - earlier : 0;
        FillPrice(cell, level.price);
        cell.mark = step > 0   ? ListMark::Up
                    : step < 0 ? ListMark::Down
                    : latest   ? ListMark::Level
                    : previous ? ListMark::Previous
                               : ListMark::Blank;
        cell.markColor = ColorOf(Field::Last, ClassOfSign(step));
        break;
    }
    case Content::Volume: return showVolume(volume, Field::Volume);
    case Content::Bought: return showVolume(level.buy, Field::BuyVolume);
    case Content::Sold: return showVolume(level.sell, Field::SellVolume);
    case Content::Share:
        // An index is measured against the amount. A total of 0 leaves the cell without text and
        // without a bar. With a lot of 100, a volume of 5000 and a total of 400, the share is 50 *
        // 100 / 400 = 12.50.
        if (const double total = m_quote[IsIndex(m_quote.type) ? Field::Amount : Field::Volume]; total > 0) {
            const double percent = volume / lot * 100 / total;
            cell.text = percent >= 100 ? "100" : Format("%4.2f", percent);
            // Has the cell painted by OnDrawOwnerItem, which adds the bar to the text.
            cell.draw = CellDraw::Owner;
        }
        break;
    case Content::AverageSize: {
        const double average = volume / lot / level.trades;
        cell.text = IsHongKongShare() && average >= 1000 ? Format("%3.0fK", average / 1000) : Format("%3.1f", average);
        break;
    }
    default:
        cell.text = level.volume > 0 ? Format("%4.2f", level.buy * 100 / volume) : "";
        cell.textColor = ColorOf(Field::BuyRatio);
    }
}

void CVQWndRealChartList::OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell)
{
    CRect area = rect;
    // The text gets the same width on each line, so the bars all start at the same place and can
    // be compared.
    dc.DrawText(cell.text, area.CutLeft(dc.TextWidth("99.99") + 2), DT_CELL_RIGHT);
    area = area.Deflated(1, 2, 0, 3);
    const PRCVOL_ROW& level = m_tape.levels[cell.line];
    if (level.volume <= 0)
        return;
    const auto drawBar = [&](double volume, ColorClass colorClass) {
        const COLORREF color = ColorOf(Field::Last, colorClass);
        // Lengths are relative to the largest level, not to the total: 2000 out of a largest 8000
        // fills a quarter of the area. CutLeft works on a copy, so the second bar starts where the
        // first did.
        const CRect bar =
            CRect(area).CutLeft(ToPixel(area.Width() * volume / static_cast<double>(m_tape.largestLevel)));
        if (!bar.IsRectEmpty())
            CVQDraw::draw_3DBarNS(dc, bar, bar.Height() / 2 - 1, CVQDraw::MixColors(color, Color::Black, 0.25), color);
    };
    // The whole volume is drawn first and the bought part over it, so what stays visible of the
    // first bar is the rest. In the other order the bought part would be covered.
    drawBar(static_cast<double>(level.volume), ColorClass::Fall);
    drawBar(level.buy, ColorClass::Rise);
}

}  // namespace tt::charts

// Paints the head of a board and its rows of cells.

#include "charts/analysis/Language.h"
#include "charts/analysis/boards/BoardLinks.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "charts/analysis/boards/quote/BoardKinds.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

constexpr TextColors kMarkedCaption{0x2020FF, Color::White, 0xE6F0FF};
constexpr int kVolumeBarWidth = 8;

std::string CaptionOf(const VQPRICELIST_FIELDSET& cell)
{
    return Tr(cell.caption, TextGroup::QuoteBoard);
}

std::string TitleOf(const stock_hq& quote, bool english)
{
    const bool hasEnglishName = quote.market != "HZ" && quote.market != "MI" && !quote.secondName.empty();
    const std::string_view name = english && hasEnglishName ? quote.secondName.view() : quote.name.view();
    return quote.code == name ? quote.code.str() : Format("%s %s", quote.code, name);
}

/// The title says when the quote is not live: the link to its server was lost, or the server turned the user away.
std::string StaleMarkOf(const stock_hq& quote)
{
    const QuoteStanding standing = quotes::GetQuoteStanding(quote.market.view());
    return standing == QuoteStanding::Live ? std::string()
                                           : Tr(quotes::StaleQuoteMark(standing), TextGroup::QuoteBoard);
}

/// The colours that the user gave the row of the last price or of its change.
std::optional<TextColors> SpecialColors(const BoardLook& look, int fieldId)
{
    if (fieldId == Field::Last && look.set->specialColors & VQPRICE_PANSET::LastPrice)
        return look.color->lastPrice;
    if (fieldId == Field::Change && look.set->specialColors & VQPRICE_PANSET::Change)
        return look.color->change;
    return std::nullopt;
}

/// The leader or lagger that a field shows; no code for other fields.
SecurityKey MoverOf(const stock_hq& quote, int fieldId)
{
    // Relies on ten consecutive ids, five leaders and then five laggers: Leader1 + 7 is
    // laggers[2].
    const int rank = fieldId - Field::Leader1;
    if (rank < 0 || rank >= 10)
        return {};
    const QuoteMover& mover = rank < 5 ? quote.leaders[rank] : quote.laggers[rank - 5];
    return {mover.market, mover.code};
}

// What DrawLevelMarks needs to know about one level of one side of the book.
struct LevelState {
    double price = 0;
    double orders = 0;
    std::int64_t volume = 0;
    int change = 0;
};

// Finds side and level by comparing the id with the volume field of each level. Fields outside the
// levels, such as the last volume or a sum, give nothing, and DrawLevelMarks relies on that to
// tell them apart.
std::optional<LevelState> LevelOf(const stock_hq& quote, int volumeField)
{
    for (int level = 0; level < kBookLevels; ++level) {
        if (volumeField == AskVolumeField(level))
            return LevelState{quote[AskPriceField(level)], quote[AskOrdersField(level)], quote.book.ask.volumes[level],
                              quote.askChanges[level]};
        if (volumeField == BidVolumeField(level))
            return LevelState{quote[BidPriceField(level)], quote[BidOrdersField(level)], quote.book.bid.volumes[level],
                              quote.bidChanges[level]};
    }
    return std::nullopt;
}

std::string VolumeChangeText(int change)
{
    // Changes from 10000 on are cut to thousands: 12999 becomes "+12K", while -9999 stays in full.
    // No change gives no text.
    return std::abs(change) >= 10000 ? Format("%+dK", change / 1000) : change ? Format("%+d", change) : "";
}

}  // namespace

/// Where the columns of a board lie.
struct CVQDrawPricePan::Grid {
    // Three is the most columns that Board() lets through. Columns that a board lacks keep a width
    // of 0, so DrawRow can add up all three.
    std::array<int, 3> captionWidths{};
    int valueWidth = 0;
};

// Cuts the title and the indicator off the top and returns what is left for the board. The heights
// are those that HeadHeight adds up for CalcPanSize, so the two must change together. Without a
// quote the space is kept but stays blank.
CRect CVQDrawPricePan::DrawHead(CDC& dc)
{
    CRect area = m_rect;
    m_titleRect = area.CutTop(TitleHeight());
    if (m_style.title && m_quote)
        DrawTitle(dc, m_titleRect);
    const CRect strip = area.CutTop(HeadHeight() - TitleHeight());
    if (m_style.indicator && m_quote)
        DrawIndicator(dc, strip);
    return area;
}

void CVQDrawPricePan::DrawTitle(CDC& dc, const CRect& bar)
{
    const VQPRICE_PANCOLOR& color = *m_look.color;
    CVQDraw::draw_GradientFillWE(dc, bar, color.titleBack1, color.titleBack2);
    CRect room = bar.Deflated(2, 0);
    if (m_style.attentionMark)
        DrawAttentionMark(dc, *m_quote, room.CutLeft(kAttentionMarkWidth - 1));

    constexpr int kButton = 20;
    constexpr int kSmallestTitle = 12;
    // A long name, as an option's, takes a smaller face rather than losing its end and the menu button.
    const std::string title = TitleOf(*m_quote, m_style.englishName) + StaleMarkOf(*m_quote);
    CFont font = m_look.font->title.Font();
    dc.SelectObject(font);
    // In a room of 180 the title may take 160, as the button needs 20. At a height of 12 the
    // shrinking ends, whether or not the title fits. The font is selected anew at each step,
    // because the width is measured with the selected one.
    while (dc.TextWidth(title) + kButton > room.Width() && font.Height() > kSmallestTitle) {
        font = CFont(font.Height() - 1, font.Style(), font.Face());
        dc.SelectObject(font);
    }
    dc.DrawText(title, room, DT_CELL_LEFT, color.titleText);

    // The button follows the end of the text, so it is placed after the final font is known and
    // moves with the title.
    m_menuButton = CRect::At({room.left + dc.TextWidth(title), bar.CenterPoint().y - kButton / 2}, {kButton, kButton});
    if (m_menuOpen)
        CVQDraw::DrawVQMenuFrame(dc, m_menuButton, COLOR_BTNFACE, COLOR_3DDKSHADOW);
    CVQDraw::draw_TriangleDown(dc, m_menuButton.left + 6, m_menuButton.top + 8, 8,
                               m_menuOpen ? COLOR_BTNTEXT : color.captionText);
}

void CVQDrawPricePan::DrawIndicator(CDC& dc, const CRect& strip) const
{
    const VQPRICE_PANCOLOR& color = *m_look.color;
    const stock_hq& quote = *m_quote;
    CRect rest = strip;
    // Buys grow from the left and sells from the right, both as shares of the whole strip; the gap
    // between them is volume of unknown side. With a width of 200 and a volume of 1000, of which
    // 500 bought and 300 sold, the parts are 100, 60 and 40.
    dc.FillSolidRect(rest.CutLeft(ShareOf(strip.Width(), quote[Field::BuyVolume], quote[Field::Volume])), color.buy);
    dc.FillSolidRect(rest.CutRight(ShareOf(strip.Width(), quote[Field::SellVolume], quote[Field::Volume])), color.sell);
    dc.FillSolidRect(rest, color.unknownSide);

    const bool isOption = ClassOf(quote.type) == SecurityClass::Option;
    // The strip has a fixed height, so its text takes a default font and not one of the board's.
    dc.SelectObject(CFont());
    dc.DrawText(isOption ? Format("%s;%s", quote.statusText, quote.name) : quote.statusText.str(), strip.Deflated(2, 0),
                DT_CELL_LEFT, color.statusText);
}

void CVQDrawPricePan::DrawVolumeBar(CDC& dc, const CRect& bar) const
{
    double asked = 0;
    double bid = 0;
    for (int level = 0; level < 5; ++level) {
        asked += (*m_quote)[AskVolumeField(level)];
        bid += (*m_quote)[BidVolumeField(level)];
    }
    CRect rest = bar;
    // Asks fill the bar from the top, bids the rest: 100 asked and 300 bid split a height of 400
    // into 100 and 300. Without bids the rest must not look like bids, so it takes the colour of
    // the unknown side.
    dc.FillSolidRect(rest.CutTop(ShareOf(bar.Height(), asked, asked + bid)), m_look.color->sell);
    dc.FillSolidRect(rest, bid > 0 ? m_look.color->buy : m_look.color->unknownSide);
}

// Works in two passes: the first finds the rows to show and the widest caption of each column, the
// second paints. Board() must come first, since it may rebuild the cells that DrawRow and DrawCell
// then read straight from m_board.
void CVQDrawPricePan::Draw(CDC& dc, CRect area)
{
    const VQPRICE_PANCOLOR& color = *m_look.color;
    const auto& [cells, columns] = Board();
    const CFont captionFont = m_look.font->caption.Font();
    CalcUserPanDefData();
    dc.FillSolidRect(area, color.captionBack1);
    if (m_mode == Mode::User && cells.empty()) {
        dc.SelectObject(captionFont);
        dc.TextOut(area.left + 4, area.top + 20, Tr("点击鼠标右键加入栏目", TextGroup::QuoteBoard), color.captionText);
    }

    Grid grid{.valueWidth = m_look.font->value.Font().TextWidth("12345678")};
    std::vector<int> rows;  // the first cell of each that is shown
    for (int index = 0; index < std::ssize(cells); ++index) {
        const VQPRICELIST_FIELDSET& cell = cells[index];
        if (cell.hidden)
            continue;
        // Rounds down to the first cell of the row: index 5 in 2 columns gives 4. Cells come in
        // ascending order, so comparing with the last entry is enough to list a row once. A row
        // whose cells are all hidden is not listed and takes no space.
        if (const int first = index - index % columns; rows.empty() || rows.back() != first)
            rows.push_back(first);
        int& width = grid.captionWidths[index % columns];
        // In a title row the caption stands above its value, so it must not widen the column.
        if (!cell.caption.empty() && cell.extraHeight != VQPRICELIST_FIELDSET::kTitleRow)
            width = std::max(width, captionFont.TextWidth(CaptionOf(cell)) + 2);
    }

    const int rowCount = static_cast<int>(rows.size());
    // A board that does not scroll reports that all its rows fit.
    const int fitting = m_style.scrolls ? area.Height() / RowHeight() : rowCount;
    // The scroller takes its width first, so the volume bar stands to its left and the rows get
    // what remains. Its first row is read after this call.
    area.right -= m_scroller.Place(area, rowCount, fitting, color.scroll, color.valueBack1);
    if (m_style.volumeBar && m_quote)
        DrawVolumeBar(dc, area.CutRight(kVolumeBarWidth));
    for (int row = m_scroller.first; row < rowCount; ++row) {
        const auto last = std::min<std::size_t>(rows[row] + columns, cells.size()) - 1;
        // A row is shown whole or not at all: half a figure reads as another one.
        const int height = RowHeightOf(cells[last]);
        if (area.Height() < height)
            break;
        DrawRow(dc, grid, rows[row], area.CutTop(height));
    }
}

void CVQDrawPricePan::DrawRow(CDC& dc, const Grid& grid, int firstCell, const CRect& row)
{
    const auto& [cells, columns] = m_board;
    // The last row of a board may have fewer cells than there are columns.
    const int count = std::min<int>(columns, std::ssize(cells) - firstCell);
    const auto& first = cells[firstCell];
    const auto& last = cells[firstCell + count - 1];
    dc.FillSolidRect(row, m_look.color->valueBack1);

    CRect rest = row;
    // One cell stands for the whole row here; DrawBreadthRow divides it by itself.
    if (first.id == kBreadthRow) {
        DrawBreadthRow(dc, row);
    } else if (count == 2 && last.bookColumn == BookColumn::Volume) {
        // The prices of contracts are longer, their volumes shorter.
        const int digit = m_look.font->value.Font().Height() / 2;
        const bool isContract = m_quote && IsContract(m_quote->type);
        // With a value font 14 high a digit counts as 7: the price of a contract gains 7 and its
        // volume loses 14, while for other securities both lose 7. What is left of the row goes to
        // the level marks.
        const int priceWidth = grid.valueWidth + 6 + (isContract ? digit : -digit);
        DrawCell(dc, firstCell, rest.CutLeft(grid.captionWidths[0] + priceWidth), grid.captionWidths[0]);
        DrawCell(dc, firstCell + 1, rest.CutLeft(grid.valueWidth + 5 - (isContract ? 2 : 1) * digit), 0);
        if (m_quote)
            DrawLevelMarks(dc, last.id, rest);
    } else {
        const auto& widths = grid.captionWidths;
        // The captions are served first and the values share the rest evenly. If the captions
        // alone are too wide, the share is 0, not negative. The last column takes all that
        // remains, including what the division drops.
        const int valueWidth = std::max(row.Width() - widths[0] - widths[1] - widths[2], 0) / columns;
        for (int column = 0; column < count; ++column) {
            const auto& cell = cells[firstCell + column];
            if (cell.extraHeight == VQPRICELIST_FIELDSET::kTitleRow) {
                DrawTitleCell(dc, firstCell + column, rest.CutLeft(row.Width() / 2));
                continue;
            }
            // A mere label leaves its room to the value beside it.
            const int room = column == columns - 1 ? rest.Width() : widths[column] + (cell.id < 0 ? 1 : valueWidth);
            // The space is cut off even for a hidden cell, so that the cells after it stay in
            // their columns.
            const CRect rect = rest.CutLeft(room);
            if (!cell.hidden)
                DrawCell(dc, firstCell + column, rect, std::min(widths[column], room - 1));
        }
    }
    // Like the height, the line under a row is decided by its last cell.
    if (last.separator)
        DrawUnderline(dc, row, m_look.color->horizontalLine);
}

// The index is the cell's place in m_board and also the key of its memory and of its hit, so all
// three must agree. A caption width of 0 leaves the whole rectangle to the value.
void CVQDrawPricePan::DrawCell(CDC& dc, int index, const CRect& rect, int captionWidth)
{
    const VQPRICE_PANCOLOR& color = *m_look.color;
    const VQPRICELIST_FIELDSET& cell = m_board.cells[index];
    const auto special = SpecialColors(m_look, cell.id);
    // A mark takes precedence over the user's special colours, but on the caption alone; the value
    // beside it keeps them.
    const TextColors captionColors =
        index == m_marked ? kMarkedCaption
                          : special.value_or(TextColors{color.captionText, color.captionBack1, color.captionBack2});
    // The text colour is a filler: just the two backgrounds are passed on, and the number keeps
    // the colour its formatting gave it.
    const TextColors valueColors = special.value_or(TextColors{0, color.valueBack1, color.valueBack2});

    CRect value = rect;
    if (captionWidth > 0) {
        const CRect caption = value.CutLeft(captionWidth);
        CVQDraw::draw_GradientFillWE(dc, caption, captionColors.back1, captionColors.back2);
        dc.SelectObject(m_look.font->caption.Font());
        DrawRightAligned(dc, CaptionOf(cell), caption, caption.right - 1, captionColors.text);
    }
    DrawField(dc, index, cell, value, {valueColors.back1, valueColors.back2}, CalculationOf(cell));
    // The hit covers caption and value. For a leader or lagger it also carries that security's
    // key, otherwise an empty one.
    m_hits.push_back({rect, index, cell.id, m_quote ? MoverOf(*m_quote, cell.id) : SecurityKey{}});
}

void CVQDrawPricePan::DrawTitleCell(CDC& dc, int index, const CRect& rect)
{
    const VQPRICELIST_FIELDSET& cell = m_board.cells[index];
    // Any cell other than the best ask takes the colours of the best bid.
    const TextColors& colors = cell.id == Field::AskPrice1 ? m_look.color->firstAsk : m_look.color->firstBid;
    CRect value = rect;
    // RowHeightOf makes such a row two lines high, so each half holds one line.
    const CRect caption = value.CutTop(rect.Height() / 2);
    CVQDraw::draw_GradientFillNS(dc, caption, colors.back1, colors.back2);
    dc.SelectObject(m_look.font->caption.Font());
    dc.DrawText(CaptionOf(cell), caption, DT_CELL_CENTER, colors.text);
    DrawField(dc, index, cell, value, {colors.back1, colors.back2, DT_CELL_CENTER, colors.text});
    m_hits.push_back({rect, index, cell.id});
}

void CVQDrawPricePan::DrawBreadthRow(CDC& dc, const CRect& row)
{
    constexpr std::pair<int, std::string_view> kCounts[] = {
        {Field::Advancers, "涨:"}, {Field::Decliners, "跌:"}, {Field::Unchanged, "平:"}};
    const VQPRICE_PANCOLOR& color = *m_look.color;
    dc.SelectObject(m_look.font->caption.Font());
    CRect rest = row;
    for (const auto& [fieldId, label] : kCounts) {
        CRect value = rest.CutLeft(row.Width() / 3);
        // The label's width follows the font: text 14 high gives 14 * 3 / 2 + 3 = 24 pixels.
        const CRect caption = value.CutLeft(dc.TextHeight() * 3 / 2 + 3);
        CVQDraw::draw_GradientFillWE(dc, caption, color.captionBack1, color.captionBack2);
        dc.DrawText(Tr(label, TextGroup::QuoteBoard), caption.Deflated(2, 0, 0, 0), DT_CELL_LEFT, color.captionText);
        // The three counts share one cell of the board, so its index could not keep them apart;
        // the field id serves as the index instead. They add no hits.
        DrawField(dc, fieldId, fieldId, value, {color.valueBack1, color.valueBack2, DT_CELL_LEFT});
    }
}

// Fills the space after a price and its volume: a sign where the last trade was made, then the
// orders or the change in volume. The volume field alone tells which row this is. The quote must
// be there, which DrawRow checks.
void CVQDrawPricePan::DrawLevelMarks(CDC& dc, int volumeField, const CRect& rect) const
{
    const stock_hq& quote = *m_quote;
    const FieldColors& colors = *m_look.fieldColors;
    const int height = m_look.font->caption.Font().Height();
    const auto level = LevelOf(quote, volumeField);
    CRect rest = rect;
    CRect mark = rest.CutLeft(height / 2 + 1);
    dc.FillSolidRect(rest.CutLeft(1), m_look.color->verticalLine);
    dc.SelectObject(m_look.font->value.Font());

    if (volumeField == Field::LastVolume) {
        if (quote.side)
            dc.DrawText({&quote.side, 1}, mark, DT_CELL_RIGHT,
                        colors.Of(Field::Side).Text(quote.side == 'B' ? ColorClass::Rise : ColorClass::Fall));
        // The side letter has taken the narrow strip, so the trend sign moves to the right of the
        // vertical line.
        mark = rest.Deflated(2, 0, 0, 0);
    }
    // The row of the last volume always counts as the place of the last trade; a level counts when
    // its price equals the last one. The test of the last price below keeps empty levels, whose
    // price is 0, from matching a security that has not traded.
    const bool tradesHere =
        level ? ScaledPrice(level->price) == ScaledPrice(quote[Field::Last]) : volumeField == Field::LastVolume;
    if (tradesHere && quote[Field::Last] > 0) {
        if (quote.trend == 'u' || quote.trend == 'd')
            DrawTrendArrow(dc, quote.trend == 'u', mark.left, mark, height - 2,
                           colors.OfChange(quote.trend == 'u' ? 1 : -1));
        else
            dc.DrawText("=", mark, DT_CELL_LEFT, colors.OfChange(0));
    }

    // Rows other than levels end here, as do levels without volume.
    if (!level || level->volume <= 0)
        return;
    if (IsHongKongSecurity(quote)) {
        // Needed just for the colour. The step from volume to orders is taken from the bid side,
        // so the ids of the ask side must lie the same distance apart.
        const int ordersField = volumeField + Field::BidOrders1 - Field::BidVolume1;
        const std::string orders =
            level->orders >= 1000 ? Format("%1.0fK", level->orders / 1000) : Format("%1.0f", level->orders);
        dc.DrawText(orders, rest, DT_CELL_RIGHT, colors.Of(ordersField).Text(ColorClass::Rise));
    } else if (const std::string change = VolumeChangeText(level->price != 0 ? level->change : 0);
               dc.TextWidth(change) < rest.Width()) {
        DrawRightAligned(dc, change, rest, rest.right - 1, colors.OfChange(level->change));
    }
}

}  // namespace tt::charts

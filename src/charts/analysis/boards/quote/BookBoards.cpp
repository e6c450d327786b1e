// Paints the books whose sides stand next to each other: Level-2 and Hong Kong.

#include "charts/analysis/Language.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "charts/analysis/boards/quote/BoardKinds.h"

#include <numeric>

namespace tt::charts {
namespace {

// These cells are made on the spot instead of coming from Board(), so the lookup that Board() runs
// over its cells happens here. The unit mode is written afterwards, so the caller's choice stands
// whatever the lookup fills in.
VQPRICELIST_FIELDSET BookCell(int id, UnitMode unitMode = UnitMode::Plain)
{
    VQPRICELIST_FIELDSET cell = InitPanFieldDef(id);
    GetSvrFieldName(cell);
    cell.unitMode = unitMode;
    return cell;
}

/// Until the user chooses them, a side's colours are all black: the captions' stand in.
TextColors SideColors(const VQPRICE_PANCOLOR& color, bool ask)
{
    const TextColors& chosen = ask ? color.sellTitle : color.buyTitle;
    if (chosen != VQPRICE_PANCOLOR::kUnset)
        return chosen;
    // Both ends of the gradient get the same mixed colour, so a side without chosen colours is
    // filled flat.
    const COLORREF back = CVQDraw::MixColors(color.valueBack1, ask ? color.sell : color.buy, 0.25);
    return {color.captionText, back, back};
}

void Fill(CDC& dc, const CRect& rect, const TextColors& colors)
{
    CVQDraw::draw_GradientFillNS(dc, rect, colors.back1, colors.back2);
}

void DrawSideName(CDC& dc, const BoardLook& look, bool ask, const CRect& rect)
{
    dc.SelectObject(look.font->caption.Font());
    dc.DrawText(Tr(ask ? "卖出" : "买入", TextGroup::QuoteBoard), rect, DT_CELL_CENTER,
                SideColors(*look.color, ask).text);
}

void DrawBookRatio(CDC& dc, const BoardLook& look, const OrderBook& book, const CRect& row)
{
    // Five levels count, even where the book holds more. Starting from 0.0 makes the sum run in
    // double, so large volumes cannot overflow an integer.
    const auto firstFive = [](const BookSide& side) {
        return std::accumulate(&side.volumes[0], &side.volumes[5], 0.0);
    };
    const double asked = firstFive(book.ask);
    const double total = asked + firstFive(book.bid);
    std::string text = Tr("买卖比率:", TextGroup::QuoteBoard);
    // An empty book has no ratio: neither bar is drawn and the label stands alone.
    if (total > 0) {
        CRect bids = row;
        Fill(dc, bids.CutRight(ShareOf(row.Width(), asked, total)), SideColors(*look.color, true));
        Fill(dc, bids, SideColors(*look.color, false));
        // The bid figure is what the ask share leaves of 100, so rounding cannot make the two miss
        // 100. With 300 asked and 700 bid the text ends in "70%:30%", in the order of the bars:
        // bids left, asks right.
        const int askPercent = ShareOf(100, asked, total);
        text += Format("%2d%%:%2d%%", 100 - askPercent, askPercent);
    }
    dc.SelectObject(look.font->caption.Font());
    dc.DrawText(text, row.Deflated(2, 0), DT_CELL_LEFT, look.color->captionText);
}

}  // namespace

void CVQDrawPricePan::DrawBookCell(CDC& dc, const VQPRICELIST_FIELDSET& field, const CRect& rect,
                                   const FieldCellStyle& style)
{
    // The number of cells drawn so far serves as the index, since these cells have no place in
    // m_board. OnDraw empties m_hits before each painting; without that the numbers would grow
    // from one painting to the next, and neither the cell's memory nor the hovered index would
    // match.
    const int index = static_cast<int>(m_hits.size());
    DrawField(dc, index, field, rect, style);
    m_hits.push_back({rect, index, field.id});
}

// Asks stand on the left and bids on the right. The caller must have checked that there is a
// quote, as IsLevel2 does.
void CVQDrawPricePan::DrawMMPPan_L2(CDC& dc, const CRect& area)
{
    const VQPRICE_PANCOLOR& color = *m_look.color;
    const stock_hq& quote = *m_quote;
    const FieldCellStyle style{color.valueBack1, color.valueBack2};
    const int middle = area.CenterPoint().x;

    CRect rows = area;
    const CRect header = rows.CutTop(m_look.font->caption.Font().Height() + 2);
    const double total = quote[Field::TotalBidVolume] + quote[Field::TotalAskVolume];
    CRect askShare = header;
    // The header doubles as a gauge of total bids against total asks. With 600 bid, 200 asked and
    // a width of 400, the right 300 pixels take the bid colours and the 100 that CutRight leaves
    // take the ask colours. Without volumes it splits at the middle.
    Fill(dc,
         askShare.CutRight(total > 0 ? ShareOf(header.Width(), quote[Field::TotalBidVolume], total)
                                     : header.right - middle),
         SideColors(color, false));
    Fill(dc, askShare, SideColors(color, true));
    DrawUnderline(dc, header, color.horizontalLine);

    const int rowHeight = m_look.font->value.Font().Height() + 1;
    for (const bool ask : {true, false}) {
        // The asks end at the middle and the bids start one pixel after it, which leaves a column
        // free for the vertical line drawn last.
        CRect side{ask ? area.left : middle + 1, rows.top, ask ? middle : area.right, rows.bottom};
        DrawSideName(dc, m_look, ask, {side.left, header.top, side.right, header.bottom});
        // Takes the next row off the top of the side, so the calls must come in the order in which
        // the rows stand. The price gets half the width and a little more, the volume what is
        // left.
        const auto drawRow = [&](const VQPRICELIST_FIELDSET& price, const VQPRICELIST_FIELDSET& volume) {
            const CRect row = side.CutTop(rowHeight);
            CRect rest = row;
            DrawBookCell(dc, price, rest.CutLeft(row.Width() / 2 + rowHeight / 5), style);
            DrawBookCell(dc, volume, rest, style);
            return row;
        };
        for (int level = 0; level < kBookLevels; ++level) {
            const int priceField = ask ? AskPriceField(level) : BidPriceField(level);
            CRect row = drawRow(BookCell(priceField), BookCell(ask ? AskVolumeField(level) : BidVolumeField(level),
                                                               UnitMode::AbbreviatedLots));
            // Underlines the price at which the last trade was made. The test for a positive price
            // keeps empty levels from matching a security that has not traded, whose last price is
            // zero too.
            if (quote[priceField] > 0 && ScaledPrice(quote[priceField]) == ScaledPrice(quote[Field::Last]))
                DrawUnderline(dc, row.Deflated(4, 0, row.Width() / 2, 0), color.captionText);
            // True at levels 4 and 9. The fifth row gets a short tick at its left end, the tenth a
            // line across the whole side.
            if (level % 5 == 4)
                DrawUnderline(dc, level == 4 ? row.CutLeft(rowHeight / 2 + 1) : row, color.horizontalLine);
        }
        drawRow(BookSummaryCell(*m_look.set, kBookLevels, ask, BookColumn::Price),
                BookSummaryCell(*m_look.set, kBookLevels, ask, BookColumn::Volume));
    }
    dc.Line({middle, rows.top}, {middle, rows.bottom}, {color.verticalLine});
}

// Bids stand on the left here and asks on the right, the reverse of DrawMMPPan_L2. The area is
// taken by value because its top is moved down to place the ratio bar.
void CVQDrawPricePan::DrawMMPPan_HK(CDC& dc, CRect area)
{
    const VQPRICE_PANCOLOR& color = *m_look.color;
    const FieldCellStyle style{color.valueBack1, color.valueBack2};
    const CFont value = m_look.font->value.Font();
    const int middle = area.CenterPoint().x;

    int bottom = area.top;
    for (const bool ask : {false, true}) {
        CRect side{ask ? middle + 1 : area.left, area.top, ask ? area.right : middle, area.bottom};
        const CRect header = side.CutTop(m_look.font->caption.Font().Height() + 2);
        Fill(dc, header, SideColors(color, ask));
        DrawSideName(dc, m_look, ask, header);

        FieldCellStyle best{style.back1, style.back2, DT_CELL_CENTER};
        // The user's colours for the best price count when the flag for that side is set;
        // otherwise the price is merely centred on the usual background.
        if (m_look.set->specialColors & (ask ? VQPRICE_PANSET::FirstAsk : VQPRICE_PANSET::FirstBid)) {
            const TextColors& special = ask ? color.firstAsk : color.firstBid;
            best = {special.back1, special.back2, DT_CELL_CENTER, special.text};
        }
        const CRect price = side.CutTop(HighlightFont().Height() + 2);
        DrawBookCell(dc, BookCell(ask ? Field::AskPrice1 : Field::BidPrice1), price, best);
        DrawUnderline(dc, price, color.horizontalLine);

        const auto drawRow = [&](int volumeField, int ordersField, bool underlined) {
            const CRect row = side.CutTop(value.Height() + 2);
            CRect rest = row;
            DrawBookCell(dc, BookCell(volumeField), rest.CutLeft(value.TextWidth("888888K") + 1), style);
            DrawBookCell(dc, BookCell(ordersField), rest, style);
            if (underlined)
                DrawUnderline(dc, row, color.horizontalLine);
        };
        for (int level = 0; level < 5; ++level) {
            drawRow(ask ? AskVolumeField(level) : BidVolumeField(level),
                    ask ? AskOrdersField(level) : BidOrdersField(level), level == 4);
        }
        // The field -1 has no value: DrawField paints an empty cell for it, so the sum of the
        // volumes stands without a count of orders.
        drawRow(ask ? Field::TotalAskVolume : Field::TotalBidVolume, -1, true);
        bottom = side.top;
    }
    // Both sides cut rows of the same heights, so the bottom kept from the last one holds for
    // both.
    dc.Line({middle, area.top}, {middle, bottom}, {color.verticalLine});
    area.top = bottom;
    DrawBookRatio(dc, m_look, m_quote->book, area.CutTop(value.Height() + 5));
}

}  // namespace tt::charts

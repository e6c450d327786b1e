/*
 * Turns one field of a quote into text, paints it into a rectangle, and names what a futures trade
 * opened or closed. A call with a field id looks up the definition and passes it on to the call
 * that takes one. That one formats the value, picks a font, paints background and text, and may
 * add a trend arrow and the side letter. Formatting uses a memory kept by cell index, so a cell
 * should keep its index from one painting to the next.
 */
#include "charts/analysis/boards/BoardPainting.h"
#include "frameworkapi/controls/ListCtrl.h"

namespace tt::charts {
namespace {

void FillCell(CDC& dc, const CRect& rect, const FieldCell& cell, const FieldCellStyle& style)
{
    if (cell.ownBackground) {
        dc.FillSolidRect(rect, cell.back1);
        dc.FrameRect(rect, cell.back2);
    } else {
        CVQDraw::draw_GradientFillNS(dc, rect, style.back1, style.back2);
    }
}

}  // namespace

CFont CVQDrawPriceField::HighlightFont() const
{
    // CheckPanFont gets a copy, so the settings shared through the look stay as they are.
    FontSetting font = m_look.set->highlightFont == 1 ? m_look.font->highlight : m_look.font->value;
    CheckPanFont(font);
    return font.Font();
}

CFont CVQDrawPriceField::FontOf(const VQPRICELIST_FIELDSET& field, std::string_view text, int room) const
{
    if (field.format == FieldFormat::Text)
        return m_look.font->caption.Font();
    const bool standsOut = field.id == Field::Last || field.id == Field::BidPrice1 || field.id == Field::AskPrice1 ||
                           (field.id == Field::Change && m_quote->market == "HK");
    CFont font = standsOut ? HighlightFont() : m_look.font->value.Font();
    // A number that lost a digit would be misread, so it shrinks instead.
    constexpr int kSmallest = 9;
    // Tries one pixel less at a time, down to 9, which is used even if the text is still too wide.
    // Without room nothing shrinks, as DrawField then widens an empty rectangle to the text.
    for (int height = font.Height() - 1; room > 0 && height >= kSmallest && font.TextWidth(text) > room; --height)
        font = CFont(height, font.Style(), font.Face());
    return font;
}

std::string CVQDrawPriceField::DrawField(CDC& target, int cellIndex, const VQPRICELIST_FIELDSET& field, CRect rect,
                                         const FieldCellStyle& style, const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    if (!m_quote || !m_look)
        return {};
    // Labels and empty cells have ids of zero or less. They skip the formatting and the memory but
    // still get their background.
    const FieldCell cell = field.id <= 0
                               ? FieldCell{}
                               : *FormatPriceFieldValue(field, *m_quote, *m_look.fieldColors, m_memories[cellIndex],
                                                        ChangeMode::Always, calculation);
    constexpr int kMargins = 3;
    const CFont font = FontOf(field, cell.text, rect.Width() - kMargins);
    const int width = font.TextWidth(cell.text);
    // A rectangle without width asks for one that fits: text 40 wide at 100 ends at 143. This must
    // come before the clipping, which would otherwise cut everything off.
    if (rect.right <= rect.left)
        rect.right = rect.left + width + kMargins;

    CDC dc = target.Clipped(rect);
    FillCell(dc, rect, cell, style);
    dc.SelectObject(font);
    const UINT align = field.format == FieldFormat::Text && style.align == DT_CELL_RIGHT ? DT_CELL_LEFT : style.align;
    dc.DrawText(cell.text, rect.Deflated(1, 0, 2, 0), align, style.text.value_or(cell.textColor));

    const int arrow = m_look.font->value.Font().Height() - 2;
    // The arrow gives way to the number. With a value font 14 high the arrow is 12, so text 40
    // wide needs a cell wider than 49.
    if ((cell.mark == ListMark::Up || cell.mark == ListMark::Down) && width + arrow / 2 + kMargins < rect.Width()) {
        const int x = align == DT_CELL_LEFT ? rect.left + width + kMargins : rect.left + 1;
        DrawTrendArrow(dc, cell.mark == ListMark::Up, x, rect, arrow, cell.markColor);
    }
    if (field.id == Field::LastVolume && align == DT_CELL_LEFT && m_quote->side) {
        dc.DrawText({&m_quote->side, 1}, rect.Deflated(width + 4, 0, 0, 0), DT_CELL_LEFT,
                    m_look.fieldColors->Of(Field::LastVolume).Text(ColorClass::Rise));
    }
    return cell.text;
}

std::string CVQDrawPriceField::DrawField(CDC& dc, int cell, int fieldId, const CRect& rect, const FieldCellStyle& style)
{
    VQPRICELIST_FIELDSET field = InitPanFieldDef(fieldId);
    GetSvrFieldName(field);
    return DrawField(dc, cell, field, rect, style);
}

std::string_view FormatFuturesOpenClose(char side, std::int64_t volume, std::int64_t interestChange)
{
    constexpr std::string_view kUnknown = "    ";
    if (side != 'B' && side != 'S')
        return kUnknown;
    const bool buy = side == 'B';
    // Opened and closed contracts add up to the volume and differ by the change in open interest.
    // A volume of 10 with a change of 4 means 7 opened and 3 closed; a change of 10 leaves none
    // closed, so both parties opened.
    const std::int64_t opened = (volume + interestChange) / 2;
    const std::int64_t closed = opened - interestChange;
    if (interestChange == 0)
        return buy ? "多换" : "空换";
    if (interestChange > 0)
        return closed == 0 ? "双开" : buy ? "多开" : "空开";
    if (opened == 0)
        return "双平";
    // Interest cannot fall by more than the volume: 4 traded with a change of -10 gives -3 opened,
    // and the answer is blank. Otherwise a buyer is named as closing a short position, a seller as
    // closing a long one.
    return opened < 0 ? kUnknown : buy ? "空平" : "多平";
}

}  // namespace tt::charts

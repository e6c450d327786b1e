// What the quote list's cells show.
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/list/CellPainters.h"
#include "charts/analysis/shell/ChartResource.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::charts {
namespace {

// Decides what each cell of the quote list holds and how it is drawn, paints the cells the list
// leaves to its owner, and copies the whole table as text. OnGetListItemInfo picks a CellDraw for
// the cell, and OnDrawOwnerItem has a branch for each kind of field given CellDraw::Owner there,
// so the two must change together. Both work from the resolved column and the row's quote. What a
// line last showed is kept in m_screen, which lets a changed-only pass skip cells that still show
// the same.
bool IsBar(FieldFormat format)
{
    return format == FieldFormat::PercentBar || format == FieldFormat::CenteredBar;
}

/// Changes whenever a pan of the security would look different.
int VersionOf(const stock_hq& quote)
{
    return quote.time + quote.tickCount;
}

}  // namespace

// Memory is found by line but belongs to a security. If sorting puts position 40 on a line that
// held 12, the whole row memory is replaced, so no cell is compared with the other security's
// values.
CVQWndPriceList::RowMemory& CVQWndPriceList::GetScreenSave(int line)
{
    RowMemory& row = m_screen[line];
    if (row.position != m_rows[line].position)
        row = {.position = m_rows[line].position};
    return row;
}

bool CVQWndPriceList::RowAsShown(int line)
{
    // A row read whole, or not yet read, is not weighed: its cells' texts are made and compared.
    if (CellQuote(line) != &m_rowQuote)
        return false;
    // Take runs only while m_rowAsShown is empty; the row's other cells reuse that first answer.
    if (!m_rowAsShown)
        m_rowAsShown = !GetScreenSave(line).source.Take(m_rowQuote, m_rowFields);
    return *m_rowAsShown;
}

void CVQWndPriceList::OnGetListItemInfo(ListCell& cell)
{
    const VQPRICELIST_FIELDSET* field = ResolvedColumnAt(cell.column);
    const stock_hq* quote = field ? CellQuote(cell.line) : nullptr;
    if (!quote)
        return;
    const bool visible = cell.line >= GetFirstLine() && cell.line <= GetFirstLine() + GetLinesPerPage();
    CellMemory unseen;
    CellMemory& memory = visible ? GetScreenSave(cell.line).cells[cell.column] : unseen;
    // Set before the early returns below, so chart and owner-drawn cells are highlighted too. A
    // background of the field's own replaces it further down.
    if (IsMultiStock(m_rows[cell.line].position)) {
        cell.back1 = m_listColor.selection.back1;
        cell.back2 = m_listColor.selection.back2;
    }

    if (ChartCells::IsChartField(field->id)) {
        // Its window keeps itself current, until another security comes to this row.
        if (memory.MarkFieldChange({}) && cell.changedOnly)
            Invalidate();
        cell.draw = cell.changedOnly ? CellDraw::Unchanged : CellDraw::Window;
        return;
    }
    if (IsViewField(field->id) || field->id == Field::Attention || field->id == Field::NewsMark) {
        // Marked before changedOnly is looked at, so a full pass also updates the memory that the
        // next changed-only pass compares with.
        const bool changed = memory.MarkFieldChange({std::to_string(VersionOf(*quote))});
        cell.draw = cell.changedOnly && !changed ? CellDraw::Unchanged : CellDraw::Owner;
        return;
    }
    // A cell of the quote's own fields that shows what it showed needs no new text while its row's source stays.
    const bool ofQuote = field->id >= 0 && field->id < kQuoteFieldCount;
    // RowAsShown stands before changedOnly so that a full pass also hands the row's source to
    // Take.
    if (visible && ofQuote && RowAsShown(cell.line) && cell.changedOnly && memory.IsSettled()) {
        cell.draw = CellDraw::Unchanged;
        return;
    }
    auto shown = FormatPriceFieldValue(*field, *quote, *m_colors, memory,
                                       cell.changedOnly ? ChangeMode::ChangedOnly : ChangeMode::Always,
                                       m_calculations.GetCalcField(*field));
    if (!shown) {
        cell.draw = CellDraw::Unchanged;
        return;
    }
    cell.text = std::move(shown->text);
    cell.textColor = shown->textColor;
    cell.mark = shown->mark;
    cell.markColor = shown->markColor;
    if (shown->ownBackground) {
        cell.back1 = shown->back1;
        cell.back2 = shown->back2;
    }

    const bool isName = field->id == Field::Name;
    const bool isOwnIndex = MarketOf(quote->position) == Market::HZ || MarketOf(quote->position) == Market::MI;
    // Only the text is swapped; colours and mark stay as formatted for the first name.
    if (isName && !isOwnIndex && !quote->secondName.empty() && Host().ShowsSecondNames())
        cell.text = quote->secondName.view();
    // The text set above is still needed: OnDrawOwnerItem draws these cells from cell.text.
    if (field->id == Field::RowNumber || IsBar(field->format) || (isName && ShowsBlockMarks()))
        cell.draw = CellDraw::Owner;
    if (isName && ShowsBlockMarks())
        cell.ownerRoom = kBlockMarkWidth;
}

void CVQWndPriceList::OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell)
{
    // Column and quote must exist here; OnGetListItemInfo chooses Owner only after finding both.
    const VQPRICELIST_FIELDSET& field = *ColumnAt(cell.column);
    const stock_hq& quote = *CellQuote(cell.line);
    if (field.id == Field::RowNumber || field.id == Field::Attention) {
        // The text has priority: the level is left out when less than kAttentionWidth remains
        // beside it.
        if (rect.Width() - dc.TextWidth(cell.text) >= kAttentionWidth)
            DrawAttentionLevel(dc, rect, ModuleState().attention.GetStockEyeInfo(quote.position, m_info->listKind));
        dc.DrawText(cell.text, rect.Deflated(0, 0, 4, 0), DT_CELL_RIGHT);
    } else if (field.id == Field::NewsMark) {
        DrawNewsMark(dc, rect, static_cast<int>(quote[Field::NewsMark]), m_colors->Of(Field::NewsMark));
    } else if (field.id == Field::Name) {
        DrawMarkedName(dc, rect, quote, cell.text, cell.textColor);
    } else if (IsViewField(field.id)) {
        DrawListPan(dc, rect, field.id, quote, *m_colors, m_listFont);
    } else {
        // What remains are the bar formats, so anything but CenteredBar is a PercentBar.
        DrawSvrServicePercent(dc, rect, cell.text, field.format == FieldFormat::CenteredBar);
    }
}

void CVQWndPriceList::OnDrawOwnerCtrlItem(const CRect& rect, const ListCell& cell)
{
    // Clipped to the list's area, so the chart of a partly visible row does not reach beyond it.
    m_chartCells.Place(*this, rect.Intersected(GetListRect()), FieldAt(cell.column), *GetStockHQData(cell.line));
}

void CVQWndPriceList::OnDrawOwnerHeadColume(CDC& dc, const CRect& rect, int column)
{
    // OnGetListHeadColumeInfo marks just NewsMark and Attention heads as owner-drawn, so the other
    // branch is Attention.
    if (FieldAt(column) == Field::NewsMark)
        CVQDraw::draw_Mine(dc, rect.left + 1, rect.CenterPoint().y - 4, 8, Color::Red);
    else
        DrawAttentionLevel(dc, rect, 1);
}

void CVQWndPriceList::OnCopyDataToClipboard()
{
    std::string text = TitleText() + "\r\n";
    for (int column = 0; const VQPRICELIST_FIELDSET* field = ColumnAt(column); ++column)
        text.append(field->caption.view()) += '\t';
    text += "\r\n";
    // Covers all rows, not just the visible ones, and hidden columns too, since ColumnAt does not
    // test for them.
    for (int line = 0; line < std::ssize(m_rows); ++line) {
        for (int column = 0; const VQPRICELIST_FIELDSET* field = ColumnAt(column); ++column) {
            // A code is written with its market in front, so market "SH" and code "600000" give
            // "SH600000". Without a quote the cell's ordinary text is used.
            const stock_hq* quote = GetStockHQData(line);
            if (quote && field->id == Field::Code)
                text.append(quote->market.view()).append(quote->code.view());
            else
                text += GetItemText(line, column);
            text += '\t';
        }
        text += "\r\n";
    }
    CopyTextToSysClipboard(text);
}

}  // namespace tt::charts

/*
 * Draws the list from the rectangles, blocks and column slots that its state has already worked
 * out, so an arrangement must come first. A full paint fills the ground, then adds title, head and
 * lines; a partial one goes straight to the lines and touches only cells reported as changed. Each
 * cell is asked for just before it is drawn, then gets its background, contents and rules in that
 * order. The painter itself writes to the state in one place, where it records that a column needs
 * more width, which leads to another paint.
 */
#include "platform/controls/list/ListPainter.h"

#include "base/Text.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt {

using namespace platform;

namespace {

constexpr int kMarkWidth = 9;
constexpr COLORREF kBarColor = RGB(96, 200, 96);

void FillRaised(CDC& dc, const CRect& rect, COLORREF edge, COLORREF light)
{
    CVQDraw::draw_3DBarNS(dc, rect, rect.Height() / 2, edge, light);
}

/// A text that is too long gives up its margins first. It is never cut at its start, where a number would mislead.
void DrawAligned(CDC& dc, std::string_view text, const CRect& rect, ListAlign align, COLORREF color)
{
    const int spare = rect.Width() - dc.TextWidth(text);
    if (spare < 0) {
        // The requested alignment is dropped here: the text starts one pixel from the left edge
        // and loses its end.
        dc.DrawText(text, rect.Deflated(1, 0, 0, 0), DT_CELL_LEFT | DT_END_ELLIPSIS, color);
        return;
    }
    // The margin shrinks before the text is cut. With 20 pixels to spare, the text starts at 3, 10
    // or 17 for left, centre or right; with 4 to spare the margin is 2, and all three meet in the
    // middle.
    const int margin = std::min(kCellMargin, spare / 2);
    const int x = align == ListAlign::Left ? margin : align == ListAlign::Right ? spare - margin : spare / 2;
    dc.TextOut(rect.left + x, rect.top + (rect.Height() - dc.TextHeight()) / 2, text, color);
}

/// A caption of several lines, one under the other, the block centred in the band.
void DrawCaption(CDC& dc, std::string_view caption, const CRect& rect, ListAlign align, COLORREF color)
{
    // Empty lines are kept, so the block is as high as ArrangeLines() reckoned when it counted the
    // line breaks.
    const std::vector<std::string_view> lines = Split(caption, "\n", EmptyPieces::Keep);
    const int height = dc.TextHeight();
    int top = rect.top + (rect.Height() - height * static_cast<int>(lines.size())) / 2;
    for (const std::string_view line : lines) {
        DrawAligned(dc, line, {rect.left, top, rect.right, top + height}, align, color);
        top += height;
    }
}

void DrawMark(CDC& dc, const CRect& rect, int mark, COLORREF color)
{
    const auto [x, y] = rect.CenterPoint();
    switch (mark) {
    case ListMark::Blank: break;
    case ListMark::Up: CVQDraw::draw_ArrowUp(dc, x - 4, y - 5, 7, 10, color); break;
    case ListMark::Down: CVQDraw::draw_ArrowDown(dc, x - 4, y - 5, 7, 10, color); break;
    case ListMark::Level: DrawArrow(dc, rect, Pointing::Left, color); break;
    case ListMark::Previous: dc.FillSolidRect({x - 2, y - 1, x + 1, y + 2}, color); break;
    // Any other value is itself the character to draw.
    default: dc.DrawText(std::string(1, static_cast<char>(mark)), rect, DT_CELL_LEFT | DT_NOCLIP, color);
    }
}

}  // namespace

// Has to add up exactly what DrawContent() cuts away for the same cell. Growing columns and
// FittingWidth() both rely on it, so a new decoration must be entered in both places.
int platform::DecorationWidth(const ListCell& cell)
{
    return TreeIndent(cell.level) + (cell.check ? kGlyphWidth : 0) + (cell.icon ? kIconWidth : 0) +
           (cell.mark != ListMark::None ? kMarkWidth : 0);
}

CVQListCtrl::Painter::Painter(CVQListCtrl& list, CDC& dc)
    : m_list(list), m_state(*list.m_state), m_colors(list.m_listColor), m_set(list.m_listSet), m_dc(dc)
{
    m_dc.SetTextAlign(TA_LEFT);
}

void CVQListCtrl::Painter::DrawAll()
{
    // This ground colour is what lets DrawLine() skip the background of plain cells.
    m_dc.FillSolidRect(m_state.outer, m_colors.row.back1);
    if (!m_state.title.IsRectEmpty())
        m_list.OnDrawTitle(m_dc, m_state.title);
    if (m_dc.RectVisible(m_state.head))
        DrawHead();
    DrawLines(false);
}

void CVQListCtrl::Painter::DrawChanged()
{
    DrawLines(true);
}

void CVQListCtrl::Painter::DrawHead()
{
    const CRect& band = m_state.head;
    CDC dc = m_dc.Clipped(band);
    const TextColors& colors = m_colors.head;
    switch (m_set.headBack) {
    case ListHeadBack::Gradient: CVQDraw::draw_GradientFillNS(dc, band, colors.back1, colors.back2); break;
    case ListHeadBack::Raised: FillRaised(dc, band, colors.back1, colors.back2); break;
    default: dc.FillSolidRect(band, colors.back1);
    }
    if (m_set.headBorder)
        dc.FillSolidRect(CRect(band).CutBottom(1), m_colors.headBorder);

    // The font must be selected before the cells are drawn, because DrawHeadCell() measures
    // captions with it.
    dc.SelectObject(m_list.m_listFont.head.Font());
    dc.SetTextColor(colors.text);
    // The head is repeated above each block of lines.
    for (int block = 0; block < m_state.blocks; ++block) {
        for (const State::Slot& slot : m_state.placed)
            DrawHeadCell(dc, CRect{slot.left, band.top, slot.right, band.bottom}.Moved(m_state.BlockLeft(block), 0),
                         slot.column);
    }
}

void CVQListCtrl::Painter::DrawHeadCell(CDC& dc, const CRect& rect, int column)
{
    const ListHead& head = m_state.heads[column];
    if (m_set.headBack == ListHeadBack::Classic)
        dc.Draw3dRect(rect, m_colors.head.back2, m_colors.headBorder);
    else if (m_set.headBorder)
        dc.FillSolidRect(CRect(rect).CutRight(1), m_colors.headBorder);

    CRect text = rect;
    if (head.sortMark != SortOrder::None) {
        // In a tight column the mark moves above the caption.
        const bool fits = dc.TextWidth(head.caption) + kMarkWidth + 2 <= rect.Width();
        // The mark takes 11 pixels. A caption of 40 fits beside it in a column of 60, and the text
        // area is then narrowed by CutRight(). In a column of 45 the mark uses the top 4 pixels
        // and the caption keeps the full width.
        const CRect mark = fits ? text.CutRight(kMarkWidth + 2) : CRect(rect).CutTop(4);
        DrawArrow(dc, mark, head.sortMark == SortOrder::Ascending ? Pointing::Up : Pointing::Down, Color::Red);
    }
    if (head.ownerDrawn) {
        CDC own = dc.Clipped(rect);
        m_list.OnDrawOwnerHeadColume(own, rect, column);
    } else {
        DrawCaption(dc, head.caption, text, head.align, m_colors.head.text);
    }
    if (column == m_state.markedColumn)
        dc.FrameRect(rect, Color::Red);
}

void CVQListCtrl::Painter::DrawLines(bool changedOnly)
{
    const CRect& area = m_state.lines;
    // A single block also shows the line that its bottom edge cuts.
    const int rows = m_state.linesPerBlock + (m_state.blocks == 1 && m_state.linesPerBlock > 0 ? 1 : 0);
    for (int block = 0; block < m_state.blocks; ++block) {
        const int left = m_state.BlockLeft(block);
        CDC dc = m_dc.Clipped({left, area.top, left + m_state.blockWidth, area.bottom});
        for (int row = 0; row < rows; ++row) {
            const int line = m_state.firstLine + block * m_state.linesPerBlock + row;
            const CRect rect =
                CRect::At({left, area.top + row * m_state.lineHeight}, {m_state.blockWidth, m_state.lineHeight});
            // Lines that need no painting are never asked for, so the cost follows the visible
            // area and not the length of the list.
            if (line < m_state.lineCount && dc.RectVisible(rect))
                DrawLine(dc, line, rect, changedOnly);
        }
        // Drawn after the lines of the block, which would otherwise cover its first pixel column.
        if (block > 0)
            dc.FillSolidRect({left, area.top, left + 1, area.bottom}, m_colors.lockLine);
    }
}

void CVQListCtrl::Painter::DrawLine(CDC& dc, int line, const CRect& rect, bool changedOnly)
{
    // Fills the whole row, including any part to the right of the last column. In a partial paint
    // this would wipe out the unchanged cells, so there each changed cell restores its own piece
    // below.
    if (!changedOnly && line == m_state.cursorLine && m_list.m_listLayout.rowCursor)
        DrawCursorBackground(dc, rect);

    // By index and by value: the derived list may rearrange the columns while it answers.
    for (std::size_t index = 0; index < m_state.placed.size(); ++index) {
        const State::Slot slot = m_state.placed[index];
        const ListCell cell = m_state.Ask(line, slot.column, m_state.heads[slot.column].align, changedOnly);
        // In a full paint an unchanged cell must still be drawn, since the ground has just been
        // cleared.
        if (cell.draw == CellDraw::Unchanged && changedOnly)
            continue;

        const CRect place{rect.left + slot.left, rect.top, rect.left + slot.right, rect.bottom};
        // Such a cell already has the right colour from DrawAll(). A partial paint has no fresh
        // ground under it and always needs the fill.
        const bool plain = m_set.rowBack == ListRowBack::Flat && cell.back1 == m_colors.row.back1 && !cell.isCursor;
        if (changedOnly || !plain)
            DrawBackground(dc, place, cell);
        if (cell.isCursor) {
            // The cursor is drawn for the whole row but clipped to this cell. Given the cell's
            // rectangle instead, a framed cursor would get a border around each cell.
            CDC inside = dc.Clipped(place);
            DrawCursorBackground(inside, rect);
        }

        dc.SelectObject(m_state.FontFor(cell.text));
        if (cell.draw == CellDraw::Owner) {
            CDC own = dc.Clipped(place);
            own.SetTextColor(cell.textColor);
            m_list.OnDrawOwnerItem(own, place, cell);
        } else if (cell.draw == CellDraw::Window) {
            // Cut to the line area, so that the rectangle handed over for a control does not reach
            // across the head or a scroll bar.
            m_list.OnDrawOwnerCtrlItem(place.Intersected(m_state.lines), cell);
        } else {
            DrawContent(dc, place, cell);
        }
        if (cell.draw != CellDraw::Window && m_state.heads[slot.column].growsToText)
            NoteNeededWidth(dc, slot.column, place.Width(), cell);
        // Rules come after the contents, so neither backgrounds nor owner drawing can cover them.
        DrawRules(dc, place, cell);
    }
}

// The need is the text plus decorations, owner room and both margins: 50 + 18 for an icon + 6
// makes 74. In a column of 60 that is recorded and requests another paint. There the column is 74
// wide, the test fails and the repainting ends.
void CVQListCtrl::Painter::NoteNeededWidth(const CDC& dc, int column, int width, const ListCell& cell)
{
    // The list's edge may cut the cell short of its column, and then no width would ever do: only a column that
    // needs more than it has, and more than it was found to need, is drawn again.
    const int needed = dc.TextWidth(cell.text) + DecorationWidth(cell) + cell.ownerRoom + 2 * kCellMargin;
    auto& grown = m_state.grownWidths;
    if (needed <= std::max(width, m_state.heads[column].width) ||
        (column < std::ssize(grown) && needed <= grown[column]))
        return;
    // New entries are zero, which AskHeads() treats as no extra need.
    if (std::ssize(grown) <= column)
        grown.resize(column + 1);
    grown[column] = needed;
    m_state.grew = true;
}

void CVQListCtrl::Painter::DrawBackground(CDC& dc, const CRect& rect, const ListCell& cell) const
{
    switch (m_set.rowBack) {
    case ListRowBack::Gradient: CVQDraw::draw_GradientFillNS(dc, rect, cell.back1, cell.back2); break;
    case ListRowBack::Raised: FillRaised(dc, rect, cell.back1, cell.back2); break;
    default: dc.FillSolidRect(rect, cell.back1);
    }
}

void CVQListCtrl::Painter::DrawCursorBackground(CDC& dc, const CRect& rect) const
{
    const TextColors& colors = m_state.active ? m_colors.cursor : m_colors.idleCursor;
    switch (m_set.cursorBack) {
    case ListCursorBack::Gradient: CVQDraw::draw_GradientFillNS(dc, rect, colors.back1, colors.back2); break;
    case ListCursorBack::Raised: FillRaised(dc, rect, colors.back1, colors.back2); break;
    case ListCursorBack::Underline: dc.FillSolidRect(CRect(rect).CutBottom(2), colors.back1); break;
    case ListCursorBack::Framed:
        dc.FillSolidRect(rect, colors.back1);
        dc.FrameRect(rect, colors.back2);
        break;
    default: dc.FillSolidRect(rect, colors.back1);
    }
}

// The rectangle is a copy that shrinks as decorations are cut from it, so the order of these steps
// sets their places from left to right: fold mark, check box, icon. The text gets what is left.
void CVQListCtrl::Painter::DrawContent(CDC& dc, CRect rect, const ListCell& cell) const
{
    if (cell.level >= 0) {
        // The indent grows by 12 a level, with the fold mark at its right end: at level 2 there
        // are 24 empty pixels before it. The room is taken even when there is no mark to draw,
        // which keeps siblings aligned.
        const CRect mark = rect.CutLeft(TreeIndent(cell.level)).CutRight(kGlyphWidth);
        if (cell.collapsed)
            DrawFoldMark(dc, mark, *cell.collapsed, cell.textColor);
    }
    if (cell.check)
        DrawCheckBox(dc, rect.CutLeft(kGlyphWidth), *cell.check);
    if (cell.icon) {
        const CPoint middle = rect.CutLeft(kIconWidth).CenterPoint();
        dc.DrawBitmap(middle - CPoint{cell.icon->Size().cx / 2, cell.icon->Size().cy / 2}, *cell.icon);
    }
    if (cell.bar && *cell.bar > 0) {
        // The value is a percentage, capped at 100: in a cell 100 wide the bar has 96 pixels, and
        // 25 fills 24 of them. The frame is drawn first because CutLeft() shortens bar. The cell's
        // own rectangle is not reduced, so the text lies over the bar.
        CRect bar = rect.Deflated(2, 2);
        dc.FrameRect(bar, kBarColor);
        dc.BlendRect(bar.CutLeft(ToPixel(bar.Width() * std::min(*cell.bar, 100.0) / 100)), kBarColor, 128);
    }
    if (cell.mark != ListMark::None) {
        DrawMark(dc, rect.CutRight(kMarkWidth), cell.mark, cell.markColor);
        // Gives back 2 of the 3 margin pixels, so right-aligned text normally ends one pixel
        // before the mark.
        rect.right += kCellMargin - 1;
    }
    if (!cell.text.empty())
        DrawAligned(dc, cell.text, rect, cell.align, cell.textColor);
}

void CVQListCtrl::Painter::DrawRules(CDC& dc, const CRect& rect, const ListCell& cell) const
{
    if (m_set.horizontalLines && !cell.isCursor)
        dc.FillSolidRect(CRect(rect).CutBottom(1), m_colors.horizontalLine);
    // The lock line replaces the ordinary rule on the last held column. With no held columns the
    // comparison is with -1, which matches no cell.
    if (m_set.lockLine && cell.column == m_state.heldColumns - 1)
        dc.FillSolidRect(CRect(rect).CutRight(1), m_colors.lockLine);
    else if (m_set.verticalLines)
        dc.FillSolidRect(CRect(rect).CutRight(1), m_colors.verticalLine);
    if (m_list.m_listLayout.columnCursor && cell.line == m_state.cursorLine && cell.column == m_state.cursorColumn)
        dc.FrameRect(rect, cell.textColor);
}

}  // namespace tt

/*
 * Carries the outward side of a list window: it stores settings, answers questions about geometry
 * and starts the painting. The list keeps counts, a cursor and a scroll position but no cell
 * contents, which it asks for through overridable calls each time it needs them. OnDraw() first
 * has the state object lay the window out and then lets a painter draw from that result, so a
 * setter need only store its value and invalidate. Rectangles and hit tests read the last
 * arrangement, and CalcRect() brings one about without painting.
 */
#include "base/Text.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "platform/controls/list/ListPainter.h"
#include "platform/ui/window/Window.h"

namespace tt {

// The state receives the list itself, because its constructor ties the scroll bars' callbacks to
// this object.
CVQListCtrl::CVQListCtrl() : m_state(std::make_unique<State>(*this)) {}

// Defined here, where State is a complete type, since the unique_ptr that owns it cannot delete an
// incomplete one.
CVQListCtrl::~CVQListCtrl() = default;

void CVQListCtrl::SetListStyle(std::uint32_t style)
{
    if (std::exchange(m_listStyle, style) != style)
        Invalidate();
}

void CVQListCtrl::SetListSet(const VQLISTSET_FONT& fonts, const VQLISTSET_COLOR& colors, const VQLISTSET_SET& set)
{
    m_listFont = fonts;
    m_listColor = colors;
    m_listSet = set;
    InitResoruce();
}

void CVQListCtrl::SetListColor(COLORREF back1, COLORREF back2)
{
    m_listColor.row.back1 = back1;
    m_listColor.row.back2 = back2;
    Invalidate();
}

// The text colour is derived from back1 so that it stays legible. The idle cursor, shown while the
// list is not active, keeps its own colours.
void CVQListCtrl::SetCursorColor(COLORREF back1, COLORREF back2)
{
    m_listColor.cursor = {platform::ReadableOn(back1), back1, back2};
    Invalidate();
}

void CVQListCtrl::SetVQScrollColorSet(const VQFC_VQSCROLLCOLORSET& colors)
{
    // The thickness is taken before and after, because a new colour set can change the room that
    // the bar takes from the lines. Only then does the list need a new layout.
    const int thickness = m_state->verticalBar.GetThickness();
    m_state->verticalBar.SetVQScrollColorSet(colors);
    m_state->horizontalBar.SetVQScrollColorSet(colors);
    if (m_state->verticalBar.GetThickness() != thickness)
        Invalidate();
}

void CVQListCtrl::SetScroll(ScrollMode vertical, ScrollMode horizontal)
{
    if (vertical == m_state->verticalMode && horizontal == m_state->horizontalMode)
        return;
    m_state->verticalMode = vertical;
    m_state->horizontalMode = horizontal;
    Invalidate();
}

void CVQListCtrl::SetLockCols(int count)
{
    if (std::exchange(m_state->lockedColumns, count) != count)
        Invalidate();
}

void CVQListCtrl::SetListTitle(std::string title)
{
    if (std::exchange(m_state->titleText, title) != title)
        Invalidate();
}

const std::string& CVQListCtrl::GetListTitle() const
{
    return m_state->titleText;
}

void CVQListCtrl::SetMinLineHeight(int height)
{
    if (std::exchange(m_state->minLineHeight, height) != height)
        Invalidate();
}

void CVQListCtrl::SetWholeColumns(bool whole)
{
    if (std::exchange(m_state->wholeColumns, whole) != whole)
        Invalidate();
}

void CVQListCtrl::SetListActive(bool active)
{
    if (std::exchange(m_state->active, active) != active)
        Invalidate();
}

// Arranges at once, so that callers who ask for rectangles straight afterwards get current ones. A
// line height of zero means that nothing was arranged yet, and during a layout a second
// arrangement would disturb the first; in both cases the repaint alone is requested.
void CVQListCtrl::InitResoruce()
{
    if (m_state->lineHeight > 0 && !m_state->layingOut)
        m_state->Arrange();
    Invalidate();
}

void CVQListCtrl::SetLineCount(int count)
{
    State& state = *m_state;
    count = std::max(count, 0);
    if (std::exchange(state.lineCount, count) == count)
        return;
    state.cursorLine = std::min(state.cursorLine, count - 1);
    state.firstLine = std::min(state.firstLine, state.LastFirstLine());
    Invalidate();
}

int CVQListCtrl::GetLineCount() const
{
    return m_state->lineCount;
}

// Worked out afresh from the last mouse position, so the answer follows the lines when they scroll
// under a resting pointer.
int CVQListCtrl::GetHoverLine() const
{
    return m_state->mouse ? GetRecordFromPoint(*m_state->mouse) : -1;
}

int CVQListCtrl::GetCursorLine() const
{
    return m_state->cursorLine;
}

// The line is limited to -1 up to the last line. It is revealed even if the cursor does not move,
// which brings it back after the view was scrolled away. The notification comes last, when the
// cursor and the view already have their new values, and is left out when the cursor is removed.
void CVQListCtrl::SetCursorLine(int line, bool notify)
{
    line = std::clamp(line, -1, m_state->lineCount - 1);
    const bool moved = std::exchange(m_state->cursorLine, line) != line;
    if (line >= 0)
        m_state->Reveal(line);
    if (!moved)
        return;
    Invalidate();
    if (notify && line >= 0)
        OnChangedSelectItem(line);
}

int CVQListCtrl::GetFirstLine() const
{
    return m_state->firstLine;
}

void CVQListCtrl::SetFirstLine(int line)
{
    line = std::clamp(line, 0, m_state->LastFirstLine());
    const int before = std::exchange(m_state->firstLine, line);
    if (before == line)
        return;
    Invalidate();
    // The list is told the signed distance actually scrolled, after limiting, not the distance
    // requested.
    OnScrolled(line - before);
}

// The column is stored as given; PlaceColumns() lowers it if it lies beyond the last useful start.
// Arranging right away keeps the placed columns in step with it.
void CVQListCtrl::SetFirstColumn(int column)
{
    if (std::exchange(m_state->firstColumn, column) != column)
        InitResoruce();
}

int CVQListCtrl::GetLinesPerPage() const
{
    return m_state->LinesPerPage();
}

int CVQListCtrl::GetLineHeight() const
{
    return m_state->lineHeight;
}

int CVQListCtrl::GetHeightForLines(int lines, int width) const
{
    return m_state->HeightFor(lines, width);
}

void CVQListCtrl::CalcRect()
{
    CDC nowhere;
    m_state->Layout(nowhere);
}

CRect CVQListCtrl::GetListRect() const
{
    return m_state->lines;
}

CRect CVQListCtrl::GetHeadRect() const
{
    return m_state->head;
}

// A negative line means the head and a negative column the whole width. Lines or columns that are
// not in view give an empty rectangle, and a line partly in view gives its visible part.
CRect CVQListCtrl::GetItemRect(int line, int column) const
{
    const State& state = *m_state;
    CRect rect = state.head;
    int left = state.lines.left;
    if (line >= 0) {
        const int place = line - state.firstLine;
        if (place < 0 || place > state.LinesPerPage() || line >= state.lineCount || state.linesPerBlock == 0)
            return {};
        const int block = state.blocks == 1 ? 0 : place / state.linesPerBlock;
        const int row = place - block * state.linesPerBlock;
        left = state.BlockLeft(block);
        rect = CRect::At({left, state.lines.top + row * state.lineHeight}, {state.blockWidth, state.lineHeight});
        rect = block < state.blocks ? rect.Intersected(state.lines) : CRect{};
    }
    if (column < 0)
        return rect;
    // Slot edges count from the left of a block, so left has to be added to them.
    const auto slot = std::ranges::find(state.placed, column, &State::Slot::column);
    return slot == state.placed.end()
               ? CRect{}
               : rect.Intersected({left + slot->left, rect.top, left + slot->right, rect.bottom});
}

int CVQListCtrl::GetRecordFromPoint(CPoint point) const
{
    const State& state = *m_state;
    if (!state.lines.PtInRect(point))
        return -1;
    // Division can leave spare pixels at the right. A width of 205 in two blocks makes each 102
    // wide, and x = 204 would give block 2; the limit keeps it in block 1.
    const int block = std::min((point.x - state.lines.left) / state.blockWidth, state.blocks - 1);
    const int row = (point.y - state.lines.top) / state.lineHeight;
    const int line = state.firstLine + block * state.linesPerBlock + row;
    // Below the last full row, a single block still shows a partly cut line that can be hit. With
    // several blocks that strip is empty, and its row number would name a line at the top of the
    // next block.
    return line < state.lineCount && (state.blocks == 1 || row < state.linesPerBlock) ? line : -1;
}

int CVQListCtrl::GetColumnFromPoint(CPoint point) const
{
    const State& state = *m_state;
    if (!state.lines.PtInRect(point) && !state.head.PtInRect(point))
        return -1;
    const int x = (point.x - state.lines.left) % state.blockWidth;
    // Slots lie in ascending order without gaps, so the first right edge beyond x identifies the
    // column.
    const auto slot = std::ranges::find_if(state.placed, [x](const State::Slot& at) { return x < at.right; });
    return slot == state.placed.end() ? -1 : slot->column;
}

CVQScrollBar& CVQListCtrl::GetHScrollBar()
{
    return m_state->horizontalBar;
}

void CVQListCtrl::OnDraw(CDC& dc)
{
    CDC surroundings = dc;
    m_state->Layout(surroundings);
    Painter(*this, dc).DrawAll();
    OnUpdateNoListRect(dc);
    // Drawn again with the columns that have grown, once this paint is over.
    if (std::exchange(m_state->grew, false))
        PostToUiThread([list = WndRef<CVQListCtrl>(this)] {
            if (list)
                list->Invalidate();
        });
}

// Without this, a column that once grew for a long text stays that wide for as long as the
// captions remain the same.
void CVQListCtrl::ForgetGrownColumns()
{
    if (!m_state->grownWidths.empty()) {
        m_state->grownWidths.clear();
        Invalidate();
    }
}

void CVQListCtrl::OnSize(CSize)
{
    Invalidate();
}

// Uses the outer rectangle of the last full layout, so there is nothing to do before the first
// one.
void CVQListCtrl::DrawChangedItems()
{
    if (!IsWindowVisible() || m_state->lineHeight == 0)
        return;
    m_state->Arrange();
    // Each changed cell is drawn whole, over nothing of what lay there.
    platform::DrawAsPainting(*this, [&](CDC& dc) { Painter(*this, dc).DrawChanged(); });
    if (std::exchange(m_state->grew, false))
        Invalidate();
}

// A point outside the head, such as {-1, -1}, removes the mark. Only the head is repainted.
int CVQListCtrl::MarkListHeadItem(CPoint point)
{
    const int column = m_state->head.PtInRect(point) ? GetColumnFromPoint(point) : -1;
    if (std::exchange(m_state->markedColumn, column) != column)
        InvalidateRect(m_state->head);
    return column;
}

std::string CVQListCtrl::GetItemText(int line, int column)
{
    ListHead head;
    // The range is tested before the derived list is asked, so it never receives a line or column
    // below zero or a line past the end.
    if (line < 0 || line >= m_state->lineCount || column < 0 || !OnGetListHeadColumeInfo(column, head))
        return {};
    return m_state->Ask(line, column, head.align).text;
}

void CVQListCtrl::CopyDataToClipboard(int firstLine, int lineCount)
{
    m_state->Arrange();
    std::vector<int> columns;
    std::vector<std::string> texts;
    for (int column = 0; column < std::ssize(m_state->heads); ++column) {
        if (m_state->heads[column].width > 0) {
            columns.push_back(column);
            texts.push_back(m_state->heads[column].caption);
        }
    }

    std::string table = Join(texts, "\t") + "\r\n";
    firstLine = std::clamp(firstLine, 0, m_state->lineCount);
    const int rest = m_state->lineCount - firstLine;
    for (int line = firstLine; line < firstLine + (lineCount < 0 ? rest : std::min(lineCount, rest)); ++line) {
        for (std::size_t index = 0; index < columns.size(); ++index)
            texts[index] = Trim(m_state->Ask(line, columns[index], ListAlign::Left).text);
        table += Join(texts, "\t") + "\r\n";
    }
    CopyTextToSysClipboard(table);
}

void CVQListCtrl::KeyInputProc(UINT character)
{
    std::string& input = m_state->input;
    if (character == VK_BACK && !input.empty()) {
        // Removes the last whole character, which may be two bytes long. Cutting one byte would
        // leave half a character behind. Backspace on an empty input falls through to the return,
        // so no change is reported.
        input.resize(input.size() - Characters(input).back().size());
    } else if (character >= VK_SPACE) {
        // A two-byte character arrives in one value, high byte first: 0xB0A1 is appended as 0xB0
        // and then 0xA1.
        if (character > 0xFF)
            input += static_cast<char>(character >> 8);
        input += static_cast<char>(character & 0xFF);
    } else {
        return;
    }
    // The handler gets a copy, so it can call SetInputText() without altering the text it was
    // handed.
    OnChangeInput(std::string(input));
}

const std::string& CVQListCtrl::GetInputText() const
{
    return m_state->input;
}

// Replaces the input silently; OnChangeInput() is not called.
void CVQListCtrl::SetInputText(std::string text)
{
    m_state->input = std::move(text);
}

void CVQListCtrl::OnDrawTitle(CDC& dc, const CRect& rect)
{
    CDC band = dc.Clipped(rect);
    CVQDraw::draw_GradientFillWE(band, rect, m_listColor.title.back1, m_listColor.title.back2);
    band.SelectObject(m_listFont.title.Font());
    band.DrawText(m_state->titleText, rect.Deflated(platform::kCellMargin, 0), DT_CELL_LEFT, m_listColor.title.text);
}

}  // namespace tt

// What keys and the mouse do to a list.

#include "frameworkapi/ui/Desktop.h"
#include "platform/controls/list/ListState.h"

namespace tt {

namespace {

/// The commands that a key gives alone and with each modifier.
struct KeyCommands {
    UINT key;
    UINT plain;
    UINT withShift;
    // Wins over withShift when both modifiers are held.
    UINT withCtrl;
};

// A key without a separate command for a modifier repeats its plain one. Keys that are not listed
// go on to the base window.
constexpr KeyCommands kKeys[] = {
    {VK_UP, ListCommand::LineUp, ListCommand::SelectUp, ListCommand::ScrollUp},
    {VK_DOWN, ListCommand::LineDown, ListCommand::SelectDown, ListCommand::ScrollDown},
    {VK_LEFT, ListCommand::ColumnLeft, ListCommand::ColumnLeft, ListCommand::PageLeft},
    {VK_RIGHT, ListCommand::ColumnRight, ListCommand::ColumnRight, ListCommand::PageRight},
    {VK_PRIOR, ListCommand::PageUp, ListCommand::SelectPageUp, ListCommand::PageUp},
    {VK_NEXT, ListCommand::PageDown, ListCommand::SelectPageDown, ListCommand::PageDown},
    {VK_HOME, ListCommand::Home, ListCommand::SelectHome, ListCommand::Home},
    {VK_END, ListCommand::End, ListCommand::SelectEnd, ListCommand::End},
    {VK_RETURN, ListCommand::Enter, ListCommand::Enter, ListCommand::Enter},
};

constexpr int kLinesPerNotch = 3;
constexpr int kNarrowestColumn = 8;
constexpr int kDragThreshold = 5;

}  // namespace

// Returns true for each command handled here, even if the cursor was already at the end and
// nothing moved. Other commands go to the base class.
bool CVQListCtrl::OnVQProcessor(UINT command, CommandValue argument)
{
    using namespace ListCommand;
    State& state = *m_state;
    const int page = std::max(1, state.LinesPerPage());
    // Held columns do not scroll, and one column is kept as overlap: with 8 placed and 2 held, a
    // page is 5 columns.
    const int columnPage = std::max(1, static_cast<int>(state.placed.size()) - state.heldColumns - 1);
    const auto moveTo = [this](int line) { SetCursorLine(std::max(line, 0)); };
    const auto scrollBy = [&](int lines) {
        SetFirstLine(state.firstLine + lines);
        moveTo(state.cursorLine + lines);
    };
    // In several blocks, one step is a whole block whatever the count, so only its sign matters:
    // with 10 lines to a block, the cursor goes from 13 to 23.
    const auto sideways = [&](int columns) {
        if (state.blocks > 1)
            moveTo(state.cursorLine + (columns < 0 ? -1 : 1) * state.linesPerBlock);
        else
            state.StepColumns(columns);
    };

    switch (command) {
    case LineUp:
    case SelectUp: moveTo(state.cursorLine - 1); break;
    case LineDown:
    case SelectDown: moveTo(state.cursorLine < 0 ? state.firstLine : state.cursorLine + 1); break;
    case ScrollUp: scrollBy(-1); break;
    case ScrollDown: scrollBy(1); break;
    case PageUp:
    case SelectPageUp: scrollBy(-page); break;
    case PageDown:
    case SelectPageDown: scrollBy(page + (state.cursorLine < 0 ? 1 : 0)); break;
    case Home:
    case SelectHome: moveTo(0); break;
    case End:
    case SelectEnd: moveTo(state.lineCount - 1); break;
    case ColumnLeft: sideways(-1); break;
    case ColumnRight: sideways(1); break;
    case PageLeft: sideways(-columnPage); break;
    case PageRight: sideways(columnPage); break;
    case Enter:
        if (state.cursorLine >= 0)
            OnLButtonDblClkOnListRecord(state.cursorLine);
        break;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
    return true;
}

void CVQListCtrl::OnKeyDown(UINT key)
{
    const auto row = std::ranges::find(kKeys, key, &KeyCommands::key);
    if (row == std::end(kKeys))
        CVQWnd::OnKeyDown(key);
    else
        OnVQProcessor(IsCtrlDown() ? row->withCtrl : IsShiftDown() ? row->withShift : row->plain, 0);
}

void CVQListCtrl::OnLButtonDown(UINT, CPoint point)
{
    using Action = State::HeadDrag::Action;
    State& state = *m_state;
    const int column = GetColumnFromPoint(point);
    if (state.outer.PtInRect(point))
        SetFocus();

    // A column's edge lies inside the head, so it is tested before the head itself. Otherwise each
    // press near an edge would count as a click on a caption.
    if (const int line = GetRecordFromPoint(point); line >= 0) {
        // The column is set before the line, so that a handler of the selection change already
        // finds both.
        if (column >= 0 && std::exchange(state.cursorColumn, column) != column)
            Invalidate();
        SetCursorLine(line);
    } else if (const int edge = state.EdgeAt(point); edge >= 0) {
        SetCapture();
        state.headDrag = {Action::Size, edge, point.x, state.heads[edge].width};
    } else if (column >= 0 && state.head.PtInRect(point)) {
        SetCapture();
        // Stays a click, which sorts on release, until the pointer has moved far enough to make it
        // a move.
        state.headDrag = {Action::Click, column, point.x};
    }
}

void CVQListCtrl::OnMouseMove(UINT, CPoint point)
{
    using Action = State::HeadDrag::Action;
    State& state = *m_state;
    state.mouse = point;
    if (!state.headDrag) {
        SetVQCursor(state.EdgeAt(point) >= 0 ? Cursor::SplitColumns : Cursor::Default);
        return;
    }

    State::HeadDrag& drag = *state.headDrag;
    const int distance = point.x - drag.startX;
    if (drag.action == Action::Size) {
        // Reckoned from the width at the press, not from the last move, so the edge stays with the
        // pointer after hitting the limit. A width of 60 dragged by -70 becomes 8. The derived
        // list stores the width and reports it at the next layout.
        OnSetListHeadColumeWidth(drag.column, std::max(kNarrowestColumn, drag.startWidth + distance));
        Invalidate();
    } else if (drag.action == Action::Move || std::abs(distance) > kDragThreshold) {
        // Once a drag is a move it remains one, even if the pointer returns to its start. The
        // height is fixed to the head, so the pointer may stray above or below it and still mark a
        // column.
        drag.action = Action::Move;
        MarkListHeadItem({point.x, state.head.top});
    }
}

void CVQListCtrl::OnLButtonUp(UINT, CPoint)
{
    using Action = State::HeadDrag::Action;
    // Both values are copied first, because losing the capture runs OnCaptureChanged(), which
    // clears them.
    const auto drag = m_state->headDrag;
    const int target = m_state->markedColumn;
    if (!drag)
        return;
    ReleaseCapture();
    Invalidate();
    if (drag->action == Action::Click)
        OnSetListHeadSort(drag->column);
    else if (drag->action == Action::Move && target >= 0 && target != drag->column)
        OnAdjustHeadOrder(drag->column, target);
}

void CVQListCtrl::OnCaptureChanged()
{
    m_state->headDrag.reset();
    MarkListHeadItem({-1, -1});
}

void CVQListCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (const int line = GetRecordFromPoint(point); line >= 0) {
        SetCursorLine(line);
        OnLButtonDblClkOnListRecord(line);
    } else if (const int edge = m_state->EdgeAt(point); edge >= 0) {
        OnSetListHeadColumeWidth(edge, m_state->FittingWidth(edge));
        Invalidate();
    } else if (m_state->head.PtInRect(point)) {
        // The second press of two quick clicks starts a drag like any other, so quick clicks on a
        // caption sort each time.
        CVQListCtrl::OnLButtonDown(flags, point);
    }
}

void CVQListCtrl::OnRButtonDown(UINT, CPoint point)
{
    if (const int line = GetRecordFromPoint(point); line >= 0) {
        SetFocus();
        SetCursorLine(line);
    }
}

bool CVQListCtrl::OnMouseWheel(UINT flags, int delta, CPoint)
{
    // Turning the wheel forward gives a positive delta and scrolls up: 240 makes -2 notches, or
    // six lines back. The cursor stays on its line, even out of view.
    const int notches = -delta / WHEEL_DELTA;
    if (flags & MK_SHIFT)
        m_state->StepColumns(notches);
    else
        SetFirstLine(m_state->firstLine + notches * kLinesPerNotch);
    return true;
}

void CVQListCtrl::OnMouseOut()
{
    m_state->mouse.reset();
    // During a head drag the mark survives the pointer's leaving, as the captured mouse still
    // decides the target.
    if (!m_state->headDrag)
        MarkListHeadItem({-1, -1});
}

}  // namespace tt

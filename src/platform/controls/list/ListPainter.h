#pragma once

#include "platform/controls/drawn/Glyphs.h"
#include "platform/controls/list/ListState.h"

namespace tt {

namespace platform {

/// The space between a cell's edge and its text.
inline constexpr int kCellMargin = 3;
/// The room of a cell's picture.
inline constexpr int kIconWidth = 18;

/// How far a tree row is indented, its fold mark included.
constexpr int TreeIndent(int level)
{
    return level < 0 ? 0 : level * 12 + kGlyphWidth;
}

/// The room that a cell needs beside its text.
int DecorationWidth(const ListCell& cell);

}  // namespace platform

/// Draws a list that has been laid out.
class CVQListCtrl::Painter {
public:
    Painter(CVQListCtrl& list, CDC& dc);

    void DrawAll();
    void DrawChanged();

private:
    void DrawHead();
    void DrawHeadCell(CDC& dc, const CRect& rect, int column);
    void DrawLines(bool changedOnly);
    void DrawLine(CDC& dc, int line, const CRect& rect, bool changedOnly);
    void DrawBackground(CDC& dc, const CRect& rect, const ListCell& cell) const;
    void DrawCursorBackground(CDC& dc, const CRect& rect) const;
    void DrawContent(CDC& dc, CRect rect, const ListCell& cell) const;
    /// Remembers what a growing column needs to show a text whole; a column that needs more is drawn once again.
    void NoteNeededWidth(const CDC& dc, int column, int width, const ListCell& cell);
    void DrawRules(CDC& dc, const CRect& rect, const ListCell& cell) const;

    CVQListCtrl& m_list;
    State& m_state;
    const VQLISTSET_COLOR& m_colors;
    const VQLISTSET_SET& m_set;
    CDC& m_dc;
};

}  // namespace tt

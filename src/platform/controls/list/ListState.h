#pragma once

#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/ui/DC.h"

namespace tt {

/// What a list remembers, and where its last layout put everything.
struct CVQListCtrl::State {
    /// A column on the screen; the edges count from the left of its block.
    struct Slot {
        int column = 0;
        int left = 0;
        int right = 0;
    };

    /// A press on the header that has not been released yet.
    struct HeadDrag {
        enum class Action { Click, Size, Move };
        Action action = Action::Click;
        int column = 0;
        int startX = 0;
        int startWidth = 0;
    };

    explicit State(CVQListCtrl& owner);

    /// Lets the derived list draw its surroundings, then arranges the rest.
    void Layout(CDC& dc);
    /// Arranges title, header, lines and scroll bars inside `outer`.
    void Arrange();
    /// The height of a window of that width that shows so many whole lines.
    int HeightFor(int shownLines, int width);
    /// By the fonts and the spacing.
    int LineHeight() const;
    /// Scrolls just far enough to show a line.
    void Reveal(int line);
    /// Moves the column cursor, or else scrolls sideways, by so many visible columns.
    void StepColumns(int steps);
    /// The visible column whose right edge is at a point of the header, or -1.
    int EdgeAt(CPoint point) const;
    /// The width that shows a column's caption and visible texts whole.
    int FittingWidth(int column);
    /// A cell as the derived list describes it.
    ListCell Ask(int line, int column, ListAlign align, bool changedOnly = false);
    /// The font of a cell's text.
    const CFont& FontFor(std::string_view text) const;

    int LinesPerPage() const { return linesPerBlock * blocks; }
    int LastFirstLine() const { return std::max(0, lineCount - std::max(1, LinesPerPage())); }
    int BlockLeft(int block) const { return lines.left + block * blockWidth; }

    CVQListCtrl& list;
    CVQScrollBar verticalBar{CVQScrollBar::Direction::Vertical};
    CVQScrollBar horizontalBar{CVQScrollBar::Direction::Horizontal};
    ScrollMode verticalMode = ScrollMode::Auto;
    ScrollMode horizontalMode = ScrollMode::Auto;
    std::string titleText;
    std::string input;
    int minLineHeight = 0;
    bool wholeColumns = false;
    int lockedColumns = 0;
    int heldColumns = 0;  // the locked columns that stay at this width; the others scroll
    bool active = true;

    int lineCount = 0;
    int firstLine = 0;
    int firstColumn = 0;  // of those that scroll
    int cursorLine = -1;
    int cursorColumn = 0;
    int markedColumn = -1;
    std::optional<CPoint> mouse;  // while the mouse is over the list
    bool revealCursor = false;    // the cursor was set before the list had a size
    bool layingOut = false;
    std::optional<HeadDrag> headDrag;

    CFont textFont;
    CFont digitFont;
    CRect outer;
    CRect title;
    CRect head;
    CRect lines;
    std::vector<ListHead> heads;
    std::vector<int> grownWidths;       // by column: what the longest text drawn in a growing column needs
    std::vector<std::string> grownFor;  // the captions of the columns at the last layout
    bool grew = false;                  // a growing column needs more than it had at the last layout
    std::vector<int> scrolling;         // the columns that are neither locked nor hidden
    std::vector<Slot> placed;
    int lineHeight = 0;
    int linesPerBlock = 0;
    int blocks = 1;
    int blockWidth = 0;

private:
    void AskHeads();
    void HoldLockedColumns();
    void ArrangeLines(CRect area, int columnsWidth);
    int PlaceColumns(int columnsWidth);
    void PlaceBar(CVQScrollBar& bar, const CRect& rect);
};

}  // namespace tt

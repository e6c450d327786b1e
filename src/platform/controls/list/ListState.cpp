/*
 * Works out where everything in the list goes and fetches heads and cells from the derived list.
 * Layout() finds the outer rectangle and Arrange() divides it: title, head, line blocks, held
 * columns, placed columns and scroll bars, each step resting on the one before. The results are
 * shared with the painter and the hit tests, which only read the geometry. Scroll bars, keys and
 * the wheel feed back through the list's setters, so they also repaint it.
 */
#include "platform/controls/list/ListState.h"

#include "base/Text.h"
#include "platform/controls/list/ListPainter.h"

#include <climits>

namespace tt {

namespace {

// Bounds the questions in AskHeads() for a derived list that never says its columns have ended.
constexpr int kMostColumns = 1024;
constexpr int kWidestColumn = 4000;
constexpr int kBandPadding = 7;
constexpr int kEdgeReach = 3;

bool Shown(ScrollMode mode, bool needed)
{
    return mode == ScrollMode::Always || (mode == ScrollMode::Auto && needed);
}

}  // namespace

// The callbacks keep a pointer to this object, so it must stay at one address for as long as the
// bars live.
CVQListCtrl::State::State(CVQListCtrl& owner) : list(owner)
{
    verticalBar.onScroll = [this](ScrollCode, int position) { list.SetFirstLine(position); };
    horizontalBar.onScroll = [this](ScrollCode, int position) {
        if (list.m_listStyle & ListStyle::MultiColumn)
            list.SetFirstLine(position * linesPerBlock);
        else if (position < std::ssize(scrolling))
            list.SetFirstColumn(scrolling[position]);
    };
}

void CVQListCtrl::State::Layout(CDC& dc)
{
    // The calls to the derived list below can lead back here, for instance through CalcRect(). A
    // nested call returns at once and leaves the running layout to finish.
    if (std::exchange(layingOut, true))
        return;
    const int border = list.GetStyle() & WS_BORDER ? 1 : 0;
    CRect rect = list.GetClientRect().Deflated(border, border);
    // The derived list may change the rectangle here. Arrange() does not ask again and works from
    // the outer value kept below.
    list.OnGetListRectPos(dc, rect);
    outer = rect;
    Arrange();
    layingOut = false;
}

void CVQListCtrl::State::AskHeads()
{
    // Columns are numbered in the order of asking, and the first refusal ends them.
    heads.clear();
    std::vector<std::string> captions;
    for (int column = 0; column < kMostColumns; ++column) {
        ListHead described;
        if (!list.OnGetListHeadColumeInfo(column, described))
            break;
        captions.push_back(described.caption);
        // What a column needed stays with it while the columns stay as they were.
        if (column >= std::ssize(grownFor) || grownFor[column] != described.caption)
            grownWidths.resize(std::min<std::size_t>(grownWidths.size(), column));
        // A width of zero hides a column, and a remembered width must not bring it back.
        if (described.growsToText && described.width > 0 && column < std::ssize(grownWidths))
            described.width = std::max(described.width, grownWidths[column]);
        described.width = std::clamp(described.width, 0, kWidestColumn);
        heads.push_back(std::move(described));
    }
    // Stored after the loop, which compares against the previous captions. If the second of three
    // captions changes, the grown widths from that column onwards are forgotten and the first is
    // kept.
    grownFor = std::move(captions);
}

// Needs the current blockWidth, so it runs after ArrangeLines(). Take a block of 200, locked
// widths of 80, 70 and 60, and a further column of 90. The locked ones need 210, so the first
// stays, as 80 + 90 fits; the second does not, as 150 + 90 is too much. When all locked columns
// fit, widestFrom stays zero and all are held.
void CVQListCtrl::State::HoldLockedColumns()
{
    // Locked columns that fit stay. Where they do not, those that stay leave room for the widest of the others, and
    // the rest scroll with them, so that each column can be brought into view whole.
    const int locked = std::min<int>(lockedColumns, std::ssize(heads));
    int lockedWidth = 0;
    for (int column = 0; column < locked; ++column)
        lockedWidth += heads[column].width;
    std::vector<int> widestFrom(heads.size() + 1);
    for (auto column = std::ssize(heads) - 1; column >= 0 && lockedWidth > blockWidth; --column)
        widestFrom[column] = std::max(widestFrom[column + 1], heads[column].width);
    heldColumns = 0;
    for (int x = 0; heldColumns < locked; ++heldColumns) {
        x += heads[heldColumns].width;
        if (x + widestFrom[heldColumns + 1] > blockWidth)
            break;
    }
    // Filled in ascending order, which the binary searches for firstColumn depend on.
    scrolling.clear();
    for (int column = heldColumns; column < std::ssize(heads); ++column)
        if (heads[column].width > 0)
            scrolling.push_back(column);
}

// The higher of the two fonts counts, so all lines have the same height whichever font a cell's
// text gets.
int CVQListCtrl::State::LineHeight() const
{
    const int spacing = std::clamp(list.m_listSet.rowSpacing, 0, 240);
    return std::max(minLineHeight, std::max(textFont.Height(), digitFont.Height()) + spacing);
}

// Divides the window as Layout() and Arrange() do.
int CVQListCtrl::State::HeightFor(int shownLines, int width)
{
    textFont = list.m_listFont.text.Font();
    digitFont = list.m_listFont.digits.Font();
    AskHeads();
    const int border = list.GetStyle() & WS_BORDER ? 1 : 0;
    const bool titled = (list.m_listStyle & ListStyle::Title) && !titleText.empty();
    const bool headed = list.m_listStyle & ListStyle::Head;
    int columnsWidth = 0;
    for (const ListHead& column : heads)
        columnsWidth += column.width;
    const bool vertical = Shown(verticalMode, lineCount > shownLines);
    const int linesWidth = width - 2 * border - (vertical ? verticalBar.GetThickness() : 0);
    // A bar that is given its own place elsewhere takes no height here, and flowing lines do not
    // count one at all.
    const bool underLines = !(list.m_listStyle & ListStyle::MultiColumn) && !list.OnPlaceHScrollBar();
    const bool horizontal = underLines && Shown(horizontalMode, columnsWidth > linesWidth);
    return 2 * border + (titled ? list.m_listFont.title.Font().Height() + kBandPadding : 0) +
           (headed ? list.m_listFont.head.Font().Height() + kBandPadding : 0) + shownLines * LineHeight() +
           (horizontal ? horizontalBar.GetThickness() : 0);
}

void CVQListCtrl::State::Arrange()
{
    textFont = list.m_listFont.text.Font();
    digitFont = list.m_listFont.digits.Font();
    lineHeight = LineHeight();
    AskHeads();
    int columnsWidth = 0;
    for (const ListHead& column : heads)
        columnsWidth += column.width;

    CRect area = outer;
    const bool titled = (list.m_listStyle & ListStyle::Title) && !titleText.empty();
    title = titled ? area.CutTop(list.m_listFont.title.Font().Height() + kBandPadding) : CRect{};

    // One bar can make the other necessary, so the need is weighed twice.
    const bool flows = list.m_listStyle & ListStyle::MultiColumn;
    // Without a vertical bar, flowing lines are scrolled by the horizontal one, which then depends
    // on the number of lines and not on the width.
    const bool flowsSideways = flows && verticalMode == ScrollMode::Never;
    const std::optional<CRect> ownPlace = list.OnPlaceHScrollBar();
    bool vertical = false;
    bool horizontal = false;
    const auto arrangeInsideBars = [&] {
        ArrangeLines(area.Deflated(0, 0, vertical ? verticalBar.GetThickness() : 0,
                                   horizontal && !ownPlace ? horizontalBar.GetThickness() : 0),
                     columnsWidth);
        HoldLockedColumns();
    };
    // Say 5 lines of 20 just fill a height of 100, and the columns are too wide. The first round
    // asks for the horizontal bar; the second finds only 4 lines fitting above it and asks for the
    // vertical one. The call after the loop arranges with both.
    for (int round = 0; round < 2; ++round) {
        arrangeInsideBars();
        const bool tooLong = lineCount > LinesPerPage();
        // With a single scrolling column there is nowhere to scroll to, so it calls for no bar
        // however wide it is.
        const bool tooWide = !flows && columnsWidth > lines.Width() && scrolling.size() > 1;
        vertical = Shown(verticalMode, tooLong);
        horizontal = Shown(horizontalMode, flowsSideways ? tooLong : tooWide || ownPlace);
    }
    arrangeInsideBars();

    // Makes up for a Reveal() that came before there was any room. Cursor 30 with 10 lines a page
    // moves the first line from 0 to 21.
    if (revealCursor && LinesPerPage() > 0) {
        firstLine = std::clamp(firstLine, cursorLine - LinesPerPage() + 1, std::max(cursorLine, 0));
        revealCursor = false;
    }
    firstLine = std::clamp(firstLine, 0, LastFirstLine());
    const int lastStart = PlaceColumns(columnsWidth);

    verticalBar.SetScrollInfo(lineCount, LinesPerPage(), firstLine);
    if (flows) {
        // Rounds up, so a partly filled block counts: 45 lines in blocks of 20 make 3. The divisor
        // is at least 1 because linesPerBlock is 0 when there is no room.
        const auto inBlocks = [this](int count) { return (count + linesPerBlock - 1) / std::max(linesPerBlock, 1); };
        horizontalBar.SetScrollInfo(inBlocks(lineCount), blocks, inBlocks(firstLine));
    } else {
        const int count = static_cast<int>(scrolling.size());
        // firstColumn is a column number and may name a held or hidden column. The bar needs its
        // index among the scrolling ones, or that of the next one.
        const auto start = std::ranges::lower_bound(scrolling, firstColumn) - scrolling.begin();
        horizontalBar.SetScrollInfo(count, count - lastStart, static_cast<int>(start));
    }
    PlaceBar(verticalBar, vertical ? CRect{lines.right, area.top, area.right, lines.bottom} : CRect{});
    PlaceBar(horizontalBar,
             horizontal ? ownPlace.value_or(CRect{area.left, lines.bottom, lines.right, area.bottom}) : CRect{});
}

void CVQListCtrl::State::ArrangeLines(CRect area, int columnsWidth)
{
    const bool headed = list.m_listStyle & ListStyle::Head;
    // A caption may hold several lines; the band is as high as the tallest.
    std::size_t headLines = 1;
    for (const ListHead& column : heads)
        headLines = std::max(headLines, 1 + static_cast<std::size_t>(std::ranges::count(column.caption, '\n')));
    const int headHeight = static_cast<int>(headLines) * list.m_listFont.head.Font().Height() + kBandPadding;
    head = headed ? area.CutTop(headHeight) : CRect{};
    lines = area;
    // Any room at all counts as one line, so a line taller than the window still shows; zero is
    // kept for no room. A height of 95 with lines of 20 makes 4.
    linesPerBlock = lines.IsRectEmpty() ? 0 : std::max(1, lines.Height() / lineHeight);
    const bool flows = (list.m_listStyle & ListStyle::MultiColumn) && columnsWidth > 0;
    // At 500 wide with columns of 150 there are 3 blocks of 166 each.
    blocks = flows ? std::max(1, lines.Width() / columnsWidth) : 1;
    blockWidth = std::max(0, lines.Width()) / blocks;
}

// Returns how far the columns can be scrolled before the last one shows whole.
int CVQListCtrl::State::PlaceColumns(int columnsWidth)
{
    int lastStart = 0;
    // Three scrolling columns of 100 in a block of 250: hiding one leaves 200, which fits, so the
    // result is 1. The last column is never hidden.
    for (int hidden = 0; lastStart + 1 < std::ssize(scrolling) && columnsWidth - hidden > blockWidth; ++lastStart)
        hidden += heads[scrolling[lastStart]].width;
    firstColumn = lastStart == 0 ? 0 : std::min(firstColumn, scrolling[lastStart]);

    std::vector<std::pair<int, int>> shown;  // column, width
    int shownWidth = 0;
    for (int column = 0; column < std::ssize(heads) && shownWidth < blockWidth; ++column) {
        const int width = heads[column].width;
        if (width == 0 || (column >= heldColumns && column < firstColumn))
            continue;
        // The first column is accepted even if it is too wide, so the list does not end up blank.
        if (wholeColumns && !shown.empty() && shownWidth + width > blockWidth)
            break;
        shown.emplace_back(column, width);
        shownWidth += width;
    }
    const bool fillsAll = (list.m_listStyle & ListStyle::FillWidth) && columnsWidth > 0 && columnsWidth < blockWidth;
    const bool fillsWhole = wholeColumns && shownWidth > 0 && shownWidth < blockWidth;
    const int filled = fillsAll ? columnsWidth : shownWidth;
    // Scales edges rather than widths, so rounding leaves no gaps: for three columns of 50 in a
    // block of 200 the edges are 66, 133 and 200.
    const auto edge = [&](int x) { return fillsAll || fillsWhole ? x * blockWidth / filled : x; };
    placed.clear();
    for (int x = 0; const auto& [column, width] : shown) {
        // Only the first slot is cut to the block. Later ones may reach past it, which is how
        // StepColumns() recognises a column that is not fully in view.
        placed.push_back({column, edge(x), std::min(edge(x + width), placed.empty() ? blockWidth : INT_MAX)});
        x += width;
    }
    return lastStart;
}

void CVQListCtrl::State::PlaceBar(CVQScrollBar& bar, const CRect& rect)
{
    // An empty rectangle hides the bar. Its window is created when it is first shown, so a list
    // that needs no bar has none.
    const bool shown = !rect.IsRectEmpty();
    if (shown && !bar.GetSafeHwnd())
        bar.Create(&list);
    if (shown && bar.GetRectInParent() != rect)
        bar.MoveWindow(rect);
    bar.SetBackdrop(list.m_listColor.row.back1);
    bar.ShowWindow(shown);
}

void CVQListCtrl::State::Reveal(int line)
{
    if (LinesPerPage() == 0 || outer.IsRectEmpty())
        revealCursor = true;
    else
        list.SetFirstLine(std::clamp(firstLine, line - LinesPerPage() + 1, line));
}

// Without a column cursor the steps scroll the view; with one they move that cursor, and the view
// follows only if the column is missing or cut.
void CVQListCtrl::State::StepColumns(int steps)
{
    if (!list.m_listLayout.columnCursor) {
        const int start = static_cast<int>(std::ranges::lower_bound(scrolling, firstColumn) - scrolling.begin());
        if (!scrolling.empty())
            list.SetFirstColumn(scrolling[std::clamp(start + steps, 0, static_cast<int>(scrolling.size()) - 1)]);
        return;
    }
    const int step = steps < 0 ? -1 : 1;
    // Hidden columns are passed without using up a step. At either end the cursor stays on the
    // last visible column reached.
    for (int column = cursorColumn + step; steps != 0 && column >= 0 && column < std::ssize(heads); column += step) {
        if (heads[column].width > 0) {
            cursorColumn = column;
            steps -= step;
        }
    }
    const auto slot = std::ranges::find(placed, cursorColumn, &Slot::column);
    if (slot == placed.end() || slot->right > blockWidth)
        list.SetFirstColumn(cursorColumn);
    list.Invalidate();
}

// Finds the column whose right edge is within 3 pixels on either side: an edge at 100 answers from
// 97 to 103, although the upper part already belongs to the next column. The remainder makes this
// work above each block.
int CVQListCtrl::State::EdgeAt(CPoint point) const
{
    if (!head.PtInRect(point) || blockWidth == 0)
        return -1;
    const int x = (point.x - lines.left) % blockWidth;
    const auto slot =
        std::ranges::find_if(placed, [x](const Slot& at) { return std::abs(at.right - x) <= kEdgeReach; });
    return slot == placed.end() ? -1 : slot->column;
}

// Measures the caption and the lines now in view, not the whole list. A caption of 40 and a text
// of 55 with an icon give 73 + 6 + 2 = 81.
int CVQListCtrl::State::FittingWidth(int column)
{
    int width = list.m_listFont.head.Font().TextWidth(heads[column].caption);
    for (int line = firstLine; line < std::min(lineCount, firstLine + LinesPerPage()); ++line) {
        const ListCell cell = Ask(line, column, heads[column].align);
        width = std::max(width, FontFor(cell.text).TextWidth(cell.text) + platform::DecorationWidth(cell));
    }
    return width + 2 * platform::kCellMargin + 2;
}

// The cell is filled with the list's usual colours before the derived list sees it, so that list
// need only set what differs.
ListCell CVQListCtrl::State::Ask(int line, int column, ListAlign align, bool changedOnly)
{
    const VQLISTSET_COLOR& colors = list.m_listColor;
    ListCell cell{.column = column, .line = line, .changedOnly = changedOnly, .align = align};
    cell.isCursor = line == cursorLine && list.m_listLayout.rowCursor;
    // An underlined cursor leaves the row's background visible, so the text keeps the row's colour
    // there.
    const bool covered = cell.isCursor && list.m_listSet.cursorBack != ListCursorBack::Underline;
    cell.textColor = cell.markColor = !covered ? colors.row.text : active ? colors.cursor.text : colors.idleCursor.text;
    cell.back1 = colors.row.back1;
    cell.back2 = colors.row.back2;
    // Goes by line number and not by place on the screen, so the stripes travel with the lines
    // when scrolling.
    if (list.m_listSet.rowBack == ListRowBack::Alternating && line % 2 != 0)
        cell.back1 = cell.back2;
    list.OnGetListItemInfo(cell);
    return cell;
}

const CFont& CVQListCtrl::State::FontFor(std::string_view text) const
{
    // A single lead byte is enough to give the whole text the text font; empty text gets the digit
    // font.
    return std::ranges::any_of(text, IsLeadByte) ? textFont : digitFont;
}

}  // namespace tt

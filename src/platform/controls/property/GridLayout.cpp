/*
 * Lays the current page of a property grid out as a flat list of lines, and paints and hit-tests
 * from that list. Arrange rebuilds it: AddLine stacks titles and rows by height, and AddRows
 * descends into the sublists that IsFolded reports open. Each line carries a path of page, group
 * and row indices, which is what `toggled` stores, so fold states survive a rebuild. Lines also
 * hold plain pointers into the pages, so Arrange must run after the pages are replaced and before
 * lines are used again. LineRect and CellRect subtract the scroll position, giving drawing, clicks
 * and editors the same geometry.
 */
#include "frameworkapi/framework/Language.h"
#include "platform/controls/drawn/Glyphs.h"
#include "platform/controls/property/CellPainter.h"
#include "platform/controls/property/GridState.h"

namespace tt {

using namespace platform;

namespace {

constexpr int kRowHeight = 22;
constexpr int kTitleHeight = 24;
constexpr int kSeparatorHeight = 5;
constexpr int kIndent = 12;
constexpr std::size_t kTopRowDepth = 3;
constexpr COLORREF kRuleColor = RGB(222, 222, 222);
constexpr COLORREF kTitleBack = RGB(214, 226, 242);
constexpr VQTABLELABEL_COLOR kTabColors{.tab = {COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_BTNFACE},
                                        .current = {COLOR_BTNTEXT, COLOR_WINDOW, COLOR_WINDOW},
                                        .currentBorder = COLOR_HIGHLIGHT,
                                        .tabBorder = kRuleColor,
                                        .frame = COLOR_BTNSHADOW,
                                        .hot1 = COLOR_HIGHLIGHT,
                                        .hot2 = COLOR_HIGHLIGHT};

// For rows only, whose paths have at least three entries: page, group and row. Each sublist adds
// one entry, so a path of four is indented by 12.
int IndentOf(const std::vector<int>& path)
{
    return static_cast<int>(path.size() - kTopRowDepth) * kIndent;
}

}  // namespace

PropertyGrid::Impl::Impl(PropertyGrid& owner) : grid(owner), tabs(&owner)
{
    tabs.SetTabColor(kTabColors);
    tabs.SetTabItemHeight(10);
    tabs.onSelect = [this](int index) { grid.ShowPage(index); };
    scrollBar.SetBackdrop(COLOR_3DLIGHT);
    scrollBar.onScroll = [this](ScrollCode, int row) { ScrollTo(row * kRowHeight); };
}

std::string PropertyGrid::Impl::Translated(std::string_view text) const
{
    return GetVFCLanguageString(pages->languageGroup, text);
}

void PropertyGrid::Impl::Arrange()
{
    // With no pages the inner minimum is -1 and the result 0, so each later use of `page` as an
    // index first checks that there are pages.
    page = std::max(0, std::min(page, static_cast<int>(pages->pages.size()) - 1));
    body = grid.GetClientRect();
    tabs.DelAllItem();
    for (const PropertyPage& each : pages->pages)
        tabs.AddTabItem({.text = Translated(each.caption),
                         .tip = each.description.empty() ? std::string() : Translated(each.description)});
    tabs.SetCurSel(page);
    // A single page needs no tabs and leaves them an empty rectangle. CutTop takes the strip off
    // `body`, so this has to precede everything that measures the body.
    tabs.SetTabPos(tabs.GetItemCount() > 1 ? body.CutTop(tabs.GetTabHeight()) : CRect{});

    lines.clear();
    for (int index = 0; !pages->pages.empty() && index < std::ssize(pages->pages[page].groups); ++index) {
        const PropertyGroup& group = pages->pages[page].groups[index];
        if (!group.caption.empty())
            AddLine({.title = &group, .path = {page, index}}, kTitleHeight);
        // A group without caption adds no title line and cannot be folded. It is tested first
        // because lines.back() would then be another group's line, or none at all.
        if (group.caption.empty() || !IsFolded(lines.back()))
            AddRows(group, {page, index});
    }

    const bool scrolls = ContentHeight() > body.Height() && !body.IsRectEmpty();
    if (scrolls && !scrollBar.GetSafeHwnd())
        scrollBar.Create(&grid);
    // The bar takes its strip from the body only after the lines are stacked; that is sound
    // because line heights do not depend on the width.
    if (scrolls)
        scrollBar.MoveWindow(body.CutRight(scrollBar.GetThickness()));
    scrollBar.ShowWindow(scrolls);
    ScrollTo(scroll);
    grid.Invalidate();
}

// The path is taken by value, so a sublist extends its own copy while this level goes on counting.
// Separators are counted too, which keeps the last entry equal to the row's index in its group.
void PropertyGrid::Impl::AddRows(const PropertyGroup& group, std::vector<int> path)
{
    path.push_back(0);
    for (const PropertyRow& row : group.rows) {
        AddLine({.row = &row, .path = path}, row.cells.empty() ? kSeparatorHeight : kRowHeight);
        if (row.subList && !IsFolded(lines.back()))
            AddRows(*row.subList, path);
        ++path.back();
    }
}

void PropertyGrid::Impl::AddLine(Line line, int height)
{
    line.top = ContentHeight();
    line.height = height;
    lines.push_back(std::move(line));
}

int PropertyGrid::Impl::ContentHeight() const
{
    return lines.empty() ? 0 : lines.back().top + lines.back().height;
}

bool PropertyGrid::Impl::IsFolded(const Line& line) const
{
    // Titled groups start open and sublists start folded; a path in `toggled` reverses that. A
    // title is therefore folded when its path is present, a row when it is absent.
    return toggled.contains(line.path) == (line.title != nullptr);
}

void PropertyGrid::Impl::ScrollTo(int top)
{
    const int most = std::max(0, ContentHeight() - body.Height());
    // The bar counts in rows, rounded up so that the end can be reached. With 300 pixels of
    // content in a body of 220, the rest of 80 makes 4 steps; the last asks for 88 and is clamped
    // to 80.
    const auto inRows = [](int pixels) { return (pixels + kRowHeight - 1) / kRowHeight; };
    const int before = std::exchange(scroll, std::clamp(top, 0, most));
    scrollBar.SetScrollInfo(inRows(most) + body.Height() / kRowHeight, body.Height() / kRowHeight, inRows(scroll));
    if (scroll != before) {
        grid.Invalidate();
        // An editor is placed once, when it opens, and does not move with the lines, so a real
        // change of position ends it.
        CommitEditor();
    }
}

// Scrolls no further than needed. In a body of 100, a line at 110 with height 22 moves the scroll
// from 0 to 32, while a line above the view is brought to its top edge. The outer minimum lets the
// top win when a line is taller than the body.
void PropertyGrid::Impl::Reveal(int line)
{
    ScrollTo(std::min(std::max(scroll, lines[line].top + lines[line].height - body.Height()), lines[line].top));
}

CRect PropertyGrid::Impl::LineRect(int line) const
{
    return CRect::At({body.left, body.top + lines[line].top - scroll}, {body.Width(), lines[line].height});
}

const PropertyCell* PropertyGrid::Impl::CellAt(Place place) const
{
    const PropertyRow* row = place.line >= 0 && place.line < std::ssize(lines) ? lines[place.line].row : nullptr;
    return row && place.column >= 0 && place.column < std::ssize(row->cells) ? &row->cells[place.column] : nullptr;
}

CRect PropertyGrid::Impl::CellRect(Place place) const
{
    if (!CellAt(place))
        return {};
    const Line& line = lines[place.line];
    // The edge of a column is the sum of the shares before it: with a width of 300 and shares of
    // 0.25 and 0.75, column 1 starts 75 pixels in. The row needs a share for each cell it has.
    const auto edge = [&](int column) {
        return body.left + ToPixel(std::round(body.Width() * std::reduce(line.row->shares.begin(),
                                                                         line.row->shares.begin() + column)));
    };
    CRect rect = LineRect(place.line);
    rect.left =
        place.column > 0 ? edge(place.column) : rect.left + IndentOf(line.path) + (line.row->subList ? kGlyphWidth : 0);
    rect.right = edge(place.column + 1);
    // The last pixel at the right and bottom is left to the rules that DrawRow paints.
    return rect.Deflated(0, 0, 1, 1);
}

PropertyGrid::Impl::Place PropertyGrid::Impl::HitTest(CPoint point) const
{
    for (int line = 0; line < std::ssize(lines) && body.PtInRect(point); ++line) {
        if (!LineRect(line).PtInRect(point))
            continue;
        for (Place place{line, 0}; CellAt(place); ++place.column) {
            // Widening by one pixel gives the rule back to the cell on its left, so a click on it
            // is not lost.
            if (CellRect(place).Deflated(0, 0, -1, -1).PtInRect(point))
                return place;
        }
        // Column -1 stands for a title, the indent or the fold mark; Activate folds or unfolds the
        // line for it.
        return {line, -1};
    }
    return {};
}

// Returns the path of the cell's row followed by its column; empty when the group has no such cell.
std::vector<int> PropertyGrid::Impl::Unfold(const PropertyGroup& group, std::vector<int> path, std::string_view label,
                                            int& nth)
{
    path.push_back(0);
    for (const PropertyRow& row : group.rows) {
        for (int column = 0; column < std::ssize(row.cells); ++column) {
            // `nth` counts down only on a matching label and is shared by the whole search through
            // the reference: with 1, the first match is passed over and the second returned.
            if (row.cells[column].label == label && nth-- == 0) {
                path.push_back(column);
                return path;
            }
        }
        if (auto found = row.subList ? Unfold(*row.subList, path, label, nth) : std::vector<int>(); !found.empty()) {
            // Runs on the way back from a hit, so exactly the rows above the found cell are
            // opened. Sublists are folded by default, which is why inserting the path opens them.
            toggled.insert(path);
            return found;
        }
        ++path.back();
    }
    return {};
}

PropertyGrid::Impl::Place PropertyGrid::Impl::Find(std::string_view label, int nth)
{
    for (int index = 0; !pages->pages.empty() && index < std::ssize(pages->pages[page].groups); ++index) {
        std::vector<int> path = Unfold(pages->pages[page].groups[index], {page, index}, label, nth);
        if (path.empty())
            continue;
        const int column = path.back();
        path.pop_back();
        // For a titled group the entry means folded, so here opening is an erase. Arrange must
        // follow before the search below, as a row inside a fold had no line until then.
        toggled.erase({page, index});
        Arrange();
        return {static_cast<int>(std::ranges::find(lines, path, &Line::path) - lines.begin()), column};
    }
    return {};
}

void PropertyGrid::Impl::Draw(CDC& dc)
{
    tabs.OnDraw(dc);
    CDC inside = dc.Clipped(body);
    inside.SelectObject(CFont());
    inside.FillSolidRect(body, COLOR_WINDOW);
    for (int line = 0; line < std::ssize(lines); ++line) {
        if (inside.RectVisible(LineRect(line)))
            lines[line].title ? DrawTitle(inside, line) : DrawRow(inside, line);
    }
    // An open editor marks the place itself, so the frame is left out. Where the focus has no
    // cell, as on a title, it surrounds the whole line.
    if (focus.line >= 0 && focus.line < std::ssize(lines) && !editor)
        inside.FrameRect(CellAt(focus) ? CellRect(focus) : LineRect(focus.line), COLOR_HIGHLIGHT);
}

void PropertyGrid::Impl::DrawTitle(CDC& dc, int line) const
{
    const PropertyGroup& group = *lines[line].title;
    CRect rect = LineRect(line).Deflated(0, 0, 0, 1);
    dc.FillSolidRect(rect, kTitleBack);
    DrawFoldMark(dc, rect.CutLeft(kGlyphWidth), IsFolded(lines[line]), COLOR_BTNTEXT);
    if (!group.icon.IsNull())
        dc.DrawBitmap(
            CPoint{rect.CutLeft(group.icon.Size().cx + 3).left, rect.CenterPoint().y - group.icon.Size().cy / 2},
            group.icon);
    // The bold font is selected into a copy, because the lines after this one are drawn with the
    // context passed in.
    CDC bold = dc;
    bold.SelectObject(CFont(12, FontStyle::Bold));
    bold.DrawText(Translated(group.caption), rect, DT_CELL_LEFT | DT_END_ELLIPSIS, COLOR_BTNTEXT);
}

void PropertyGrid::Impl::DrawRow(CDC& dc, int line) const
{
    const PropertyRow& row = *lines[line].row;
    CRect rect = LineRect(line);
    dc.FillSolidRect(rect.CutBottom(1), kRuleColor);
    dc.FillSolidRect(rect.CutLeft(IndentOf(lines[line].path)), prop::kHeadingBack);
    dc.FillSolidRect(rect, row.back);
    if (row.subList)
        DrawFoldMark(dc, rect.CutLeft(kGlyphWidth), IsFolded(lines[line]), COLOR_BTNTEXT);

    for (Place place{line, 0}; const PropertyCell* cell = CellAt(place); ++place.column) {
        const CRect area = CellRect(place);
        // A button is left out because CellPainter uses this colour for the button's face, not for
        // the cell around it.
        if (cell->backColor && cell->kind != PropertyKind::Button)
            dc.FillSolidRect(area, *cell->backColor);
        dc.FillSolidRect({area.right, area.top, area.right + 1, area.bottom}, kRuleColor);
        CDC inside = dc.Clipped(area);
        CellPainter(*cell, area, pages->languageGroup).Draw(inside);
    }
}

}  // namespace tt

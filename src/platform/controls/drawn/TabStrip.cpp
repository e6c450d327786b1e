/*
 * Lays out, draws and operates a row of tabs inside a rectangle of a parent window. Arrange works
 * out a fresh layout from the items, the rectangle and the scroll position, and both drawing and
 * hit testing use it, so they agree. Being const, it only proposes a scroll position, which OnDraw
 * then stores. The setters just store values and leave repainting to the owner, who must also call
 * SetTabPos before the strip can show or be hit.
 */
#include "frameworkapi/controls/TabStrip.h"

#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "frameworkapi/ui/Wnd.h"
#include "platform/controls/drawn/Glyphs.h"

namespace tt {

using platform::DrawArrow;
using platform::Pointing;

namespace {

constexpr int kTextMargin = 7;
constexpr int kIconWidth = 18;
constexpr int kArrowWidth = 12;
constexpr int kButtonWidth = 14;
constexpr int kSpacerWidth = 6;

}  // namespace

// One computed arrangement. Buttons that are not needed keep empty rectangles, so they are neither
// drawn nor hit.
struct CDockViewTabCtrl::Layout {
    CRect area;  // what the buttons leave to the tabs
    CRect back;
    CRect forward;
    CRect list;
    // Index of the leftmost tab shown; it stays zero while all tabs fit.
    int first = 0;
    std::vector<CRect> tabs;  // empty before the first and for those that the area cannot show whole
};

CDockViewTabCtrl::CDockViewTabCtrl(CWnd* parent) : m_parent(parent) {}

void CDockViewTabCtrl::SetParentWnd(CWnd* parent)
{
    m_parent = parent;
}

void CDockViewTabCtrl::SetTabStyle(TabStyle style)
{
    m_style = style;
}

void CDockViewTabCtrl::SetToButtonTab(bool on)
{
    m_buttons = on;
}

void CDockViewTabCtrl::SetRightAligned(bool on)
{
    m_rightAligned = on;
}

void CDockViewTabCtrl::SetTabColor(const VQTABLELABEL_COLOR& colors)
{
    m_colors = colors;
}

void CDockViewTabCtrl::SetTabFont(const FontSetting& font)
{
    m_font = font;
}

void CDockViewTabCtrl::SetTabItemHeight(int padding)
{
    m_padding = padding;
}

int CDockViewTabCtrl::GetTabHeight() const
{
    return m_font.Font().Height() + m_padding + 2;
}

int CDockViewTabCtrl::GetTabsWidth() const
{
    int width = 0;
    for (const TabItem& item : m_items)
        width += WidthOf(item);
    return width;
}

void CDockViewTabCtrl::SetTabPos(const CRect& rect)
{
    m_rect = rect;
}

const CRect& CDockViewTabCtrl::GetTabPos() const
{
    return m_rect;
}

int CDockViewTabCtrl::AddTabItem(TabItem item)
{
    // The first page added becomes the current one; menus, commands and spacers do not. The count
    // is read before the insertion, so it is the new item's index.
    if (m_current < 0 && item.kind == TabKind::Page)
        m_current = GetItemCount();
    m_items.push_back(std::move(item));
    return GetItemCount() - 1;
}

// The scroll position and the highlight stay: many owners refill their strip at every paint.
void CDockViewTabCtrl::DelAllItem()
{
    m_items.clear();
    m_current = -1;
}

int CDockViewTabCtrl::GetItemCount() const
{
    return static_cast<int>(m_items.size());
}

TabItem* CDockViewTabCtrl::GetTabItem(int index)
{
    // The pointer leads into the vector, so it must not be kept across adding, deleting or
    // reordering items.
    return Has(index) ? &m_items[index] : nullptr;
}

int CDockViewTabCtrl::GetTabItemID(int index) const
{
    return Has(index) ? m_items[index].id : -1;
}

std::string CDockViewTabCtrl::GetTabItemText(int index) const
{
    return Has(index) ? m_items[index].text : std::string();
}

int CDockViewTabCtrl::FindTabItem(int id) const
{
    const auto found = std::ranges::find(m_items, id, &TabItem::id);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

int CDockViewTabCtrl::GetCurSel() const
{
    return m_current;
}

void CDockViewTabCtrl::SetCurSel(int index)
{
    // An index out of range clears the selection. Unlike a click, this does not call onSelect.
    m_current = Has(index) ? index : -1;
}

void CDockViewTabCtrl::SetCurSelTo(int id)
{
    SetCurSel(FindTabItem(id));
}

bool CDockViewTabCtrl::Has(int index) const
{
    return index >= 0 && index < GetItemCount();
}

int CDockViewTabCtrl::WidthOf(const TabItem& item) const
{
    if (item.kind == TabKind::Spacer && item.text.empty())
        return kSpacerWidth;
    // A 40-pixel text with an icon and a menu takes 40 + 14 + 18 + 8 = 80. The arrow needs less
    // than its full width because it reaches into the right margin.
    return m_font.Font().TextWidth(item.text) + 2 * kTextMargin + (item.icon.IsNull() ? 0 : kIconWidth) +
           (item.menu ? kArrowWidth - 4 : 0);
}

CDockViewTabCtrl::Layout CDockViewTabCtrl::Arrange() const
{
    // Buttons are cut from the right end one after another, so from left to right they stand as
    // back, forward and list.
    Layout layout{.area = m_rect};
    if (onListButton)
        layout.list = layout.area.CutRight(kButtonWidth);

    const int wanted = GetTabsWidth();
    // Right-aligned tabs start where the last one ends at the area's edge. Scrolling overrides
    // this below, since the tabs are then wider than the area.
    int x = m_rightAligned ? layout.area.right - wanted : layout.area.left;
    const bool scrolls = wanted > layout.area.Width() && !m_items.empty();
    if (scrolls) {
        layout.forward = layout.area.CutRight(kButtonWidth);
        layout.back = layout.area.CutRight(kButtonWidth);
        // Walks back from the given tab while its predecessors still fit, which gives the lowest
        // start that shows it whole. With an area of 100 and widths 40, 30 and 50, the last tab
        // leaves 50, then 20, and the next would overdraw, so the result is 1.
        const auto firstThatShows = [&](int last) {
            int room = layout.area.Width() - WidthOf(m_items[last]);
            while (last > 0 && (room -= WidthOf(m_items[last - 1])) >= 0)
                --last;
            return last;
        };
        // The upper limit stops scrolling once the last tab is in view, so no gap opens behind it.
        layout.first = std::clamp(m_first, 0, firstThatShows(GetItemCount() - 1));
        // A newly selected tab is brought into view once. Afterwards m_revealed matches, and the
        // user can scroll it out of sight again.
        if (m_current >= 0 && m_current != m_revealed)
            layout.first = std::clamp(layout.first, firstThatShows(m_current), m_current);
        x = layout.area.left;
    }

    // One entry for each item, shown or not, so that item indices are valid here too.
    layout.tabs.resize(m_items.size());
    for (int index = layout.first; index < GetItemCount(); ++index) {
        // The first tab shown is placed even if it is wider than the area, so a narrow strip does
        // not go blank.
        const CRect tab{x, m_rect.top, x + WidthOf(m_items[index]), m_rect.bottom};
        // Beside the scroll buttons only whole tabs show: a cut one would read as another name.
        if (scrolls && index > layout.first && tab.right > layout.area.right)
            break;
        layout.tabs[index] = tab;
        x = tab.right;
    }
    return layout;
}

CRect CDockViewTabCtrl::GetItemRect(int index) const
{
    const Layout layout = Arrange();
    return Has(index) ? layout.tabs[index].Intersected(layout.area) : CRect{};
}

int CDockViewTabCtrl::HitTest(CPoint point) const
{
    if (!m_rect.PtInRect(point))
        return -1;
    const Layout layout = Arrange();
    // Testing the area as well keeps a tab that reaches under the buttons from taking their
    // clicks.
    for (int index = 0; index < GetItemCount() && layout.area.PtInRect(point); ++index) {
        if (layout.tabs[index].PtInRect(point))
            return index;
    }
    return -1;
}

void CDockViewTabCtrl::OnDraw(CDC& dc)
{
    const Layout layout = Arrange();
    // Stores the limited scroll position and notes that the current tab has been brought into
    // view.
    m_first = layout.first;
    m_revealed = m_current;

    CDC strip = dc.Clipped(m_rect);
    CVQDraw::draw_GradientFillNS(strip, m_rect, m_colors.tab.back1, m_colors.tab.back2);
    CRect edge = m_rect;
    strip.FillSolidRect(m_style == TabStyle::Top ? edge.CutBottom(1) : edge.CutTop(1), m_colors.frame);

    for (const auto& [rect, pointing] :
         {std::pair{layout.back, Pointing::Left}, {layout.forward, Pointing::Right}, {layout.list, Pointing::Down}}) {
        if (!rect.IsRectEmpty())
            DrawArrow(strip, rect, pointing, m_colors.arrow);
    }

    // Tabs get their own clipping, so an overlong one cannot paint over the buttons.
    CDC tabs = strip.Clipped(layout.area);
    tabs.SelectObject(m_font.Font());
    // Shown tabs form a run without gaps, so the first empty rectangle ends it.
    for (int index = layout.first; index < GetItemCount() && !layout.tabs[index].IsRectEmpty(); ++index)
        DrawTab(tabs, index, layout.tabs[index]);
}

void CDockViewTabCtrl::DrawTab(CDC& dc, int index, const CRect& rect) const
{
    const TabItem& item = m_items[index];
    const bool lit = index == m_current || item.checked;
    const CRect face = m_buttons ? rect.Deflated(1, 1) : rect;
    if (lit) {
        CVQDraw::draw_GradientFillNS(dc, face, m_colors.current.back1, m_colors.current.back2);
        dc.FrameRect(face, m_colors.currentBorder);
    } else if (index == m_hot && item.kind != TabKind::Spacer) {
        CVQDraw::draw_GradientFillNS(dc, face.Deflated(0, 1),
                                     CVQDraw::MixColors(m_colors.tab.back1, m_colors.hot1, 0.3),
                                     CVQDraw::MixColors(m_colors.tab.back2, m_colors.hot2, 0.3));
    }
    // A line at the right edge separates plain tabs; lit ones have a frame instead, and button
    // tabs do without.
    if (!lit && !m_buttons)
        dc.FillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, m_colors.tabBorder);

    const COLORREF color = lit ? m_colors.current.text : m_colors.tab.text;
    CRect content = rect;
    if (item.menu)
        DrawArrow(dc, CRect(rect).CutRight(kArrowWidth + 2), Pointing::Down, color);
    content.CutLeft(kTextMargin);
    if (!item.icon.IsNull())
        dc.DrawBitmap(CPoint{content.CutLeft(kIconWidth).left, rect.CenterPoint().y - item.icon.Size().cy / 2},
                      item.icon);
    dc.DrawText(item.text, content, DT_CELL_LEFT, color);
}

bool CDockViewTabCtrl::OnLButtonDown(CPoint point)
{
    // Cleared before anything else, so a press elsewhere cannot carry on an earlier drag.
    m_pressed = -1;
    if (!m_rect.PtInRect(point) || !m_parent)
        return false;
    const Layout layout = Arrange();
    Repaint();
    if (layout.back.PtInRect(point) || layout.forward.PtInRect(point)) {
        // Steps from the limited position rather than the stored one, which may be out of range;
        // the next Arrange limits the result. Marking the current tab as revealed keeps that call
        // from scrolling straight back to it.
        m_first = layout.first + (layout.back.PtInRect(point) ? -1 : 1);
        m_revealed = m_current;
    } else if (layout.list.PtInRect(point)) {
        // The list rectangle is only filled when onListButton is set, so the call needs no test.
        onListButton(m_parent->ClientToScreen(MenuCorner(layout.list)));
    } else if (const int index = HitTest(point); index >= 0) {
        Press(index, layout.tabs[index], point);
    }
    return true;
}

CPoint CDockViewTabCtrl::MenuCorner(const CRect& rect) const
{
    return m_style == TabStyle::Top ? rect.BottomLeft() : rect.TopLeft();
}

void CDockViewTabCtrl::Press(int index, const CRect& rect, CPoint point)
{
    // Copied first: the handlers may refill or delete the strip.
    const TabItem item = m_items[index];
    // The owner and the corner are also fetched before a handler runs, as no member may be touched
    // after it.
    const WndRef<CWnd> owner = m_parent;
    const CPoint corner = owner->ClientToScreen(MenuCorner(rect));
    const UINT align = m_style == TabStyle::Top ? TPM_LEFTALIGN : TPM_BOTTOMALIGN;
    // A menu tab opens its menu wherever it is clicked, other tabs only on the arrow at their
    // right end.
    const bool dropsMenu = item.menu && (item.kind == TabKind::Menu || point.x >= rect.right - kArrowWidth);

    if (item.kind == TabKind::Page) {
        // Opening a menu must not start a drag, so the tab does not count as pressed then.
        m_pressed = dropsMenu ? -1 : index;
        // The handler runs from a local copy that outlives the strip, and m_current is already
        // changed when it is called. Clicking the current tab again reports nothing.
        if (const auto select = onSelect; std::exchange(m_current, index) != index && select)
            select(index);
    } else if (item.kind == TabKind::Command && !dropsMenu) {
        owner->PostCommand(item.command, item.data);
    }
    // The selection handler may have destroyed the window, so the reference is tested before the
    // menu opens.
    if (dropsMenu && owner.get()) {
        CMenu menu;
        item.menu(menu);
        menu.TrackPopupMenu(corner, *owner.get(), align);
    }
}

void CDockViewTabCtrl::OnMouseMove(UINT flags, CPoint point)
{
    const int index = HitTest(point);
    if (std::exchange(m_hot, index) != index)
        Repaint();
    // The button may have been released outside the strip, so its state is checked at each move.
    if (!(flags & MK_LBUTTON))
        m_pressed = -1;
    if (index < 0)
        return;
    if (Has(m_pressed) && index != m_pressed)
        DragTo(index, point);
    else if (m_parent && !m_items[index].tip.empty())
        m_parent->SetToolTipInfo(GetItemRect(index), m_items[index].tip);
}

void CDockViewTabCtrl::DragTo(int index, CPoint point)
{
    // The pointer must end up on the moved tab, or a narrow tab would swing around a wide one.
    const int from = m_pressed;
    const CRect target = GetItemRect(index);
    // Measures from the pointer to the far edge of the target, where the moved tab will lie.
    // Dragging a 40-pixel tab right over one at 40 to 140 would put it at 100 to 140, so the move
    // waits until x reaches 100.
    const int depth = index > from ? target.right - point.x : point.x - target.left + 1;
    if (!onReorder || m_items[index].kind != TabKind::Page || depth > WidthOf(m_items[from]))
        return;

    // Works on a copy, so the handler still sees the old order and can refuse by returning false.
    // Erasing before inserting makes the index right both ways: moving 0 to 2 turns A B C into B C
    // A.
    auto reordered = m_items;
    reordered.erase(reordered.begin() + from);
    reordered.insert(reordered.begin() + index, m_items[from]);
    if (!onReorder(from, index))
        return;
    m_items = std::move(reordered);
    m_pressed = m_current = index;
    Repaint();
}

void CDockViewTabCtrl::OnMouseOut()
{
    if (std::exchange(m_hot, -1) >= 0)
        Repaint();
}

void CDockViewTabCtrl::Repaint() const
{
    if (m_parent)
        m_parent->InvalidateRect(m_rect);
}

}  // namespace tt

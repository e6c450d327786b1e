/*
 * Turns window messages into calls on the Impl, which holds the pages, their layout and the edit
 * in progress. SetSource and Rebuild run the source's build function and lay out the result, and
 * mouse and key handlers then work on places, a line and a column, in that layout. Since a new
 * layout can renumber the lines, a press, page change or resize first commits the open editor and
 * then looks at places. A rebuild closes the editor without storing what it holds.
 */
#include "platform/controls/property/CellPainter.h"
#include "platform/controls/property/GridState.h"
#include "platform/controls/widgets/Widgets.h"

namespace tt {

namespace {

constexpr int kPixelsPerNotch = 66;

}  // namespace

PropertyGrid::PropertyGrid() : m_impl(std::make_unique<Impl>(*this)) {}

PropertyGrid::~PropertyGrid() = default;

void PropertyGrid::SetSource(PropertySource source)
{
    // A source with the same key keeps its page, scroll position, folds and focus. A new key
    // starts afresh, and must do so before Rebuild lays out the lines.
    if (source.key != m_impl->source.key) {
        m_impl->page = m_impl->scroll = 0;
        m_impl->toggled.clear();
        m_impl->focus = {};
    }
    m_impl->source = std::move(source);
    Rebuild();
}

const PropertySource& PropertyGrid::GetSource() const
{
    return m_impl->source;
}

void PropertyGrid::Rebuild()
{
    m_impl->CloseEditor();
    auto pages = std::make_shared<PropertyPages>();
    // Without a build function the grid is empty. A build that returns false may have added pages
    // already, so they are dropped. The work goes into a new object, so whoever still shares the
    // old pages can go on reading them.
    if (const auto build = m_impl->source.build; build && !build(*pages))
        pages->pages.clear();
    m_impl->pages = std::move(pages);
    m_impl->Arrange();
}

const PropertyPages& PropertyGrid::GetPages() const
{
    return *m_impl->pages;
}

void PropertyGrid::ShowPage(int page, int group)
{
    m_impl->CommitEditor();
    m_impl->page = page;
    m_impl->focus = {};
    // The set holds folded groups by their path, so erasing {page, group} unfolds the group. It
    // has to happen before Arrange, which lays out the lines.
    m_impl->toggled.erase({page, group});
    m_impl->Arrange();
    // The second entry of a line's path is its group, so this finds the group's first line. A
    // group that isn't there scrolls to the top.
    const auto first = std::ranges::find(m_impl->lines, group, [](const Impl::Line& line) { return line.path[1]; });
    m_impl->ScrollTo(first == m_impl->lines.end() ? 0 : first->top);
}

int PropertyGrid::GetPage() const
{
    return m_impl->page;
}

CRect PropertyGrid::RevealCell(std::string_view label, int nth)
{
    m_impl->CommitEditor();
    const Impl::Place place = m_impl->Find(label, nth);
    // The reveal may scroll, so the rectangle is taken after it.
    if (place.line >= 0)
        m_impl->Reveal(place.line);
    return m_impl->CellRect(place);
}

void PropertyGrid::OnDraw(CDC& dc)
{
    m_impl->Draw(dc);
}

void PropertyGrid::OnSize(CSize)
{
    m_impl->CommitEditor();
    m_impl->Arrange();
}

bool PropertyGrid::PreTranslateMessage(MSG& message)
{
    const bool enter = message.IsKeyDown(VK_RETURN) || message.IsKeyDown(VK_TAB);
    // While a popup is open, its keys are left to it. Otherwise Enter and Tab store the edit and
    // Escape drops it, and none of the three goes any further.
    if (!m_impl->editor || QApplication::activePopupWidget() || (!enter && !message.IsKeyDown(VK_ESCAPE)))
        return false;
    enter ? m_impl->CommitEditor() : m_impl->CloseEditor();
    return true;
}

void PropertyGrid::OnKeyDown(UINT key)
{
    switch (key) {
    case VK_UP: m_impl->MoveFocus(-1, 0); break;
    case VK_DOWN: m_impl->MoveFocus(1, 0); break;
    case VK_LEFT: m_impl->MoveFocus(0, -1); break;
    case VK_RIGHT: m_impl->MoveFocus(0, 1); break;
    case VK_PRIOR: m_impl->ScrollTo(m_impl->scroll - m_impl->body.Height()); break;
    case VK_NEXT: m_impl->ScrollTo(m_impl->scroll + m_impl->body.Height()); break;
    case VK_SPACE:
    case VK_RETURN: m_impl->Activate(m_impl->focus); break;
    default:
        if (const PropertyCell* cell = m_impl->CellAt(m_impl->focus); cell && cell->key)
            platform::Notify(cell->key, key);
        else
            CVQWnd::OnKeyDown(key);
    }
}

void PropertyGrid::OnLButtonDown(UINT, CPoint point)
{
    // Storing the edit may run a handler that rebuilds the pages, so the hit test has to come
    // afterwards.
    m_impl->CommitEditor();
    SetFocus();
    m_impl->focus = m_impl->pressed = m_impl->HitTest(point);
    m_impl->tabs.OnLButtonDown(point);
    Invalidate();
}

// Cells act on release, so that a press can still become a drag.
void PropertyGrid::OnLButtonUp(UINT, CPoint point)
{
    // Acts when the release is on the pressed cell. The exchange also forgets the press, and
    // OnDrag resets it to line -1, so that the release after a drag activates no cell.
    if (const Impl::Place place = std::exchange(m_impl->pressed, {}); place == m_impl->HitTest(point))
        m_impl->Activate(place);
}

void PropertyGrid::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The second click of a double click presses no button again.
    const PropertyCell* cell = m_impl->CellAt(m_impl->HitTest(point));
    if (!cell || cell->kind != PropertyKind::Button)
        OnLButtonDown(flags, point);
}

void PropertyGrid::OnRButtonUp(UINT flags, CPoint point)
{
    const Impl::Place place = m_impl->HitTest(point);
    const PropertyCell* cell = m_impl->CellAt(place);
    if (!cell || !cell->menu) {
        CVQWnd::OnRButtonUp(flags, point);
        return;
    }
    m_impl->CommitEditor();
    m_impl->focus = place;
    Invalidate();
    platform::Notify(cell->menu, ClientToScreen(point));
}

void PropertyGrid::OnMouseMove(UINT flags, CPoint point)
{
    m_impl->tabs.OnMouseMove(flags, point);
    const Impl::Place place = m_impl->HitTest(point);
    const PropertyCell* cell = m_impl->CellAt(place);
    if (!cell)
        return;
    const platform::CellPainter painter(*cell, m_impl->CellRect(place), m_impl->pages->languageGroup);
    // A cell's own tip comes first, translated. Without one, the tip shows the label, and then
    // only if the cell is too small for it.
    if (!cell->tip.empty() || painter.IsCut())
        SetToolTipInfo(m_impl->CellRect(place), cell->tip.empty() ? painter.Label() : m_impl->Translated(cell->tip));
}

bool PropertyGrid::OnMouseWheel(UINT, int delta, CPoint)
{
    // Multiplying first keeps small steps: a delta of 40, a third of a notch, scrolls 40 * 66 /
    // 120 = 22 pixels, where dividing first would give 0.
    m_impl->ScrollTo(m_impl->scroll - delta * kPixelsPerNotch / WHEEL_DELTA);
    return true;
}

void PropertyGrid::OnMouseOut()
{
    m_impl->tabs.OnMouseOut();
}

void PropertyGrid::OnDrag(CPoint pressPoint)
{
    if (const PropertyCell* cell = m_impl->CellAt(m_impl->HitTest(pressPoint)); cell && cell->drag) {
        m_impl->pressed = {};
        platform::Notify(cell->drag);
    }
}

}  // namespace tt

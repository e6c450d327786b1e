/*
 * Two views that each host one docked child, a tree in a pane or a property grid, and report
 * failed creation as -1.
 */
#include "frameworkapi/controls/ControlViews.h"

#include "platform/controls/widgets/Widgets.h"

namespace tt {

int CVQTreeView::OnCreate()
{
    if (CVQView::OnCreate() < 0 || !m_pane.CreateDocked({}, *this) || !m_pane.tree.Create(&m_pane))
        return -1;
    // Gives the tree its first size; Pane::OnSize keeps it filling the pane afterwards.
    m_pane.tree.MoveWindow(m_pane.GetClientRect());
    // Focus given to the pane goes on to the tree.
    platform::WidgetOf(&m_pane)->setFocusProxy(platform::WidgetOf(&m_pane.tree));
    return 0;
}

void CVQTreeView::Pane::OnSize(CSize)
{
    tree.MoveWindow(GetClientRect());
}

int CVQPropertyView::OnCreate()
{
    if (CVQView::OnCreate() < 0 || !m_grid.CreateDocked({}, *this))
        return -1;
    m_grid.SetSource({this, [this](PropertyPages& pages) { return OnSetPropertyInfo(pages); },
                      [this](const PropertyChange& change) { OnChangePropertyItemInfo(change); }});
    return 0;
}

}  // namespace tt

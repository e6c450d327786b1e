#pragma once

// Views that are filled by one control. A derived `OnCreate` calls the base's first.

#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/View.h"

namespace tt {

/// A view that is a tree.
class TT_API CVQTreeView : public CVQView {
public:
    /// The tree.
    CTreeCtrl& GetTreeCtrl() { return m_pane.tree; }

protected:
    int OnCreate() override;

private:
    struct TT_API Pane : CVQWnd {
        void OnSize(CSize size) override;

        CTreeCtrl tree;
    };

    Pane m_pane;
};

/// A view that shows its own pages: those of `OnSetPropertyInfo`, with edits reported to `OnChangePropertyItemInfo`.
/// Further windows can be docked beside the grid.
class TT_API CVQPropertyView : public CVQView {
public:
    /// The grid; its `Rebuild` asks for the pages again.
    PropertyGrid& GetPropertyGrid() { return m_grid; }

protected:
    int OnCreate() override;

private:
    PropertyGrid m_grid;
};

}  // namespace tt

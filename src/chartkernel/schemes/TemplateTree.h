#pragma once

#include "chartkernel/schemes/Templates.h"
#include "frameworkapi/controls/ControlViews.h"

namespace tt::chartkernel {

/// The archives page of the templates, by category.
class CVQChartMapModeTree : public CVQTreeView {
public:
    /// Builds the tree anew and selects a template.
    void FillTree(const GUID& selected = {});

protected:
    int OnCreate() override;

private:
    void PopupMenu(HTREEITEM item, CPoint screenPoint);
    void BeginRename(HTREEITEM item);
    void Rename(HTREEITEM item, const std::string& name);
    void DeleteCategory(const VQKCHARTMAP_CLASS& category);
    void SendCategory(const VQKCHARTMAP_CLASS& category);
};

}  // namespace tt::chartkernel

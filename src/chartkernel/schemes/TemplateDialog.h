#pragma once

#include "chartkernel/schemes/Templates.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/TreeCtrl.h"

namespace tt::chartkernel {

/// "保存分析画面模板": asks for a new template's name, category, hot key and locks.
class CDialog_AnalysisMode : public CVQDialog {
public:
    /// On IDOK these are in `mode`, and the categories that were added are in `registry`.
    CDialog_AnalysisMode(CVQDCChartMap& registry, VQKCHARTMAP_MODE& mode);

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    void FillCategories();
    void AddCategory();
    bool IsAddedCategorySelected() const;

    CVQDCChartMap& m_registry;
    VQKCHARTMAP_MODE& m_mode;
    CTreeCtrl m_categories;  // an item that is stored already carries its GUID
    HTREEITEM m_root = 0;
};

}  // namespace tt::chartkernel

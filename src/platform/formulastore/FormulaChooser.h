#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "platform/formulastore/FormulaFolder.h"

namespace tt::platform {

/// The user's formulas by kind and group, and the parameters of the one selected, which the user may change.
class FormulaChooser : public CVQDialog {
public:
    FormulaChooser(std::vector<FormulaFolder::Formula> formulas, const GUID& current);

    /// What the user chose; set once the dialog has ended with "确定".
    const std::optional<formula::store::FormulaChoice>& Choice() const { return m_choice; }

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    bool OnOK() override;

private:
    void FillTree();
    void ShowSelected();
    bool DescribeParameters(PropertyPages& pages);
    const UserFormula* Selected() const;

    std::vector<FormulaFolder::Formula> m_formulas;
    GUID m_current;
    CTreeCtrl m_tree;
    PropertyGrid m_parameters;
    const UserFormula* m_shown = nullptr;
    std::array<double, formula::kMaxParameters> m_values{};
    std::optional<formula::store::FormulaChoice> m_choice;
};

}  // namespace tt::platform

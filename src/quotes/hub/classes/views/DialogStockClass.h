#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The dialog in which the user picks a class, or creates a list to pick.
class CDialog_StockClass : public CVQDialog {
public:
    /// Starts on `current`, else on the A shares. A `mode` other than 0 leaves the combinations out.
    CDialog_StockClass(const ClassType* current, std::string_view title, int mode);

    /// The class, after "确定".
    const ClassType& Chosen() const { return m_type; }

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    bool OnOK() override;

private:
    const ClassType* Selected() const;
    void CreateList(std::int32_t kind);

    CTreeCtrl m_tree;
    ClassType m_type;
    bool m_withCombinations;
};

}  // namespace tt::quotes

#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The dialog that names a new class below another, or changes one: its name, code, menu flag and parameters.
class CDialog_NewSubClass : public CVQDialog {
public:
    /// For a new class below `parent`, or with `modify` for `table` itself.
    CDialog_NewSubClass(const VQINDEX_ClassTable& table, bool modify);

    std::string name;
    std::string code;
    VQINDEX_CalcSet settings;
    int inMenu = 1;

    /// Writes name, code, flag and parameters into a class.
    void ApplyTo(VQINDEX_ClassTable& table) const;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    int m_weight = 0, m_dividends = 0, m_rights = 0;
};

}  // namespace tt::quotes

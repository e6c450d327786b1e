#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// "新建样本股指数", opened to change a document's class: its name, code and index parameters, whether the class
/// menus show the document, and which of its levels the quote lists offer as columns, under which captions.
class CDialog_NewIndex : public CVQDialog {
public:
    CDialog_NewIndex(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table);

    std::string name;
    std::string code;
    VQINDEX_CalcSet settings;
    int inMenu = 1;
    std::array<int, kClassLevels> levelShown{};
    std::array<std::string, kClassLevels> levelCaptions;

    /// Writes the menu flag and the levels into the document.
    void ApplyDisplayTo(VQINDEX_ClassInfo& info) const;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    int m_weight = 0, m_dividends = 0, m_rights = 0;
};

}  // namespace tt::quotes

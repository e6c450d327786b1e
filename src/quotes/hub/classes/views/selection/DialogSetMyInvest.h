#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The dialog in which the user enters or changes a holding of an investment list.
class CDialog_SetMyInvest : public CVQDialog {
public:
    /// Adds a holding.
    CDialog_SetMyInvest();
    /// Changes this one.
    explicit CDialog_SetMyInvest(const VQMYINVEST_SAVE& holding);

    /// The holding, after "确定".
    const VQMYINVEST_SAVE& Holding() const { return m_holding; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    /// Tab on "确定" confirms; Up in the shares goes back to the code, with its start selected.
    bool PreTranslateMessage(MSG& message) override;

private:
    void LookUp(bool takePrice);

    VQMYINVEST_SAVE m_holding;
    std::string m_code;
    std::string m_name;
    std::string m_latest;
    CEdit* m_codeEdit = nullptr;
    CNumberEdit* m_sharesEdit = nullptr;
};

}  // namespace tt::quotes

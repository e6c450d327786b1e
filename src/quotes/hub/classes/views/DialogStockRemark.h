#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The dialog in which the user writes why a security is in a class.
class CDialog_VQIndexStockRemark : public CVQDialog {
public:
    /// Edits `remark`, which cancelling leaves as it was.
    CDialog_VQIndexStockRemark(std::string_view security, std::string& remark)
        : CVQDialog(ClassText("入选品种说明")), m_security(CutText(security, kLongestSecurity)), m_remark(remark)
    {
        RegisterLanguageKeyID(ClassTextGroup::Words);
        SetButtons("(&O)确定", "(&C)取消");
    }

protected:
    void OnInitDialog(Form& form) override
    {
        form.Row("品种:").Edit(&m_security).ReadOnly();
        form.Row("入选说明:").TextBox(&m_remark, {320, 140}).Focus();
    }

private:
    static constexpr std::size_t kLongestSecurity = 31;

    std::string m_security;
    std::string& m_remark;
};

}  // namespace tt::quotes

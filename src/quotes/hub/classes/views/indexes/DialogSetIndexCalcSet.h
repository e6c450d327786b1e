#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The dialog "设置计算参数": an index's name, code and calculation parameters.
class CDialog_SetIndexCalcSet : public CVQDialog {
public:
    /// Parameters out of range are shown as the defaults.
    CDialog_SetIndexCalcSet(std::string name, std::string code, const VQINDEX_CalcSet& settings, bool nameEditable);

    /// After "确定".
    std::string name;
    std::string code;
    VQINDEX_CalcSet settings;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    bool m_nameEditable;
    int m_weight = 0, m_dividends = 0, m_rights = 0;
};

/// Adds the rows of the parameters to a form; the choices are kept in the three numbers.
void DescribeIndexCalcSet(Form& form, VQINDEX_CalcSet& settings, int& weight, int& dividends, int& rights);
/// Takes the three choices back.
void TakeIndexChoices(VQINDEX_CalcSet& settings, int weight, int dividends, int rights);
/// Tells the user when a date lies before the first; false then.
bool CheckIndexDates(const VQINDEX_CalcSet& settings, const CWnd* parent);

}  // namespace tt::quotes

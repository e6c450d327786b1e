/*
 * Puts an index's name, code and calculation parameters into a form and takes the edited values
 * back. The combo boxes write to int variables while the settings hold 8-bit numbers, so
 * DescribeIndexCalcSet copies the three choices out and TakeIndexChoices has to copy them back
 * before the settings are used. The dialog does this in OnOK, then lets the date check decide the
 * result.
 */
#include "quotes/hub/classes/views/indexes/DialogSetIndexCalcSet.h"

#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/classes/model/IndexCalcSettings.h"

namespace tt::quotes {
namespace {

constexpr VQPROPERTY_FORMAT kBaseValue{.minimum = 0, .maximum = 1e9};

}  // namespace

// The form receives the addresses of the settings and of the three numbers, so all of them must
// live as long as the form does.
void DescribeIndexCalcSet(Form& form, VQINDEX_CalcSet& settings, int& weight, int& dividends, int& rights)
{
    weight = settings.weight;
    dividends = settings.adjustDividends;
    rights = settings.adjustRights;
    form.Row(ClassText("基准日:")).Date(&settings.baseDate);
    form.Row(ClassText("基准点:")).Number(&settings.baseValue, kBaseValue);
    form.Row(ClassText("计算开始日期:")).Date(&settings.startDate);
    form.Row(ClassText("样本股权重:"))
        .Combo({ClassText("流通股本"), ClassText("流通股本x自定义系数"), ClassText("总股本x自定义系数")}, &weight);
    form.Row(ClassText("派息市值调整:")).Combo({ClassText("不调整"), ClassText("按派息金额调整")}, &dividends);
    form.Row(ClassText("配股市值调整:")).Combo({ClassText("不调整"), ClassText("以流通股为基数调整")}, &rights);
}

void TakeIndexChoices(VQINDEX_CalcSet& settings, int weight, int dividends, int rights)
{
    settings.weight = static_cast<std::int8_t>(weight);
    settings.adjustDividends = static_cast<std::int8_t>(dividends);
    settings.adjustRights = static_cast<std::int8_t>(rights);
}

bool CheckIndexDates(const VQINDEX_CalcSet& settings, const CWnd* parent)
{
    if (HasIndexDates(settings))
        return true;
    VQMessageBox(parent, ClassText("“基准日期”和“计算开始日期”都不能小于1993.07.01!"), ClassText("错误"), MB_ICONERROR);
    return false;
}

CDialog_SetIndexCalcSet::CDialog_SetIndexCalcSet(std::string name, std::string code, const VQINDEX_CalcSet& settings,
                                                 bool nameEditable)
    : CVQDialog(ClassText("设置计算参数")), name(std::move(name)), code(std::move(code)), settings(settings),
      m_nameEditable(nameEditable)
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    // The parameter hides the member of the same name; this-> makes the check work on the dialog's
    // own copy, as the argument is const.
    ValidateIndexCalcSettings(this->settings);
}

void CDialog_SetIndexCalcSet::OnInitDialog(Form& form)
{
    form.Row(ClassText("指数名称:")).Edit(&name, 16).EnabledIf([this] { return m_nameEditable; });
    form.Row(ClassText("指数编码:")).Edit(&code, 14);
    DescribeIndexCalcSet(form, settings, m_weight, m_dividends, m_rights);
}

bool CDialog_SetIndexCalcSet::OnOK()
{
    // The choices are taken back before the dates are tested, so a refused OK leaves them in both
    // places with equal values, and OK can simply be repeated.
    TakeIndexChoices(settings, m_weight, m_dividends, m_rights);
    return CheckIndexDates(settings, this);
}

}  // namespace tt::quotes

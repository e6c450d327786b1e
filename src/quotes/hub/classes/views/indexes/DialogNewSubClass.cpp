#include "quotes/hub/classes/views/indexes/DialogNewSubClass.h"

#include "base/Format.h"
#include "quotes/hub/classes/model/IndexCalcSettings.h"
#include "quotes/hub/classes/views/indexes/DialogSetIndexCalcSet.h"

namespace tt::quotes {
namespace {

constexpr int kLongestName = 64, kLongestCode = 16;

std::string TitleOf(const VQINDEX_ClassTable& table, bool modify)
{
    if (!modify)
        return ClassText("新建子分类");
    return table.code.empty() ? Format("%s - %s", ClassText("修改子分类"), table.name)
                              : Format("%s - (%s)%s", ClassText("修改子分类"), table.code, table.name);
}

}  // namespace

CDialog_NewSubClass::CDialog_NewSubClass(const VQINDEX_ClassTable& table, bool modify)
    : CVQDialog(TitleOf(table, modify)), name(modify ? table.name : ClassText("新建子类")),
      code(modify ? table.code : std::string()), settings(modify ? table.calcSet : VQINDEX_CalcSet{}),
      inMenu(!modify || (table.flags & ClassFlag::InMenu) != 0)
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    ValidateIndexCalcSettings(settings);
}

void CDialog_NewSubClass::OnInitDialog(Form& form)
{
    form.Row(ClassText("子分类名称:")).Edit(&name, kLongestName).Focus();
    form.Row(ClassText("指数编码:")).Edit(&code, kLongestCode);
    form.Row().Check(ClassText("在分类菜单中显示"), &inMenu);
    Form& parameters = form.Group(ClassText("计算指数参数"));
    DescribeIndexCalcSet(parameters, settings, m_weight, m_dividends, m_rights);
}

bool CDialog_NewSubClass::OnOK()
{
    TakeIndexChoices(settings, m_weight, m_dividends, m_rights);
    if (settings.baseValue < 50 || settings.baseValue > 10000)
        settings.baseValue = VQINDEX_CalcSet{}.baseValue;
    return !name.empty() && CheckIndexDates(settings, this);
}

void CDialog_NewSubClass::ApplyTo(VQINDEX_ClassTable& table) const
{
    table.name = name;
    table.code = code;
    table.flags = inMenu ? table.flags | ClassFlag::InMenu : table.flags & ~ClassFlag::InMenu;
    table.calcSet = settings;
    table.changed = Clock::Today();
}

}  // namespace tt::quotes

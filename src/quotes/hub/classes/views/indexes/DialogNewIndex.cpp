/*
 * Edits a document's name, code, index parameters, menu flag and level columns on copies taken in
 * the constructor. OnOK completes the parameters. ApplyDisplayTo writes back only the menu flag
 * and the levels; name, code and parameters are left for the caller to take from the public
 * fields.
 */
#include "quotes/hub/classes/views/indexes/DialogNewIndex.h"

#include "base/Format.h"
#include "quotes/hub/classes/model/IndexCalcSettings.h"
#include "quotes/hub/classes/views/indexes/DialogSetIndexCalcSet.h"

namespace tt::quotes {
namespace {

constexpr int kLongestName = 64, kLongestCode = 16, kLongestCaption = 31;
constexpr std::string_view kLevelLabels[kClassLevels] = {"一级:", "二级:", "三级:", "四级:"};

}  // namespace

CDialog_NewIndex::CDialog_NewIndex(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table)
    : CVQDialog(Format("%s - %s", ClassText("修改"), info.Name())), name(table.name), code(table.code),
      settings(table.calcSet), inMenu((info.flags & ClassFlag::InMenu) != 0)
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    ValidateIndexCalcSettings(settings);
    for (std::size_t level = 0; level < kClassLevels; ++level) {
        levelShown[level] = info.fields[level].shown;
        levelCaptions[level] = info.fields[level].name;
    }
}

void CDialog_NewIndex::OnInitDialog(Form& form)
{
    Form& index = form.Column();
    index.Row(ClassText("指数名称:")).Edit(&name, kLongestName).Focus();
    index.Row().Check(ClassText("在分类菜单中显示"), &inMenu);
    index.Row(ClassText("指数编码:")).Edit(&code, kLongestCode);
    // The three choices live beside `settings` while the form is open, so `settings` is complete
    // only after OnOK has taken them back.
    DescribeIndexCalcSet(index, settings, m_weight, m_dividends, m_rights);

    Form& levels = form.Column(ClassText("在行情列表中显示"));
    for (std::size_t level = 0; level < kClassLevels; ++level) {
        levels.Row()
            .Check(ClassText(kLevelLabels[level]), &levelShown[level])
            .Edit(&levelCaptions[level], kLongestCaption)
            .EnabledIf([this, level] { return levelShown[level] != 0; });
    }
}

bool CDialog_NewIndex::OnOK()
{
    // The choices go in before the dates are checked; a failed check keeps the dialog open.
    TakeIndexChoices(settings, m_weight, m_dividends, m_rights);
    return CheckIndexDates(settings, this);
}

void CDialog_NewIndex::ApplyDisplayTo(VQINDEX_ClassInfo& info) const
{
    // Only the InMenu bit changes and the other flags stay. A level that is switched off still
    // keeps its caption.
    info.flags = inMenu ? info.flags | ClassFlag::InMenu : info.flags & ~ClassFlag::InMenu;
    for (std::size_t level = 0; level < kClassLevels; ++level)
        info.fields[level] = {levelShown[level] != 0, levelCaptions[level]};
}

}  // namespace tt::quotes

/*
 * Lets the user choose, order, extend and rename the diary's categories, working on plain lists of
 * names. The first dialog holds all known names and the chosen ones apart, and `Refill` puts both
 * into the select control. What the user moves there is known to the control alone until
 * `AddTyped` or `OnOK` reads it back. Nothing is stored here: results stay in the members, and
 * `RenamedCategories` works out the list that follows from a rename.
 */
#include "info/infocenter/diary/CategoryDialogs.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/infocenter/diary/DiaryBook.h"

#include <algorithm>
#include <ranges>

namespace tt::info {

namespace {

// Numbers start at 1, since the size is read before the row is added. Names past `kMostCategories`
// get no row.
std::vector<CategoryRow> Rows(const std::vector<std::string>& names)
{
    std::vector<CategoryRow> rows;
    for (const std::string& name : names | std::views::take(kMostCategories))
        rows.push_back({static_cast<int>(rows.size() + 1), name});
    return rows;
}

}  // namespace

// `m_offered` is declared before `m_names`, so it copies the names before they are moved away.
CVQDialog_SetLogKind::CVQDialog_SetLogKind(std::vector<std::string> names)
    : CVQDialog("编辑日志分类"), m_offered(names), m_names(std::move(names))
{
}

void CVQDialog_SetLogKind::OnInitDialog(Form& form)
{
    m_lists.SetHeadDef({{"序号", 36, &CategoryRow::number}, {"名称", 100, &CategoryRow::name}});
    form.Row().Window(m_lists, {440, 260});
    form.Row().Edit(&m_typed, 80).Width(180).Button("新加入", [this] { AddTyped(); });
    Refill();
}

void CVQDialog_SetLogKind::Refill()
{
    m_lists.SetSourceData(Rows(m_offered));
    m_lists.SetDestineData(Rows(m_names));
}

bool CVQDialog_SetLogKind::AddTyped()
{
    const std::string name(Trim(m_typed));
    // Tested ahead of `CheckCategoryName`, which refuses a duplicate too but with another message.
    if (std::ranges::find(m_offered, name) != m_offered.end()) {
        VQMessageBox(this, "已经存在", "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    if (const std::string reason = CheckCategoryName(name, m_offered); !reason.empty()) {
        VQMessageBox(this, reason, "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    // Rows moved to the chosen side since the last fill are taken over first, because `Refill`
    // replaces the control's data from `m_names`.
    for (const CategoryRow& row : m_lists.GetDestineData())
        if (std::ranges::find(m_names, row.name) == m_names.end())
            m_names.push_back(row.name);
    m_offered.push_back(name);
    m_names.push_back(name);
    m_typed.clear();
    Refill();
    UpdateData();
    return true;
}

bool CVQDialog_SetLogKind::OnOK()
{
    m_names.clear();
    // The order of the chosen side becomes the order of the categories.
    for (const CategoryRow& row : m_lists.GetDestineData())
        m_names.push_back(row.name);
    // The diary's own category cannot be left out: new entries go there.
    if (std::ranges::find(m_names, kDefaultCategory) == m_names.end())
        m_names.insert(m_names.begin(), std::string(kDefaultCategory));
    return true;
}

CVQDialog_ModiKind::CVQDialog_ModiKind(std::string oldName) : CVQDialog("修改分类名称"), m_oldName(std::move(oldName))
{
}

void CVQDialog_ModiKind::OnInitDialog(Form& form)
{
    form.Row("原分类名称:").Edit(&m_oldName).Width(200).ReadOnly();
    form.Row("新分类名称:").Edit(&m_newName, 80).Width(200).Focus();
}

bool CVQDialog_ModiKind::OnOK()
{
    m_newName = std::string(Trim(m_newName));
    if (m_newName.empty()) {
        VQMessageBox(this, "分类不能为空", "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    // A name that is already listed passes here, as `RenamedCategories` treats it as a merge.
    if (m_newName == kOtherCategories || ContainsText(m_newName, "|")) {
        VQMessageBox(this, Format("%s“%s”", "分类不能取为", m_newName), "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

std::vector<std::string> RenamedCategories(const std::vector<std::string>& names, std::string_view oldName,
                                           std::string_view newName)
{
    // With A, B, C, renaming B to D gives A, D, C in the same place; renaming B to C gives A, C.
    const bool merging = std::ranges::find(names, newName) != names.end();
    std::vector<std::string> renamed;
    for (const std::string& name : names) {
        if (name != oldName)
            renamed.push_back(name);
        else if (!merging)
            renamed.emplace_back(newName);
    }
    return renamed;
}

}  // namespace tt::info

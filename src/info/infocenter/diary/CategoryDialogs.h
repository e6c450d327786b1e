#pragma once

// The two dialogs of the diary's categories: "编辑日志分类", which picks and orders the list, and "修改分类名称",
// which renames one category.

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectCtrl.h"

namespace tt::info {

/// A row of the category lists.
struct CategoryRow {
    int number = 0;
    std::string name;
    bool operator==(const CategoryRow& other) const { return name == other.name; }
};

class CVQDialog_SetLogKind : public CVQDialog {
public:
    explicit CVQDialog_SetLogKind(std::vector<std::string> names);

    /// The chosen categories in their order, after "确定".
    const std::vector<std::string>& Names() const { return m_names; }
    /// What "新加入" does with the typed name; false, with a message, when it is there already or not allowed.
    bool AddTyped();

    std::string m_typed;

private:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    void Refill();

    std::vector<std::string> m_offered;  ///< every name, the new ones too
    std::vector<std::string> m_names;
    CVQSelectCtrl<CategoryRow> m_lists;
};

class CVQDialog_ModiKind : public CVQDialog {
public:
    explicit CVQDialog_ModiKind(std::string oldName);

    std::string m_oldName, m_newName;

private:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
};

/// What a rename does to the category list: the old name takes the new one, or goes when the new one is listed
/// already (a merge).
std::vector<std::string> RenamedCategories(const std::vector<std::string>& names, std::string_view oldName,
                                           std::string_view newName);

}  // namespace tt::info

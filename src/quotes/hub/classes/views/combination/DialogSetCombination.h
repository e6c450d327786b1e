#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The dialog that defines a class by other classes: a combination, or a class index.
class CDialog_SetCombination : public CVQDialog {
public:
    CDialog_SetCombination();

    /// Edits copies of the class's texts, flags, parameters and combination; `isNew` for a class just created.
    void SetDefinition(std::int32_t kind, const VQINDEX_ClassTable& table, bool isNew);

    /// After "确定".
    std::string name;
    std::string code;
    std::string description;
    std::uint32_t flags = ClassFlag::InMenu;
    VQINDEX_CalcSet calcSet;
    VQINDEX_CombinationSet combination;

    /// Adds the tree's class as a member; false when it is no class, is one already, or there are 32.
    bool AddSelected();
    /// Removes the member under the list's cursor.
    void RemoveSelected();

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    struct MemberRow {
        std::string name;
        std::string markets;
        ClassType type;
    };

    bool IsCombination() const { return m_kind == ClassKind::Combination; }
    std::string Title() const;
    void FillMembers();
    void ChooseMarkets(ClassType& type);
    void ChooseBaseClass();
    const ClassType* TreeClass() const;

    std::int32_t m_kind = ClassKind::Combination;
    bool m_new = true;
    int m_inMenu = 1;
    CTreeCtrl m_tree;
    CVQSelectList m_members;
};

class CPimStockClass;

/// Writes what the dialog defined into the class, and renames the document with its class.
void ApplyDefinition(CPimStockClass& document, const ClassType& type, const CDialog_SetCombination& dialog);

}  // namespace tt::quotes

#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "quotes/hub/classes/model/SubClassOutline.h"

namespace tt::quotes {

/// "新建子分类": names a new class below another, or changes one: its name, code, menu flag, parameters, the level at
/// which the trees show it, and its place among the document's classes.
class CDialog_NewSubClass : public CVQDialog {
public:
    /// For a new class below `table` (the document's own class: on the top level), or with `modify` for `table`
    /// itself. Check `CanOpen` first.
    CDialog_NewSubClass(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table, bool modify);

    /// False when no class can be made below the one given.
    bool CanOpen() const { return m_outline.has_value(); }
    /// The outline being edited; `MoveUp` and the others redraw the tree.
    const SubClassOutline& Outline() const { return *m_outline; }
    CTreeCtrl& Tree() { return m_tree; }
    void MoveUp();
    void MoveDown();
    void MoveIn();
    void MoveOut();

    std::string name;
    std::string code;
    VQINDEX_CalcSet settings;
    int inMenu = 1;
    int level = 0;  ///< in the trees, from 0

    /// Puts the document's classes in the order of the outline and writes the edited class; its position word, or
    /// nothing when the document is full.
    std::optional<std::int32_t> ApplyTo(VQINDEX_ClassInfo& info) const;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    std::string RowText(std::size_t row) const;
    void FillTree();
    void Moved(bool moved);

    std::string m_prefix;
    std::string m_rootText;
    std::optional<SubClassOutline> m_outline;
    std::vector<OutlineRow> m_renumbered;
    CTreeCtrl m_tree;
    int m_weight = 0, m_dividends = 0, m_rights = 0;
};

}  // namespace tt::quotes

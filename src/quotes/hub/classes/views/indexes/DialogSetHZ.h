#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// "设置板块分析指数": the indexes of a block analysis document, each over a class that the user picks, at its root or
/// in named sub-classes.
class CDialog_SetHZ : public CVQDialog {
public:
    /// Works on copies of the document's indexes.
    explicit CDialog_SetHZ(const VQINDEX_ClassInfo& info);

    /// Makes the document's indexes and sub-classes those of the dialog; after "确定".
    void ApplyTo(VQINDEX_ClassInfo& info) const;

    /// Adds an index over the class chosen in the class tree, after the chosen index; false when there is none to add.
    bool AddSelected();

protected:
    void OnInitDialog(Form& form) override;

private:
    struct Group {
        std::string name;
        std::vector<IndexEntry> entries;
        ClassType type;  ///< of a sub-class that exists already
    };
    struct Place {
        std::size_t group = 0;
        std::optional<std::size_t> entry;
    };

    void Fill(std::optional<Place> selected);
    std::optional<Place> SelectedPlace() const;
    void DeleteSelected();
    void EditParameters();
    void NewGroup();
    /// Delete, the parameters of an index, and a new sub-class.
    void ShowIndexMenu(CPoint screenPoint);

    std::string m_name;
    std::vector<Group> m_groups;
    CTreeCtrl m_classes;
    CTreeCtrl m_indexes;
};

class CPimStockClass;

/// Lets the user edit a block analysis document's indexes, and has them worked out anew; false when cancelled.
bool EditBlockIndexes(CPimStockClass& document, CWnd* parent);

}  // namespace tt::quotes

#pragma once

#include "frameworkapi/controls/TreeCtrl.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The items of a class tree's context menu. They reach the manager view's `OnVQProcessor`, which acts on the
/// selection of the current tree.
namespace ClassTreeCommand {
enum : std::uint32_t {
    ShowManager = 30000,
    New = 30001,
    Delete = 30002,
    Open = 30003,
    Close = 30004,
    Save = 30005,
    Mail = 30006,
    Modify = 30008,
    NewIndexGroup = 30009,
    NewSubClass = 30010,
    DeleteSubClass = 30012,
    SaveAsSystem = 30013,
    SaveEditCopy = 30014,
    RecalculateIndexes = 30015,
    EditMembers = 30018,
    ModifySubClass = 30020,
};
}

/// Fills tree controls with the classes and keeps them current. An item's data is its `ClassType`.
/// A null tree means the manager's.
class ClassTrees {
public:
    /// What is selected in a tree.
    struct Selection {
        std::int32_t kind = -1;         ///< of the root or the document; -1 without a selection
        std::optional<ClassType> type;  ///< nothing for a root
    };

    /// Fills a tree under these `ClassTree` options, and follows every change from now on.
    void CreateClassDocumentTree(CTreeCtrl& tree, const ClassType* selected, std::uint32_t options);
    /// The same for the manager's tree, which shows neither alarms nor filters.
    void CreateManagerTree(CTreeCtrl& tree);
    /// Stops following.
    void RemoveClassTree(const CTreeCtrl& tree);
    /// Brings all trees up to date. Items that stay keep their handles and whether they are open.
    void Update();

    /// Selects the class, else its document.
    void SetSelectItem(CTreeCtrl* tree, const ClassType& type);
    /// Makes a tree the one whose selection the manager's commands act on.
    void SetCurrentTree(CTreeCtrl* tree);
    /// That selection.
    Selection GetClassTreeSelectItem() const;
    /// Shows the context menu of the selected item, and hands the choice to the manager.
    void OnClassTreeRclick(CTreeCtrl* tree);

private:
    struct Registration {
        std::uint32_t options = 0;
        std::optional<ClassType> awaited;  ///< to be selected as soon as it exists
    };

    CTreeCtrl* OrManagers(CTreeCtrl* tree) const;
    void Update(HWND handle);

    std::map<HWND, Registration> m_trees;
    HWND m_managerTree = 0;
    HWND m_currentTree = 0;
};

}  // namespace tt::quotes

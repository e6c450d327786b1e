#pragma once

#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/classes/views/lists/MemberRows.h"

namespace tt::quotes {

class CPimStockClass;

/// The commands of the member list, from its menu, its keys and its hosts.
namespace IndexListCommand {
enum : UINT {
    Menu = 32188,
    DeleteChange = 32810,
    AdjustChange = 32811,
    AddChange = 32834,
    EditRemark = 32829,
    SetStocks = 32830,
    DeleteRows = 32831,
    Paste = 32832,
    AdjustCombination = 32833,
    Copy = 32837,
    AddInvestment = 32874,
    DeleteInvestment = 32875,
    EditInvestment = 32876,
};
}

/// The list of a class's members, or of the classes below it, or of its properties. It edits the members of the user's
/// classes: chooses securities, deletes them, writes remarks, and changes holdings and combinations.
class CVQWndIndexList : public CVQSelectList {
public:
    CVQWndIndexList();

    /// Leaves the last column of the member rows out, for a narrow host.
    bool dropLastColumn = false;
    /// Shows the remark of the member under the cursor; both are null without one.
    std::function<void(const IndexListRow*, CPimStockClass*)> remarkTarget;
    /// Runs after the list has changed the class.
    std::function<void()> onEdited;

    /// The class that the next load shows.
    void SetTable(const ClassType& type);
    const ClassType& GetTable() const { return m_type; }
    /// The members of the class and of the classes below it.
    void LoadMembers();
    /// The members of the class alone.
    void LoadOwnMembers();
    /// The samples of one of its changes, which the change commands then act on.
    void ShowChange(std::size_t change);
    /// The classes below it of one level (1 to 4), or of all (0).
    void ShowSubClasses(int level);
    /// The classes of another document of one level (1 to 4) or of all (0), with the samples in force they hold.
    void ShowBrowse(const GUID& by, int level);
    /// Its code, name and dates.
    void ShowProperties();
    /// Shows nothing.
    void Clear();
    /// Loads again what is shown.
    void Reload();

    /// The member under the cursor, or null.
    const IndexListRow* SelectedMember() const;
    /// The document of the class, or null.
    CPimStockClass* Document() const;
    /// Whether the class is the user's to edit.
    bool IsEditable() const;

    void SetStocks();
    void PasteStocks();
    void DeleteRows();
    void EditRemark();
    void AddHolding();
    void EditHolding();
    void AdjustCombination();
    /// A sample index's changes: the last one is the one in force.
    void AddChange();
    void AdjustChange();
    void DeleteChange();

protected:
    int OnCreate() override;
    bool OnCommand(UINT id, LPARAM argument) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnDrag(CPoint pressPoint) override;

private:
    enum class Shown { Nothing, Members, SubClasses, Browse, Properties };

    void SetMemberColumns(int group);
    template <class Row>
    void SetColumns(int layout, std::vector<ListColumn<Row>> columns);
    void KeepWidths();
    void LoadRows(bool withSubClasses);
    void ShowMenu(CPoint point);
    void Edited();
    void EditChange(bool adding);
    std::optional<std::size_t> CurrentChange(const VQINDEX_ClassTable& table) const;

    ClassType m_type;
    Shown m_shown = Shown::Nothing;
    bool m_withSubClasses = false;
    std::optional<std::size_t> m_change;  ///< shown alone; else the samples in force
    int m_level = 0;
    GUID m_browseBy;
    int m_layout = -1;
    std::map<int, std::vector<int>> m_widths;
};

}  // namespace tt::quotes

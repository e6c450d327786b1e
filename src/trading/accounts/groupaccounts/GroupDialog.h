#pragma once

// "设置账户组": the user's account groups, the accounts in each, their order and their percentages.

#include "frameworkapi/controls/Dialog.h"
#include "trading/accounts/groupaccounts/Groups.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::groupaccounts {

/// What the dialog does to the groups, apart from the windows. Every refusal comes back as the text to show.
class TT_API AccountGroupEditor {
public:
    AccountGroupEditor(CAccountGroupManager& groups, CAccount& all);

    /// Adds and stores a group of a typed name.
    std::optional<std::string> AddGroup(std::string_view typed);
    std::optional<std::string> RenameGroup(CAccountGroup& group, std::string_view typed);
    std::optional<std::string> RemoveGroup(CAccountGroup& group);

    /// Leaves the shown group, first storing its percentages; a refusal keeps it shown.
    std::optional<std::string> ShowGroup(CAccountGroup* group);
    /// Checks and stores the shown group's percentages: some set and others not is refused.
    std::optional<std::string> SaveShownGroup();
    CAccountGroup* Shown() const { return m_shown; }

    /// Puts an account into the shown group, or takes a member out, or moves it; the members are stored.
    std::optional<std::string> PutIn(CAccount& account);
    std::optional<std::string> TakeOut(CAccount& member);
    std::optional<std::string> Move(CAccount& member, bool up);

    /// The logged-in accounts that the shown group lacks.
    std::vector<CAccount*> Available() const;
    CAccountGroupManager& Groups() { return m_groups; }

private:
    std::optional<std::string> StoreMembers();

    CAccountGroupManager& m_groups;
    CAccount& m_all;
    CAccountGroup* m_shown = nullptr;
};

/// The dialog; it closes only once the shown group's percentages are stored.
class TT_API CVQDialog_AccountGroupSet : public CVQDialog {
public:
    CVQDialog_AccountGroupSet(CAccountGroupManager& groups, CAccount& all);
    ~CVQDialog_AccountGroupSet() override;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    bool OnCancel() override;

private:
    struct GroupRow;
    struct MemberRow;

    void Reload();
    void ShowSelected();
    /// Asks for a group name until `apply` takes it; false when the user gave up.
    bool AskName(std::string_view title, std::string name,
                 const std::function<std::optional<std::string>(std::string_view)>& apply);
    void Add();
    void Rename();
    void Remove();
    void PutIn();
    void TakeOut();
    void Move(bool up);
    void ApplyPercent();
    /// Shows a refusal; true when there was none.
    bool Report(const std::optional<std::string>& error);
    CAccount* SelectedMember() const;
    /// The group chosen in the list; without one, `refusal` is shown when there is one.
    CAccountGroup* SelectedGroup(std::string_view refusal = {});

    AccountGroupEditor m_editor;
    CVQList_Base m_groupList;
    CVQList_Base m_memberList;
    CVQList_Base m_availableList;
    double m_percent = 0;
};

}  // namespace tt::trading::groupaccounts

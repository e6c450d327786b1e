/*
 * Lets the user edit account groups in a dialog of three lists: the groups, the shown group's
 * members, and the logged-in accounts it lacks. Each button or list event goes to the editor,
 * which changes the group in memory, has the manager store it and hands back either nothing or the
 * text of a refusal. The dialog shows that text and rebuilds its lists from the editor's state.
 * Names, members and order are stored with each change, while a typed percentage stays in memory
 * until the members are stored or the shown group is left. The shown group is therefore left
 * through ShowGroup, which can refuse.
 */
#include "trading/accounts/groupaccounts/GroupDialog.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/Desktop.h"

#include <algorithm>

namespace tt::trading::groupaccounts {
namespace {

constexpr std::string_view kCaption = "提示";
constexpr CSize kGroupListSize{200, 246}, kMemberListSize{300, 220}, kAvailableListSize{220, 246};
constexpr VQPROPERTY_FORMAT kPercentFormat{0, 100, 2, 1};

// Both name checks work on the trimmed text, so "A" and " A " count as the same name, and a name
// of blanks alone is refused as empty.
std::string Trimmed(std::string_view typed)
{
    return std::string(Trim(typed));
}

}  // namespace

AccountGroupEditor::AccountGroupEditor(CAccountGroupManager& groups, CAccount& all) : m_groups(groups), m_all(all) {}

// The manager throws when the new group can't be stored; the catch turns that into a text, so
// callers see one kind of refusal whether the name or the file was at fault.
std::optional<std::string> AccountGroupEditor::AddGroup(std::string_view typed)
{
    const std::string name = Trimmed(typed);
    if (auto refused = CheckGroupName(name))
        return refused;
    if (m_groups.FindGroupByName(name))
        return "同名账户组已经存在!";
    try {
        m_groups.AddGroup(name);
    } catch (const AccountGroupError& error) {
        return error.what();
    }
    return std::nullopt;
}

// The checks run from the cheapest to the write itself, and the group takes its new name only once
// the store has accepted it. A refusal at any step leaves the old name in place.
std::optional<std::string> AccountGroupEditor::RenameGroup(CAccountGroup& group, std::string_view typed)
{
    const std::string name = Trimmed(typed);
    if (auto refused = CheckGroupName(name))
        return refused;
    // An unchanged name counts as success. This has to come before the duplicate search, which
    // would otherwise find the group itself and refuse its own name.
    if (name == group.GetAccountName())
        return std::nullopt;
    if (name == m_all.GetAccountName())
        return "不能更名为" + name + ",与系统组同名。";
    if (m_groups.FindGroupByName(name))
        return "不能更名为" + name + ",已有其他组使用该名称";
    if (!m_groups.RenameGroup(group, name))
        return std::string(kGroupSaveFailed);
    return std::nullopt;
}

// A group that can't be deleted from the store stays listed and, if it was shown, stays shown.
std::optional<std::string> AccountGroupEditor::RemoveGroup(CAccountGroup& group)
{
    try {
        m_groups.RemoveGroup(group);
    } catch (const AccountGroupError& error) {
        return "删除失败:" + std::string(error.what());
    }
    // Without this the next ShowGroup would still check and store the percentages of a group that
    // has been removed.
    if (m_shown == &group)
        m_shown = nullptr;
    return std::nullopt;
}

// The group on show is saved before the switch, so m_shown changes only on success. Passing null
// leaves the shown group without choosing another; passing the group already shown does nothing,
// not even a save.
std::optional<std::string> AccountGroupEditor::ShowGroup(CAccountGroup* group)
{
    if (group == m_shown)
        return std::nullopt;
    if (auto refused = SaveShownGroup())
        return refused;
    m_shown = group;
    return std::nullopt;
}

// Percentages are all or nothing: with members at 50, 0 and 0, one of three is set and the group
// is refused; with none set or all three set it is stored. A refusal writes nothing.
std::optional<std::string> AccountGroupEditor::SaveShownGroup()
{
    if (!m_shown)
        return std::nullopt;
    const auto members = m_shown->Members();
    // Zero means "not set" here, which is also what MemberPercent returns for a member that never
    // got a percentage.
    const auto set =
        std::ranges::count_if(members, [&](const CAccount* member) { return m_shown->MemberPercent(*member) > 0; });
    if (set > 0 && set < std::ssize(members))
        return "其中一个账户输入了比例，则其他账户必须全部输入比例!";
    try {
        m_groups.SavePercents(*m_shown);
    } catch (const AccountGroupError& error) {
        return error.what();
    }
    return std::nullopt;
}

// Writes the members first and the percentages second, since the second step only updates rows
// that the first has inserted. m_shown must not be null. Partly set percentages are accepted here,
// so that a new member can join a group whose others already have theirs; SaveShownGroup refuses
// the mixture when the group is left.
std::optional<std::string> AccountGroupEditor::StoreMembers()
{
    try {
        m_groups.SaveMembers(*m_shown);
        // The rows are written anew without percentages: those the user set stay with them.
        m_groups.SavePercents(*m_shown);
    } catch (const AccountGroupError& error) {
        return error.what();
    }
    return std::nullopt;
}

std::optional<std::string> AccountGroupEditor::PutIn(CAccount& account)
{
    if (!m_shown)
        return "请先选择账户组";
    m_shown->AddAccount(&account);
    return StoreMembers();
}

// Removing the member also drops its percentage, so an account that is put back later starts
// without one.
std::optional<std::string> AccountGroupEditor::TakeOut(CAccount& member)
{
    if (!m_shown || !m_shown->RemoveAccount(&member))
        return "请先选择账户";
    return StoreMembers();
}

// A member already at the end it is moved towards is no refusal: the order stays as it is and is
// stored again.
std::optional<std::string> AccountGroupEditor::Move(CAccount& member, bool up)
{
    if (!m_shown || !(up ? m_shown->MoveUp(&member) : m_shown->MoveDown(&member)))
        return "请先选择账户";
    return StoreMembers();
}

// Accounts are compared by pointer against a copy of the member list. With no group shown that
// copy is empty, so every logged-in account is offered.
std::vector<CAccount*> AccountGroupEditor::Available() const
{
    std::vector<CAccount*> available;
    const auto members = m_shown ? m_shown->Members() : std::vector<CAccount*>{};
    for (CAccount* account : m_all.Members())
        if (account->GetLoginState() == kLoggedIn && std::ranges::find(members, account) == members.end())
            available.push_back(account);
    return available;
}

// The name is a copy taken when the list was last rebuilt; the pointer is borrowed from the
// manager.
struct CVQDialog_AccountGroupSet::GroupRow {
    CAccountGroup* group = nullptr;
    std::string name;
};

// Serves both the member list and the list of available accounts; the latter fills the percentage
// with 0 and has no column for it.
struct CVQDialog_AccountGroupSet::MemberRow {
    CAccount* account = nullptr;
    std::string id;
    std::string name;
    double percent = 0;
};

CVQDialog_AccountGroupSet::CVQDialog_AccountGroupSet(CAccountGroupManager& groups, CAccount& all)
    : CVQDialog("设置账户组"), m_editor(groups, all)
{
    static const std::vector<ListColumn<GroupRow>> groupColumns = {
        {"账户分组", 180, [](const GroupRow& row) { return std::string_view(row.name); }}};
    static const std::vector<ListColumn<MemberRow>> memberColumns = {
        {"资金账号", 100, [](const MemberRow& row) { return std::string_view(row.id); }},
        {"姓名", 100, [](const MemberRow& row) { return std::string_view(row.name); }},
        // A member without a share of its own shows none.
        {"自设比例", 76,
         [](const MemberRow& row) { return row.percent == 0 ? std::string() : Format("%0.2f%%", row.percent); }},
    };
    m_groupList.SetHeadDef<GroupRow>(groupColumns);
    m_memberList.SetHeadDef<MemberRow>(memberColumns);
    // Takes just the first two member columns, account number and name. A column inserted before
    // them would shift what this list shows.
    m_availableList.SetHeadDef<MemberRow>({memberColumns.begin(), memberColumns.begin() + 2});
}

CVQDialog_AccountGroupSet::~CVQDialog_AccountGroupSet() = default;

// Lays out four columns from left to right: groups, members with the percentage field, the move
// buttons, and the available accounts. The lists are filled last, once their handlers are in
// place.
void CVQDialog_AccountGroupSet::OnInitDialog(Form& form)
{
    SetButtons("关闭", "");
    Form& groups = form.Column();
    groups.Row().Window(m_groupList, kGroupListSize);
    groups.Row().Button("新增", [this] { Add(); }).Button("删除", [this] { Remove(); }).Button("更名", [this] {
        Rename();
    });
    Form& members = form.Column();
    members.Row().Label([this] {
        const CAccountGroup* shown = m_editor.Shown();
        return shown ? Format("%s:已选(%d)", shown->GetAccountName(), shown->GetAccountCount()) : std::string();
    });
    members.Row().Window(m_memberList, kMemberListSize);
    members.Row("比例(%):").Number(&m_percent, kPercentFormat).OnChange([this] { ApplyPercent(); }).EnabledIf([this] {
        return SelectedMember() != nullptr;
    });
    Form& moves = form.Column();
    // The arrows follow the layout: the available accounts stand to the right, so "<" brings one
    // into the group and ">" sends a member back.
    moves.Row().Button("<", [this] { PutIn(); }).EnabledIf([this] { return m_editor.Shown() != nullptr; });
    moves.Row().Button(">", [this] { TakeOut(); }).EnabledIf([this] { return m_editor.Shown() != nullptr; });
    moves.Row().Button("∧", [this] { Move(true); }).EnabledIf([this] { return m_editor.Shown() != nullptr; });
    moves.Row().Button("∨", [this] { Move(false); }).EnabledIf([this] { return m_editor.Shown() != nullptr; });
    Form& available = form.Column();
    available.Row().Label([this] { return Format("未选(%d)", static_cast<int>(m_editor.Available().size())); });
    available.Row().Window(m_availableList, kAvailableListSize);

    m_groupList.onSelect = [this](int) { ShowSelected(); };
    // The chosen member's percentage is copied into the variable behind the number field, so that
    // ApplyPercent starts from this member's value and not from the one chosen before.
    m_memberList.onSelect = [this](int) {
        if (const CAccount* member = SelectedMember(); member && m_editor.Shown())
            m_percent = m_editor.Shown()->MemberPercent(*member);
        UpdateData();
    };
    m_availableList.onActivate = [this](int) { PutIn(); };
    m_memberList.onActivate = [this](int) { TakeOut(); };
    Reload();
    // The first group is shown at once; without any group nothing is shown, and the move buttons
    // stay disabled.
    if (m_groupList.GetRecordCount() > 0) {
        m_groupList.SetCursorLine(0, false);
        ShowSelected();
    }
}

// Rebuilds all three lists from the editor, which holds the truth after a refusal as well as after
// a change. New data replaces the rows, so row pointers obtained earlier must not be used
// afterwards.
void CVQDialog_AccountGroupSet::Reload()
{
    std::vector<GroupRow> groups;
    for (CAccountGroup* group : m_editor.Groups().Groups())
        groups.push_back({group, group->GetAccountName()});
    const int cursor = m_groupList.GetCursorLine();
    m_groupList.SetListData(std::move(groups));
    if (cursor >= 0 && cursor < m_groupList.GetRecordCount())
        m_groupList.SetCursorLine(cursor, false);

    std::vector<MemberRow> members;
    if (const CAccountGroup* shown = m_editor.Shown())
        for (CAccount* member : shown->Members())
            members.push_back(
                {member, member->GetAccountID(), member->GetAccountName(), shown->MemberPercent(*member)});
    const int memberCursor = m_memberList.GetCursorLine();
    m_memberList.SetListData(std::move(members));
    if (memberCursor >= 0 && memberCursor < m_memberList.GetRecordCount())
        m_memberList.SetCursorLine(memberCursor, false);

    std::vector<MemberRow> available;
    for (CAccount* account : m_editor.Available())
        available.push_back({account, account->GetAccountID(), account->GetAccountName(), 0});
    m_availableList.SetListData(std::move(available));
    for (CVQList_Base* list : {&m_groupList, &m_memberList, &m_availableList})
        list->Invalidate();
    UpdateData();
}

bool CVQDialog_AccountGroupSet::Report(const std::optional<std::string>& error)
{
    if (error)
        VQMessageBox(this, *error, kCaption, MB_OK | MB_ICONINFORMATION);
    return !error;
}

CAccount* CVQDialog_AccountGroupSet::SelectedMember() const
{
    const MemberRow* row = m_memberList.GetSelectedData<MemberRow>();
    return row ? row->account : nullptr;
}

CAccountGroup* CVQDialog_AccountGroupSet::SelectedGroup(std::string_view refusal)
{
    const GroupRow* row = m_groupList.GetSelectedData<GroupRow>();
    if (!row && !refusal.empty())
        Report(std::string(refusal));
    return row ? row->group : nullptr;
}

// Runs whenever the choice in the group list changes. A refusal can come only while a group is
// shown, so there is a row to put the cursor back on.
void CVQDialog_AccountGroupSet::ShowSelected()
{
    if (!Report(m_editor.ShowGroup(SelectedGroup()))) {
        // The group whose percentages were refused stays the chosen one, in the list as in the members shown.
        std::vector<GroupRow> groups = m_groupList.Rows<GroupRow>();
        const auto shown = std::ranges::find(groups, m_editor.Shown(), &GroupRow::group);
        // The position found is an index into the rows, which GetListRecord turns into the line
        // that the cursor needs.
        if (shown != groups.end())
            m_groupList.SetCursorLine(m_groupList.GetListRecord(static_cast<int>(shown - groups.begin())), false);
    }
    Reload();
}

// The edit field writes into the parameter `name`, which `apply` then reads. The lambdas may hold
// references to these locals because DoModal returns before they go out of scope.
bool CVQDialog_AccountGroupSet::AskName(std::string_view title, std::string name,
                                        const std::function<std::optional<std::string>(std::string_view)>& apply)
{
    CVQDialog dialog(std::string(title), [&](Form& form) { form.Row("分组名称").Edit(&name, 64).Focus(); });
    // A refused name keeps the dialog open, with the reason.
    dialog.onValidate = [&] {
        const auto refused = apply(name);
        if (refused)
            VQMessageBox(&dialog, *refused, kCaption, MB_OK | MB_ICONERROR);
        return !refused;
    };
    return dialog.DoModal(this) == IDOK;
}

void CVQDialog_AccountGroupSet::Add()
{
    if (AskName("新增账户组", {}, [this](std::string_view name) { return m_editor.AddGroup(name); }))
        Reload();
}

void CVQDialog_AccountGroupSet::Rename()
{
    CAccountGroup* group = SelectedGroup("请先选择要更名的账户组。");
    if (group && AskName("修改账户组", group->GetAccountName(),
                         [&](std::string_view name) { return m_editor.RenameGroup(*group, name); }))
        Reload();
}

void CVQDialog_AccountGroupSet::Remove()
{
    CAccountGroup* group = SelectedGroup("请先选择要删除的账户组。");
    if (!group || VQMessageBox(this, group->GetAccountName() + "\r\n\r\n确认删除该账户组吗？", "删除账户组",
                               MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!Report(m_editor.RemoveGroup(*group)))
        return;
    m_groupList.SetCursorLine(0, false);
    Reload();
    ShowSelected();
}

void CVQDialog_AccountGroupSet::PutIn()
{
    const MemberRow* row = m_availableList.GetSelectedData<MemberRow>();
    if (!row) {
        Report("请先选择可选账户");
        return;
    }
    // The row belongs to the list, so its account is used before Reload replaces the data. Reload
    // also follows a refusal, because the group in memory has already changed when only the
    // storing failed.
    Report(m_editor.PutIn(*row->account));
    Reload();
}

void CVQDialog_AccountGroupSet::TakeOut()
{
    CAccount* member = SelectedMember();
    Report(member ? m_editor.TakeOut(*member) : std::optional<std::string>("请先选择账户"));
    Reload();
}

void CVQDialog_AccountGroupSet::Move(bool up)
{
    CAccount* member = SelectedMember();
    Report(member ? m_editor.Move(*member, up) : std::optional<std::string>("请先选择账户"));
    const int line = m_memberList.GetCursorLine() + (up ? -1 : 1);
    Reload();
    if (line >= 0 && line < m_memberList.GetRecordCount())
        m_memberList.SetCursorLine(line, false);
}

// Changes the group in memory only; Reload makes the new value appear in the member's row.
void CVQDialog_AccountGroupSet::ApplyPercent()
{
    CAccount* member = SelectedMember();
    if (CAccountGroup* shown = m_editor.Shown(); shown && member) {
        shown->SetPercent(member, m_percent);
        Reload();
    }
}

bool CVQDialog_AccountGroupSet::OnOK()
{
    return Report(m_editor.SaveShownGroup());
}

// Cancelling stores too and discards nothing: the percentages typed are already in the group
// itself, so both ways out must pass the same check.
bool CVQDialog_AccountGroupSet::OnCancel()
{
    return Report(m_editor.SaveShownGroup());
}

}  // namespace tt::trading::groupaccounts

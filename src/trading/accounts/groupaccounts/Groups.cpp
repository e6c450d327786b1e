/*
 * Keeps the account groups in memory and in an SQLite file. The manager owns the groups and the
 * store, while each group merely borrows pointers to its accounts. Adding, removing and renaming
 * write to the file first and touch memory only on success; members and percentages change in the
 * group first and are then saved from it, members before percentages. Locks are taken from the
 * outside in: the manager's, then the database's, then the group's own. Groups that are removed
 * are set aside rather than destroyed, since other code may still point to them.
 */
#include "trading/accounts/groupaccounts/Groups.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/LockedCopy.h"

#include <algorithm>

namespace tt::trading::groupaccounts {
namespace {

// The statements can run at each opening because they skip tables that exist. The key of
// GroupDetail leaves out accountType, so a group has at most one row for a given account number
// and broker.
constexpr std::string_view kCreateTables[] = {
    "create table IF NOT EXISTS AccountGroup\t\t(\t\tid                   varchar(64) not null,\t\tname                 varchar(256) not null,\t\tprimary key (id)\t\t);",
    "create table  IF NOT EXISTS  GroupDetail\t\t(\t\tgroup_id             varchar(64) not null,\t\taccountID            varchar(64) not null,\t\tbrokerID             national varchar(16) not null,\t\taccountType\t\t\t int not null,\t\tnOrder               int not null,\t\tprimary key (group_id, accountID, brokerID)\t\t);",
};
/// Files written before the percentages existed gain their column.
constexpr LaterColumn kLaterColumns[] = {{"GroupDetail", "UserPercent", "NUMBER(32,2)"}};
// Leaves out UserPercent, so rows inserted here carry no percentage until SaveUserPercents updates
// them.
constexpr std::string_view kInsertMember =
    "insert into GroupDetail(\t\t\t\t   group_id,\t\t\t\t   accountID,\t\t\t\t   brokerID,\t\t\t\t   accountType,\t\t\t\t   nOrder) values(?,?,?,?,?)";
/// A stored account id is matched by its first characters, as the login records keep them.
constexpr std::size_t kAccountIdLength = 15;

}  // namespace

// Members without funds in this currency are skipped. If none has any, the result is empty rather
// than a row of zeros, so a caller can tell "no such funds" from a balance of 0.
std::optional<FundRow> SumFunds(std::span<CAccount* const> members, char currency)
{
    FundRow sum{.currency = currency};
    bool any = false;
    for (CAccount* member : members)
        if (const auto funds = member->GetFundRow(currency)) {
            any = true;
            AddMoney(sum, *funds);
        }
    return any ? std::optional(sum) : std::nullopt;
}

// A new group gets a fresh UUID as its id. The file's rows refer to the group by that id, so a
// rename leaves the member rows untouched.
CAccountGroup::CAccountGroup(std::string name) : CAccountGroup(UuidToString(UuidCreate()), std::move(name)) {}

// The manager uses this form for groups read from the file, which must keep their stored id.
CAccountGroup::CAccountGroup(std::string id, std::string name) : m_id(std::move(id)), m_name(std::move(name)) {}

void CAccountGroup::SetName(std::string name)
{
    std::scoped_lock guard(m_mutex);
    m_name = std::move(name);
}

std::string CAccountGroup::GetAccountID() const
{
    return CopyUnder(m_mutex, m_id);
}

// Returns a copy made under the lock, so the caller's text stays whole while another thread
// renames the group.
std::string CAccountGroup::GetAccountName() const
{
    return CopyUnder(m_mutex, m_name);
}

// Duplicates are recognized by IsSameAccount, not by pointer, and are ignored without a report.
// The account must not be null, as it is dereferenced for the comparison.
void CAccountGroup::AddAccount(CAccount* account)
{
    std::scoped_lock guard(m_mutex);
    const bool member =
        std::ranges::any_of(m_members, [account](const CAccount* other) { return IsSameAccount(*account, *other); });
    if (!member)
        m_members.push_back(account);
}

// Matches by pointer, and returns false when the account was no member. The percentage goes too,
// so that it can't reappear if the account is added again.
bool CAccountGroup::RemoveAccount(const CAccount* account)
{
    std::scoped_lock guard(m_mutex);
    m_percents.erase(account);
    return std::erase(m_members, account) > 0;
}

// An empty account id finds nothing, even if a member's own id is empty.
CAccount* CAccountGroup::FindAccount(int brokerId, std::string_view accountId) const
{
    std::scoped_lock guard(m_mutex);
    for (CAccount* member : m_members)
        if (member->GetBrokerID() == brokerId && !accountId.empty() && member->GetAccountID() == accountId)
            return member;
    return nullptr;
}

// The result tells whether the account is a member, not whether it moved. In a group of three, the
// first member with step -1 gets index -1 and the last with step +1 gets index 3; both are out of
// range, so nothing is swapped and the result is still true.
bool CAccountGroup::Swap(const CAccount* account, int step)
{
    std::scoped_lock guard(m_mutex);
    const auto found = std::ranges::find(m_members, account);
    if (found == m_members.end())
        return false;
    const auto index = found - m_members.begin();
    const auto other = index + step;
    if (other >= 0 && other < std::ssize(m_members))
        std::swap(m_members[index], m_members[other]);
    return true;
}

bool CAccountGroup::MoveUp(const CAccount* account)
{
    return Swap(account, -1);
}

bool CAccountGroup::MoveDown(const CAccount* account)
{
    return Swap(account, +1);
}

// Neither membership nor range is checked. An entry for an account outside the group does no harm
// to the file, because saving goes through the members.
void CAccountGroup::SetPercent(const CAccount* account, double percent)
{
    std::scoped_lock guard(m_mutex);
    m_percents[account] = percent;
}

std::vector<CAccount*> CAccountGroup::Members() const
{
    return CopyUnder(m_mutex, m_members);
}

int CAccountGroup::GetAccountCount() const
{
    std::scoped_lock guard(m_mutex);
    return static_cast<int>(m_members.size());
}

// An account without an entry yields 0, which the group editor reads as "not set".
double CAccountGroup::MemberPercent(const CAccount& member) const
{
    std::scoped_lock guard(m_mutex);
    const auto found = m_percents.find(&member);
    return found == m_percents.end() ? 0 : found->second;
}

// Members() hands over a copy, so the group's lock is already released while the accounts are
// asked for their funds. The copy lives until SumFunds returns.
std::optional<FundRow> CAccountGroup::GetFundRow(char currency) const
{
    return SumFunds(Members(), currency);
}

Path CAccountGroupDataBase::DefaultFile()
{
    return DataPath("vqkvs_accountgroup.db");
}

bool CAccountGroupDataBase::CreateTables()
{
    return m_db.MakeTables(kCreateTables, kLaterColumns);
}

bool CAccountGroupDataBase::InsertGroup(const CAccountGroup& group)
{
    std::scoped_lock guard(m_db.Lock());
    return CSQLiteQuery(m_db, "insert into AccountGroup (id, name) values (?,?)")
        .Bind(group.GetAccountID())
        .Bind(group.GetAccountName())
        .Run();
}

// The new name comes separately because the group still carries the old one at this point; it
// changes only after this update succeeds.
bool CAccountGroupDataBase::UpdateGroupName(const CAccountGroup& group, std::string_view name)
{
    std::scoped_lock guard(m_db.Lock());
    return CSQLiteQuery(m_db, "update AccountGroup set name=? where id=?").Bind(name).Bind(group.GetAccountID()).Run();
}

bool CAccountGroupDataBase::DeleteGroup(const CAccountGroup& group)
{
    std::scoped_lock guard(m_db.Lock());
    const std::string id = group.GetAccountID();
    CSQLiteQuery(m_db, "delete from GroupDetail where group_id=?").Bind(id).Run();
    return CSQLiteQuery(m_db, "delete from AccountGroup where id=?").Bind(id).Run();
}

// Replaces all of the group's rows: the old ones are deleted and the members inserted with nOrder
// 0, 1, 2 and so on, the order in which LoadGroups reads them back. One transaction covers both
// steps, as a failure after the delete would otherwise leave the group with only part of its
// members. The stored percentages go with the old rows, so SaveUserPercents has to follow.
bool CAccountGroupDataBase::SaveGroupMembers(const CAccountGroup& group)
{
    const std::string id = group.GetAccountID();
    return m_db.InTransaction([&] {
        if (!CSQLiteQuery(m_db, "delete from GroupDetail where group_id=?").Bind(id).Run())
            return false;
        CSQLiteQuery insert(m_db, kInsertMember);
        int order = 0;
        for (const CAccount* member : group.Members()) {
            // The values are bound in the order of the columns in kInsertMember, and the one
            // statement is bound again for each member.
            insert.Bind(id)
                .Bind(member->GetAccountID())
                .Bind(Format("%d", member->GetBrokerID()))
                .Bind(member->GetAccountType())
                .Bind(order++);
            if (!insert.Run())
                return false;
        }
        return true;
    });
}

// Updates existing rows only. SQLite reports success for an update that matches no row, so a
// member not yet written by SaveGroupMembers would lose its percentage without any error.
bool CAccountGroupDataBase::SaveUserPercents(const CAccountGroup& group)
{
    const std::string id = group.GetAccountID();
    return m_db.InTransaction([&] {
        CSQLiteQuery update(m_db, "update GroupDetail set UserPercent=? where group_id=? and accountID=? and "
                                  "brokerID=? and accountType=?");
        for (const CAccount* member : group.Members()) {
            update.Bind(group.MemberPercent(*member))
                .Bind(id)
                .Bind(member->GetAccountID())
                .Bind(Format("%d", member->GetBrokerID()))
                .Bind(member->GetAccountType());
            if (!update.Run())
                return false;
        }
        return true;
    });
}

// An empty result means the groups could not be read; a file without groups gives an empty vector
// instead. The database lock is held over all the queries, so groups and members are read from the
// same state.
std::optional<std::vector<CAccountGroupDataBase::LoadedGroup>> CAccountGroupDataBase::LoadGroups()
{
    std::scoped_lock guard(m_db.Lock());
    auto loaded = LoadNamedItems<LoadedGroup>(m_db, "select id, name from AccountGroup");
    if (!loaded)
        return std::nullopt;
    for (LoadedGroup& group : *loaded) {
        CSQLiteQuery members(m_db, "select accountID, brokerID, accountType, UserPercent from GroupDetail "
                                   "where group_id=? order by nOrder");
        members.Bind(group.id);
        while (members.Next()) {
            // The reads advance through the columns, so their order must match the select list:
            // account, broker, type, percentage.
            StoredMember& member = group.members.emplace_back();
            member.accountId = members.Text().substr(0, kAccountIdLength);
            // The broker number is stored as text, formatted with "%d" when saving, and is turned
            // back into a number here.
            member.brokerId = ToInt(members.Text());
            member.accountType = members.Int();
            member.percent = members.Double();
        }
    }
    return loaded;
}

// Opens the file, brings its tables up to date and builds the groups, and returns false without
// adding any group if one of these steps fails. Groups are appended to the list, so a second
// opening needs a Close before it. `resolve` is called with the manager's lock held.
bool CAccountGroupManager::Open(const Path& file, const MemberResolver& resolve)
{
    std::scoped_lock guard(m_mutex);
    if (!m_store.Open(file, {"多账户交易的账户组", "账户组需重新设置。"}) || !m_store.CreateTables())
        return false;
    const auto loaded = m_store.LoadGroups();
    if (!loaded)
        return false;
    for (const auto& stored : *loaded) {
        auto group = std::make_unique<CAccountGroup>(stored.id, stored.name);
        // A stored member that `resolve` can't match to an account is left out of the group in
        // memory; its row stays in the file until the group's members are next saved.
        for (const StoredMember& member : stored.members)
            if (CAccount* account = resolve(member)) {
                group->AddAccount(account);
                group->SetPercent(account, member.percent);
            }
        m_groups.push_back(std::move(group));
    }
    return true;
}

// Moving the owning pointers aside leaves the groups at their addresses, so a pointer handed out
// earlier still refers to a live object after this call.
void CAccountGroupManager::Close()
{
    std::scoped_lock guard(m_mutex);
    m_store.Close();
    // The groups go with the accounts they point to; windows that showed them are closed by then.
    for (auto& group : m_groups)
        m_removed.push_back(std::move(group));
    m_groups.clear();
}

// The insert comes first, so a failure throws with the list unchanged. The returned reference
// survives later additions, because the vector holds pointers and the group itself never moves.
CAccountGroup& CAccountGroupManager::AddGroup(std::string name)
{
    std::scoped_lock guard(m_mutex);
    auto group = std::make_unique<CAccountGroup>(std::move(name));
    if (!m_store.InsertGroup(*group))
        throw AccountGroupError(std::string(kGroupSaveFailed));
    m_groups.push_back(std::move(group));
    return *m_groups.back();
}

// The group is looked up by address; one that is not in the list is ignored, and the caller sees
// this as success.
void CAccountGroupManager::RemoveGroup(CAccountGroup& group)
{
    std::scoped_lock guard(m_mutex);
    const auto found = std::ranges::find_if(m_groups, [&](const auto& owned) { return owned.get() == &group; });
    if (found == m_groups.end())
        return;
    if (!m_store.DeleteGroup(group))
        throw AccountGroupError(std::string(kGroupSaveFailed));
    // Ownership is handed over before the erase, which would otherwise destroy the group while the
    // caller still holds a reference to it.
    m_removed.push_back(std::move(*found));
    m_groups.erase(found);
}

// Reports a failed write by returning false, unlike adding and removing, which throw.
bool CAccountGroupManager::RenameGroup(CAccountGroup& group, std::string name)
{
    std::scoped_lock guard(m_mutex);
    if (!m_store.UpdateGroupName(group, name))
        return false;
    group.SetName(std::move(name));
    return true;
}

// The comparison is exact, including upper and lower case, so callers trim a typed name first.
CAccountGroup* CAccountGroupManager::FindGroupByName(std::string_view name) const
{
    std::scoped_lock guard(m_mutex);
    for (const auto& group : m_groups)
        if (group->GetAccountName() == name)
            return group.get();
    return nullptr;
}

// Writes the members as they stand in the group now, so the change in memory has to be made before
// the call.
void CAccountGroupManager::SaveMembers(const CAccountGroup& group)
{
    std::scoped_lock guard(m_mutex);
    if (!m_store.SaveGroupMembers(group))
        throw AccountGroupError(std::string(kGroupSaveFailed));
}

void CAccountGroupManager::SavePercents(const CAccountGroup& group)
{
    std::scoped_lock guard(m_mutex);
    // Reported, not swallowed: a group whose percentages were lost would allocate by the old ones.
    if (!m_store.SaveUserPercents(group))
        throw AccountGroupError(std::string(kGroupSaveFailed));
}

// The list is a snapshot: groups added or removed later don't show in it, and the pointers remain
// the manager's.
std::vector<CAccountGroup*> CAccountGroupManager::Groups() const
{
    std::scoped_lock guard(m_mutex);
    return Borrowed(m_groups);
}

std::optional<std::string> CheckGroupName(std::string_view name)
{
    // The group editor trims before calling, so a name typed as blanks arrives here empty.
    if (name.empty())
        return "分组名称不能为空";
    if (name.find(';') != std::string_view::npos)
        return "分组名称不能包含逗号";
    return std::nullopt;
}

}  // namespace tt::trading::groupaccounts

#pragma once

// Account groups that the user keeps: named, ordered sets of accounts, each with an optional percentage, stored in
// "vqkvs_accountgroup.db". A group answers the account interface for all its members.

#include "trading/accounts/groupaccounts/Account.h"
#include "trading/accounts/groupaccounts/Sqlite.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace tt::trading::groupaccounts {

/// The message of a group change that could not be stored.
inline constexpr std::string_view kGroupSaveFailed = "保存账户组失败!";

/// A refused group change, with the text to show.
class AccountGroupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The sum of the members' funds in a currency; none when no member has read its funds.
std::optional<FundRow> SumFunds(std::span<CAccount* const> members, char currency);

/// A group of the user's. It does not own its members: the accounts outlive the groups.
class TT_API CAccountGroup : public CAccount {
public:
    /// A new group with a fresh id.
    explicit CAccountGroup(std::string name);
    /// A group read from the store.
    CAccountGroup(std::string id, std::string name);

    void SetName(std::string name);
    /// Appends an account unless the same account is a member already.
    void AddAccount(CAccount* account);
    /// Takes an account out; false when it was not a member.
    bool RemoveAccount(const CAccount* account);
    /// The member of a broker and account id, or null.
    CAccount* FindAccount(int brokerId, std::string_view accountId) const;
    /// Swaps a member with the one before or after it; false when it is not a member. The first does not move up,
    /// the last does not move down.
    bool MoveUp(const CAccount* account);
    bool MoveDown(const CAccount* account);
    void SetPercent(const CAccount* account, double percent);

    int GetAccountType() const override { return 0; }
    std::string GetAccountID() const override;
    std::string GetAccountName() const override;
    int GetBrokerID() const override { return 0; }
    std::string GetBrokerName() const override { return {}; }
    int GetLoginState() const override { return kLoggedIn; }
    bool IsGroup() const override { return true; }
    std::vector<CAccount*> Members() const override;
    int GetAccountCount() const override;
    double MemberPercent(const CAccount& member) const override;
    std::optional<FundRow> GetFundRow(char currency) const override;
    std::optional<PositionRow> FindPosition(std::string_view, std::string_view) const override { return {}; }
    bool SendOrders(std::span<COrderItem* const>) override { return false; }
    bool CancelOrder(const COrderItem&) override { return false; }

private:
    bool Swap(const CAccount* account, int step);

    mutable std::recursive_mutex m_mutex;
    std::string m_id;
    std::string m_name;
    std::vector<CAccount*> m_members;
    std::map<const CAccount*, double> m_percents;
};

/// A member row as the store keeps it.
struct StoredMember {
    std::string accountId;
    int brokerId = 0;
    int accountType = 0;
    double percent = 0;
};

/// "vqkvs_accountgroup.db": the groups and their members. Every value is bound as a parameter.
class TT_API CAccountGroupDataBase : public CSQLiteStore {
public:
    /// The store's file in the data root.
    static Path DefaultFile();

    bool CreateTables();
    bool InsertGroup(const CAccountGroup& group);
    bool UpdateGroupName(const CAccountGroup& group, std::string_view name);
    /// Its member rows, then its group row.
    bool DeleteGroup(const CAccountGroup& group);
    /// The members in their order, in one transaction. The rows have no percentage until SaveUserPercents.
    bool SaveGroupMembers(const CAccountGroup& group);
    bool SaveUserPercents(const CAccountGroup& group);

    /// Every group with its member rows, in the order of the members.
    struct LoadedGroup {
        std::string id;
        std::string name;
        std::vector<StoredMember> members;
    };
    std::optional<std::vector<LoadedGroup>> LoadGroups();
};

/// The account object of a stored member row: the known one, else a new one that is not logged in. Null for a type
/// that the module does not trade.
using MemberResolver = std::function<CAccount*(const StoredMember&)>;

/// The user's groups, in their order. Removed groups stay alive until the end, since windows may still hold them.
class TT_API CAccountGroupManager {
public:
    CAccountGroupManager() = default;
    CAccountGroupManager(const CAccountGroupManager&) = delete;
    CAccountGroupManager& operator=(const CAccountGroupManager&) = delete;

    /// Opens the store, makes its tables and reads its groups. A store that cannot be opened leaves no group.
    bool Open(const Path& file, const MemberResolver& resolve);
    void Close();

    /// Adds and stores a new group; throws kGroupSaveFailed when it could not be stored, and keeps nothing.
    CAccountGroup& AddGroup(std::string name);
    /// Deletes a group and its rows; throws kGroupSaveFailed when the store refused.
    void RemoveGroup(CAccountGroup& group);
    /// False when the store refused; the name then stays.
    bool RenameGroup(CAccountGroup& group, std::string name);
    CAccountGroup* FindGroupByName(std::string_view name) const;
    /// Stores a group's members in their order; throws kGroupSaveFailed.
    void SaveMembers(const CAccountGroup& group);
    /// Stores a group's percentages; throws kGroupSaveFailed.
    void SavePercents(const CAccountGroup& group);

    std::vector<CAccountGroup*> Groups() const;

private:
    mutable std::recursive_mutex m_mutex;
    CAccountGroupDataBase m_store;
    std::vector<std::unique_ptr<CAccountGroup>> m_groups;
    std::vector<std::unique_ptr<CAccountGroup>> m_removed;
};

/// Why a name typed for a group is refused: empty, or with a ';', which separates the entries of the lists.
std::optional<std::string> CheckGroupName(std::string_view name);

}  // namespace tt::trading::groupaccounts

#pragma once

// What every desk that keeps positions on file shares: a folder per position under the desk's own, holding a head
// and a detail file; a number for each made from the clock; and the take-up of a position whose file was damaged or
// cut, which is made again on the accounts that its own orders of the day name: each account's orders of the day carry
// the batch of the position that sent them. The desks give their records and files; the book gives the rest.

#include "base/Export.h"
#include "base/Paths.h"
#include "trading/core/api/AcctInfo.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tt::trading {

class CUserInfoMgr;

/// The two files of a position's folder, as every desk names them.
inline constexpr std::string_view kPositionHeadFile = "StrategyTLHead.head";
inline constexpr std::string_view kPositionDetailFile = "StrategyTLDetail.Detail";

/// The folders of the positions that lie under `root`, sorted by name: a dot folder is none.
TT_API std::vector<Path> PositionFolders(const Path& root);
/// Removes a position's two files and then its folder behind the window thread, after what was handed over for them
/// before, which so never brings them back; what cannot be removed stays.
TT_API void RemovePositionFolder(const Path& folder);
/// A position's number from the UTC time to the second, without the year (month, day, hour, minute, second in
/// decimal), stepped past those in use: two positions made within one second would share their folder.
TT_API std::int64_t NewPositionId(std::chrono::system_clock::time_point utc, const std::set<std::int64_t>& used);

/// An account and the order groups that its orders of the day carry.
struct AccountDayGroups {
    ACCTINFO account;
    std::vector<std::string> groups;
};
/// What the accounts have told of their orders of the day; nothing until each has answered.
using DayGroups = std::optional<std::vector<AccountDayGroups>>;

/// The order groups of the orders of the day of these accounts of `registry` (stock, credit, futures or option
/// accounts, each in the list of its kind), asking each again that has not answered yet. Any thread, for accounts
/// copied on the window thread.
TT_API DayGroups ReadDayGroups(const CUserInfoMgr& registry, std::span<const ACCTINFO> accounts);
/// The same for the logged-in accounts of these kinds; on the window thread.
TT_API DayGroups ReadDayGroups(const CUserInfoMgr& registry, std::initializer_list<int> types);
/// Every group of them.
TT_API std::vector<std::string> AllGroups(std::span<const AccountDayGroups> accounts);
/// The accounts whose orders of the day carry a group of the batch.
TT_API std::vector<ACCTINFO> AccountsOfBatch(std::span<const AccountDayGroups> accounts,
                                             const std::function<bool(std::string_view group)>& ofBatch);

/// An account that the rows a position kept in its detail name, by its kind and number; of `kAnyAccountType`, the
/// rows do not tell its kind.
inline constexpr int kAnyAccountType = 0;
struct KeptAccount {
    int type = 0;
    std::string number;
};
/// The account of `type` that every row of these (orders, deals) kept of a position names by its fund account;
/// nothing where they name none or more than one.
template <class... Rows>
std::optional<KeptAccount> KeptAccountOf(int type, const Rows&... rows)
{
    std::set<std::string, std::less<>> numbers;
    const auto take = [&](const auto& range) {
        for (const auto& row : range)
            if (!row.szFundAcct.empty())
                numbers.insert(row.szFundAcct.str());
    };
    (take(rows), ...);
    if (numbers.size() != 1)
        return std::nullopt;
    return KeptAccount{type, *numbers.begin()};
}
/// The accounts that a head read whole names.
inline std::vector<KeptAccount> KeptAccountsOf(std::initializer_list<const ACCTINFO*> accounts)
{
    std::vector<KeptAccount> kept;
    for (const ACCTINFO* account : accounts)
        if (!account->szAcctNo.empty())
            kept.push_back({account->nAcctType, account->szAcctNo.str()});
    return kept;
}
/// The accounts that a position's kept rows name: as they are logged in now where they are, else by kind and number
/// alone, so that the position lists under its own account and waits for it.
TT_API std::vector<ACCTINFO> AccountsKept(std::span<const AccountDayGroups> accounts,
                                          std::span<const KeptAccount> kept);

/// What the user reads of a damaged file whose position waits for its accounts' orders of the day.
inline constexpr std::string_view kTakenUpFromDayOrders =
    "将按其批号在账户的当日委托中找到其账户后恢复；当日无其委托的，按明细所记委托的账户恢复。";
/// Tells the user of a position of `desk` that neither the orders of the day nor its files name an account for,
/// listed under none, and what to do with it.
TT_API void ReportPositionWithoutAccount(std::string_view desk, std::string_view batch);

/// The positions of a desk whose head or detail could not be read at the start, each with what the desk made again
/// of it, waiting until the accounts have told their orders of the day. `Rebuilt` is the desk's: its head, and what
/// it has of the legs.
template <class Rebuilt>
class DamagedPositions {
public:
    /// Waits for the accounts whose orders of the day carry a group that `ofBatch` takes; where none do, as for a
    /// position of an earlier day, those that its detail kept (`kept`) are its own.
    void Add(Rebuilt rebuilt, std::function<bool(std::string_view group)> ofBatch, std::vector<KeptAccount> kept = {})
    {
        m_waiting.push_back({std::move(rebuilt), std::move(ofBatch), std::move(kept)});
    }
    bool Empty() const { return m_waiting.empty(); }
    void Clear() { m_waiting.clear(); }
    /// What the desk made of each one waiting.
    void ForEach(const std::function<void(const Rebuilt&)>& visit) const
    {
        for (const Waiting& waiting : m_waiting)
            visit(waiting.rebuilt);
    }

    /// Once every account has told its orders of the day, hands each position to `adopt` with the accounts whose
    /// orders carry its batch, else those that its detail kept (none where neither names one), and forgets it.
    void TakeUp(const DayGroups& day, const std::function<void(Rebuilt&&, std::vector<ACCTINFO>)>& adopt)
    {
        if (!day || m_waiting.empty())
            return;
        for (Waiting& waiting : std::exchange(m_waiting, {})) {
            std::vector<ACCTINFO> accounts = AccountsOfBatch(*day, waiting.ofBatch);
            if (accounts.empty())
                accounts = AccountsKept(*day, waiting.kept);
            adopt(std::move(waiting.rebuilt), std::move(accounts));
        }
    }

private:
    struct Waiting {
        Rebuilt rebuilt;
        std::function<bool(std::string_view group)> ofBatch;
        std::vector<KeptAccount> kept;
    };
    std::vector<Waiting> m_waiting;
};

}  // namespace tt::trading

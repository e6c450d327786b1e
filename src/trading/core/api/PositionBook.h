#pragma once

// What every desk that keeps positions on file shares: a folder per position under the desk's own, holding a head
// and a detail file; a number for each made from the clock; and the take-up of a position whose file was damaged or
// cut, which is made again on the accounts that its own orders of the day name: each account's orders of the day carry
// the batch of the position that sent them. `PositionBook` is the life of such a desk's positions, once: the desk
// gives its records, how a position is made of them, and what its pass does; the book gives the rest.

#include "base/Export.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "frameworkapi/ui/Application.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/DamagedFiles.h"
#include "trading/core/api/PeriodicWorker.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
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

/// What a position whose detail was lost, on a day whose orders hold none of its own, has of its legs once they are
/// made again from its head and the strategy that it was opened from, where its accounts' deals do not tell them.
enum class LegsFromHead {
    Quantities,  ///< each leg's security, side and quantities; what its fills cost is not known
    Securities,  ///< each leg's security and side; what it opened and holds is not known
    None,        ///< not even its legs' securities
};
/// Tells the user of such a position of `desk`, whose accounts' deals since it opened do not carry its batch either:
/// what it has of its legs, and what to do with it.
TT_API void ReportLegsFromHead(std::string_view desk, std::string_view batch, LegsFromHead legs);
/// Tells the user of such a position whose legs were made again from its accounts' deals since `openDate`, which carry
/// its batch: their quantities and costs are known, and it can be closed.
TT_API void ReportLegsFromDeals(std::string_view desk, std::string_view batch, int openDate);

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

/// What the user reads of a desk's position files that cannot be read.
struct PositionFileTexts {
    std::string_view headFile;    ///< "ETF套利头寸文件"
    std::string_view detailFile;  ///< "ETF套利头寸明细文件"
    /// What a head made again from the legs does not know, said after "已按明细恢复，": "其名称不详，" or nothing.
    std::string_view rebuiltLacks;
};

/// Keeps a folder's head file that cannot be read aside and tells the user, with what was made again of its position
/// (the batch of the head made from its legs, or nothing; `notRecovered`, its legs tell that it is not to be taken
/// up); the text, for the desk's log.
TT_API std::string ReportDamagedHead(const PositionFileTexts& texts, const Path& folder, const Path& file,
                                     std::string_view reason, std::optional<std::string_view> rebuiltBatch,
                                     bool notRecovered = false);
/// What the log says of a position whose head was lost and whose legs tell that it is not to be taken up (it never
/// sent an order).
TT_API std::string NotRecoveredText(std::string_view batch);
/// The same of a detail file, whose position waits for its accounts' orders of the day: the text, or nothing when the
/// file is missing or reads (one that reads and holds no position is logged for the program).
TT_API std::optional<std::string> ReportDamagedDetail(const PositionFileTexts& texts, const Path& folder,
                                                      std::string_view batch);

/// A position as its folder gave it: its head as read or made again from its legs, and what became of its legs.
template <class Head>
struct FoundPosition {
    Path folder;
    Head head;
    /// Its head could not be read: it was made again from the legs of its detail.
    bool headLost = false;
    /// Its detail could not be read: its legs are made again from the orders of the day of its batch.
    bool legsLost = false;
    /// The accounts whose orders of the day carry its batch, once they have told them; nothing at a plain load.
    std::optional<std::vector<ACCTINFO>> tradedOn;
};

/// What became of a position found in its folder.
enum class Adoption {
    Listed,
    Refused,     ///< not listed, its folder left as it is; the desk said why where the user is to know
    LegsUnread,  ///< its detail could not be read: a damaged one is kept aside and told, and it waits for its legs
    Later,       ///< it waits again for what the desk needs of the world to list it
};

/// The positions of a desk, kept in folders under its root: they are found there at a load, a damaged head or detail
/// is taken up, an old one dropped, each is listed in the order it came and one is current, a worker makes the desk's
/// pass over them, and the windows are told on their own thread. `Position` has `Id()` and `Head()`, and `Head` an
/// `id`.
///
/// The list and the current id may be read from any thread. Files: a head is written under `WriteEach`, and a position
/// removed with its folder under the same lock, so that no head written after its folder went makes the folder again.
/// A desk stops the worker in its own destructor, before what its pass reads goes.
template <class Head, class Position>
class PositionBook {
public:
    using Found = FoundPosition<Head>;
    using PositionPtr = std::shared_ptr<Position>;

    PositionBook(const PositionBook&) = delete;
    PositionBook& operator=(const PositionBook&) = delete;

    const Path& Root() const { return m_root; }
    Path FolderOf(std::int64_t id) const { return m_root / std::to_string(id); }

    /// The listed position of that id, or null.
    PositionPtr FindPosition(std::int64_t id) const
    {
        const std::scoped_lock lock(m_mutex);
        const auto found = std::ranges::find_if(m_positions, ById(id));
        return found == m_positions.end() ? nullptr : *found;
    }
    /// The positions, in the order they were listed.
    std::vector<PositionPtr> Positions() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_positions;
    }
    /// Their heads, read now.
    std::vector<Head> Heads() const
    {
        std::vector<Head> heads;
        for (const PositionPtr& position : Positions())
            heads.push_back(position->Head());
        return heads;
    }
    std::int64_t CurrentId() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_currentId;
    }
    PositionPtr CurrentPosition() const { return FindPosition(CurrentId()); }
    bool IsLoaded() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_loaded;
    }

protected:
    explicit PositionBook(Path root = {}) : m_root(std::move(root)) {}
    virtual ~PositionBook() = default;

    // The desk's records.

    /// The head file of a folder; nothing when it is missing or cannot be read.
    virtual std::optional<Head> ReadHead(const Path& folder) const = 0;
    /// The head of position `id` made again from the legs of its folder's detail; nothing when they cannot be read.
    virtual std::optional<Head> HeadOfDetail(const Path& folder, std::int64_t id) const = 0;
    /// The batch that the user knows a position by.
    virtual std::string BatchOf(const Head& head) const = 0;
    /// Whether an order group of the day is of the position's orders.
    virtual std::function<bool(std::string_view group)> OfBatch(const Head& head) const = 0;
    virtual PositionFileTexts FileTexts() const = 0;
    /// A line of the desk's log, which the desktop shows too.
    virtual void Log(std::string_view text, std::string_view batch, bool failed) const = 0;

    // What the desk does with them.

    /// Whether a folder is kept whose head reads so; nothing where it has no head file and no legs to make one of. A
    /// folder that is not kept is removed.
    virtual bool Keeps(const std::optional<Head>& /*head*/) const { return true; }
    /// Whether a head made again from the legs waits to be listed on the accounts that its orders name.
    virtual bool Recovers(const Head& /*rebuilt*/) const { return true; }
    /// The accounts that a waiting position's files name, its own where none of the orders of the day carries its
    /// batch (a position of an earlier day): those its detail's rows name where its head was lost at this load, else
    /// its head's.
    virtual std::vector<KeptAccount> KeptAccounts(const Found& found) const = 0;
    /// Makes the position of what a folder gave (on the accounts that traded it, when `found.tradedOn` tells them),
    /// and lists it; the desk may change `found.head` on the way.
    virtual Adoption Adopt(Found& found) = 0;
    /// A position listed from its folder, or waiting there, keeps its numbers from new positions.
    virtual void Reserve(const Head& /*head*/) {}
    /// The worker's pass over the positions.
    virtual void Pass() = 0;
    /// Runs a notice on the window thread.
    virtual void PostToWindows(std::function<void()> notice) const { PostToUiThread(std::move(notice)); }

    // The life.

    void SetRoot(Path root) { m_root = std::move(root); }
    /// True the first time until `Forget`: the positions are loaded once.
    bool BeginLoading()
    {
        const std::scoped_lock lock(m_mutex);
        return !std::exchange(m_loaded, true);
    }
    /// Finds the positions of every folder under the root, in the order of their names, until `stop` is asked; the
    /// number of folders.
    std::size_t LoadFolders(const std::stop_token& stop = {})
    {
        const std::vector<Path> folders = PositionFolders(m_root);
        for (const Path& folder : folders) {
            if (stop.stop_requested())
                break;
            LoadFolder(folder);
        }
        return folders.size();
    }
    bool HasWaiting() const
    {
        const std::scoped_lock lock(m_waitingMutex);
        return !m_waiting.Empty();
    }
    /// Once every account has told its orders of the day, makes each waiting position on the accounts whose orders
    /// carry its batch; the number listed.
    int TakeUpWaiting(const DayGroups& day)
    {
        DamagedPositions<Found> waiting;
        {
            const std::scoped_lock lock(m_waitingMutex);
            if (!day || m_waiting.Empty())
                return 0;
            waiting = std::exchange(m_waiting, {});
        }
        int listed = 0;
        waiting.TakeUp(day, [&](Found&& found, std::vector<ACCTINFO> accounts) {
            found.tradedOn = std::move(accounts);
            listed += Settle(found) ? 1 : 0;
        });
        return listed;
    }
    /// The heads of the positions that wait for their accounts.
    std::vector<Head> WaitingHeads() const
    {
        std::vector<Head> heads;
        const std::scoped_lock lock(m_waitingMutex);
        m_waiting.ForEach([&](const Found& found) { heads.push_back(found.head); });
        return heads;
    }
    /// The ids that a new position may not take: those listed, waiting or with a folder.
    std::set<std::int64_t> UsedIds() const
    {
        std::set<std::int64_t> ids;
        for (const PositionPtr& position : Positions())
            ids.insert(position->Id());
        for (const Head& head : WaitingHeads())
            ids.insert(+head.id);
        for (const Path& folder : PositionFolders(m_root))
            ids.insert(std::atoll(folder.filename().string().c_str()));
        return ids;
    }

    /// Lists a position at the end, or in the place of the one of its id, which it gives back.
    PositionPtr List(PositionPtr position)
    {
        const std::scoped_lock lock(m_mutex);
        if (const auto found = std::ranges::find_if(m_positions, ById(position->Id())); found != m_positions.end())
            return std::exchange(*found, std::move(position));
        m_positions.push_back(std::move(position));
        return nullptr;
    }
    /// Takes a position off the list and removes its files and folder, once the book's hold on it has gone; no longer
    /// current. False for one not listed.
    bool Remove(std::int64_t id)
    {
        const std::scoped_lock files(m_filesMutex);
        PositionPtr position;
        {
            const std::scoped_lock lock(m_mutex);
            const auto found = std::ranges::find_if(m_positions, ById(id));
            if (found == m_positions.end())
                return false;
            position = std::move(*found);
            m_positions.erase(found);
            if (m_currentId == id)
                m_currentId = -1;
        }
        position.reset();
        RemovePositionFolder(FolderOf(id));
        return true;
    }
    /// Runs `visit` for each position under the list's lock, which keeps the list as it is meanwhile.
    template <class Visit>
    void ForEachListed(Visit visit) const
    {
        const std::scoped_lock lock(m_mutex);
        for (const PositionPtr& position : m_positions)
            visit(*position);
    }
    /// Runs `write` for each position under the files' lock: none is removed meanwhile. The number of positions.
    template <class Write>
    int WriteEach(Write write)
    {
        const std::scoped_lock files(m_filesMutex);
        const std::vector<PositionPtr> positions = Positions();
        for (const PositionPtr& position : positions)
            write(*position);
        return static_cast<int>(positions.size());
    }

    /// The current position before and after a change of the current id.
    struct CurrentChange {
        PositionPtr before, after;
    };
    /// Makes `id` current; nothing when it is already.
    std::optional<CurrentChange> MakeCurrent(std::int64_t id)
    {
        const std::scoped_lock lock(m_mutex);
        if (id == m_currentId)
            return std::nullopt;
        CurrentChange change;
        if (const auto before = std::ranges::find_if(m_positions, ById(m_currentId)); before != m_positions.end())
            change.before = *before;
        if (const auto after = std::ranges::find_if(m_positions, ById(id)); after != m_positions.end())
            change.after = *after;
        m_currentId = id;
        return change;
    }
    /// Forgets every position, waiting or listed, and the current one, to be loaded again; the positions that were
    /// listed, for the desk to end.
    std::vector<PositionPtr> Forget()
    {
        {
            const std::scoped_lock lock(m_waitingMutex);
            m_waiting.Clear();
        }
        const std::scoped_lock lock(m_mutex);
        m_currentId = -1;
        m_loaded = false;
        return std::exchange(m_positions, {});
    }

    void StartWorker(std::chrono::milliseconds period)
    {
        m_worker.Start(period, [this] { Pass(); });
    }
    void StopWorker() { m_worker.Stop(); }
    bool IsWorkerRunning() const { return m_worker.IsRunning(); }

    /// Runs `notice` on the window thread while the book lives; workers never wait for a window.
    void Tell(std::function<void()> notice) const
    {
        PostToWindows([life = std::weak_ptr(m_life), notice = std::move(notice)] {
            if (!life.expired())
                notice();
        });
    }

private:
    static auto ById(std::int64_t id)
    {
        return [id](const PositionPtr& position) { return position->Id() == id; };
    }

    void LoadFolder(const Path& folder)
    {
        std::optional<Head> head = ReadHead(folder);
        if (!head) {
            // A damaged or missing head is made again from the legs, and listed once the accounts have told which
            // of them traded it; the folder of a damaged one is never removed for it.
            const bool damaged = FileExists(folder / std::string(kPositionHeadFile));
            std::optional<Head> rebuilt = TakeUpDamagedHead(folder);
            if (rebuilt && FindPosition(+rebuilt->id))
                return;
            if (rebuilt && Recovers(*rebuilt)) {
                Wait({.folder = folder, .head = std::move(*rebuilt), .headLost = true});
            } else if (!damaged && !Keeps(std::nullopt)) {
                if (rebuilt)
                    Log(NotRecoveredText(BatchOf(*rebuilt)), BatchOf(*rebuilt), false);
                RemovePositionFolder(folder);
            }
            return;
        }
        if (!Keeps(head)) {
            RemovePositionFolder(folder);
            return;
        }
        if (head->id <= 0 || FindPosition(+head->id))
            return;
        Found found{.folder = folder, .head = std::move(*head)};
        Settle(found);
    }

    std::optional<Head> TakeUpDamagedHead(const Path& folder) const
    {
        const auto [file, reason, id] = ExamineHeadFile(folder, kPositionHeadFile);
        std::optional<Head> head = HeadOfDetail(folder, id);
        // A head kept aside at the last start, by a program that ended before it wrote the head again, is made again
        // from the legs in the same way; the user was told then.
        if (!FileExists(file))
            return head;
        const std::string batch = head ? BatchOf(*head) : std::string();
        const std::string text =
            ReportDamagedHead(FileTexts(), folder, file, reason,
                              head ? std::optional<std::string_view>(batch) : std::nullopt, head && !Recovers(*head));
        Log(text, batch, true);
        return head;
    }

    /// Adopts what a folder gave; true when it was listed.
    bool Settle(Found& found)
    {
        switch (Adopt(found)) {
        case Adoption::Listed: Reserve(found.head); return true;
        case Adoption::Refused: return false;
        case Adoption::Later: Wait(std::move(found)); return false;
        case Adoption::LegsUnread: break;
        }
        const std::string batch = BatchOf(found.head);
        if (const auto text = ReportDamagedDetail(FileTexts(), found.folder, batch))
            Log(*text, batch, true);
        else if (FileExists(found.folder / std::string(kPositionDetailFile)))
            return false;
        found.legsLost = true;
        Wait(std::move(found));
        return false;
    }

    void Wait(Found found)
    {
        Reserve(found.head);
        auto ofBatch = OfBatch(found.head);
        std::vector<KeptAccount> kept = KeptAccounts(found);
        const std::scoped_lock lock(m_waitingMutex);
        m_waiting.Add(std::move(found), std::move(ofBatch), std::move(kept));
    }

    Path m_root;
    mutable std::mutex m_mutex;  ///< the list, the current id, the loaded flag
    std::vector<PositionPtr> m_positions;
    std::int64_t m_currentId = -1;
    bool m_loaded = false;
    /// Held while heads are written, and while a removed position and its folder go.
    std::mutex m_filesMutex;
    mutable std::mutex m_waitingMutex;
    DamagedPositions<Found> m_waiting;  ///< the positions whose files were damaged, waiting for their accounts
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    PeriodicWorker m_worker;
};

}  // namespace tt::trading

#pragma once

// The one owner of all arbitrage positions: the heads of every position read or made in this run, the running orders
// bound to them, the position files "<id>.arbsys" under "IndexArbitrage\FutStockArbInfo", the batch numbers, and the
// plug-in's cancel-and-chase service. Its worker totals the selected head every second (all heads every 30th second)
// and writes the files of the orders whose revision rose; the windows call everything else on their thread.

#include "base/Paths.h"
#include "common/SaveDataFile.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/core/api/OrderGroups.h"
#include "trading/core/api/PassWait.h"
#include "trading/core/cancelchase/api/KCDMgr.h"

#include <map>
#include <optional>
#include <set>

namespace tt::trading::indexarbitrage {

class CCombMgr;
class CFutMgr;

/// The blocks of a position file.
enum PositionBlock : std::uint32_t {
    BLOCK_HEAD = 10,
    BLOCK_DETAILS = 11,
    BLOCK_DEALS = 12,
    BLOCK_LEGS = 13,
    BLOCK_FIRST_ITEMS = 101,  ///< then one block for each leg that has items, in leg order
};
inline constexpr std::uint32_t kMostBlockRecords = 2000;
inline constexpr std::string_view kPositionFileTitle = "设置文件";
inline constexpr std::string_view kPositionExtension = ".arbsys";

/// What a position file holds.
struct PositionFile {
    ARBHEAD head;
    std::vector<ARBDETAIL> details;
    std::vector<ARBTRADEROW> deals;
    std::vector<ARBLEG> legs;
    std::vector<std::vector<ARBORDERITEM>> items;  ///< of each leg
};
/// The image of a file; the head's account records keep only what the next login can use.
SaveDataFile MakePositionFile(const PositionFile& position);
/// Nothing when the head, the rows or the legs are missing.
std::optional<PositionFile> ReadPositionFile(const SaveDataFile& file);
/// Takes today's deals out of the base of each row, since matching them again adds them back.
void RecomputeBases(std::vector<ARBDETAIL>& details, int today);
/// Whether a file name is one of a position: the 14-digit id and ".arbsys".
bool IsPositionFileName(std::string_view name);
/// The id that a position file's name carries.
std::int64_t IdOfPositionFile(std::string_view name);
/// The kind of account, stock or credit, that a head's stock legs trade; `fallback` for a head that does not say.
int StockSideType(const ARBHEAD& head, int fallback);
/// The running order of a position read from its file at `now` (yyyymmddhhmmss), its rows' bases recomputed for that
/// day: it takes up the account's orders of the day that went out before then.
std::unique_ptr<CArbitragyInfo> ReadBackOrder(const DeskQuotes& quotes, PositionFile& position, std::int64_t now,
                                              CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings);

/// The group (7 characters), among those of the accounts' orders of the day that bear the desk's prefix and that no
/// position `known` has, of the position whose file named `id` (yyyymmddhhmmss) and could not be read: the group whose
/// first order went first, on that day, at or after that second. Nothing when there is none.
std::optional<std::string> LostGroup(std::int64_t id, const std::set<std::string>& known,
                                     std::span<const tagAns_Fun1113> futures, std::span<const tagAns_Fun1024> stocks);
/// The legs of a position of that group as its orders of the day give them: the contract first, then one leg for each
/// stock, on the side of its first order, ordered what its orders on that side ordered less what was cancelled of
/// them. None when the group's orders order nothing.
std::vector<ARBLEG> LegsOfDayOrders(std::string_view group, std::span<const tagAns_Fun1113> futures,
                                    std::span<const tagAns_Fun1024> stocks, int stockType);

/// The position that the windows act on: its head and the order that runs it.
struct CurrentPosition {
    ARBHEAD head;
    CArbitragyInfo* order = nullptr;
};

class CArbSystemMgr {
public:
    /// The positions of the current accounts of `accounts`, whose waves go with `settings`; a new one takes the
    /// current basket of `baskets` and the arbitrage contract's index of `futures`.
    CArbSystemMgr(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const CCombMgr& baskets,
                  const CFutMgr& futures, const DeskQuotes& quotes);
    /// Writes what changed, ends every thread and forgets every position.
    ~CArbSystemMgr();
    CArbSystemMgr(const CArbSystemMgr&) = delete;
    CArbSystemMgr& operator=(const CArbSystemMgr&) = delete;

    /// Makes the folders, the cancel service and the worker, which reads the files first. Once.
    bool Init();
    /// The same with a folder and clock of the caller's, for tests.
    bool Init(const Path& root, std::function<std::int64_t()> now);
    const Path& PositionFolder() const { return m_folder; }

    std::int64_t MakeArbId() const;
    /// Without a prefix a position's batch number ("00D" and four digits); with one, a wave's (and four characters).
    std::string MakeBatchNo(std::string_view prefix = {});
    std::string BatchNo() const;

    /// Copies of the heads of the current accounts, as the head list shows them.
    std::vector<ARBHEAD> GetHeads() const;
    std::optional<ARBHEAD> GetHead(int index) const;
    std::optional<ARBHEAD> GetCurHead() const;
    int GetCurIndex() const;
    int GetHeadCount() const;
    CArbitragyInfo* GetArbInfo(int index) const;
    CArbitragyInfo* GetCurArbInfo() const;
    /// The current head with the order that runs it, read together; nothing while either is missing.
    std::optional<CurrentPosition> GetCurPosition() const;
    /// The same, once its own accounts are as they are logged in now (`CUserInfoMgr::Renewed`): an account logged out
    /// and in again on the home page goes on, in its head and in what its order sends and asks through, on its new
    /// link. For the window thread, before anything of the position is checked and sent.
    std::optional<CurrentPosition> RenewCurPosition();
    /// Makes a head current: its order is refreshed every second, the one before every 30 s.
    bool Select(int index);
    bool SetHeadPrices(int index, const ARBCLOSEPRICES& prices);
    bool SetCurHeadPrices(const ARBCLOSEPRICES& prices);

    /// A window is told of NOTICE_ARB_CHANGED, NOTICE_ARB_CREATED and NOTICE_ARB_ACCOUNTS, and of each order's passes.
    bool AddObserver(HWND window);
    LRESULT Notify(WPARAM wParam, LPARAM lParam = 0, HWND window = 0) const;

    /// A new position from the legs of the order being built, made on the futures account and the stock-side account
    /// given (a stock or a credit account), which it keeps whichever the desk shows later; listed at once and sent once
    /// its file is on disk. `created` hears false when nothing could be sent, or when an order manager is missing
    /// (nothing is sent then, and it hears at once); the position is then gone again.
    void CreateArb(int date, int time, std::span<const ARBLEG> legs, const ACCTINFO& futures, const ACCTINFO& stock,
                   std::function<void(bool created)> created);
    /// Removes a current head, its order and, when asked, its file.
    bool DeleteArb(int index, bool deleteFile);
    /// Shows the positions of the accounts now current; 0 when nothing changed.
    int OnAccountChanged();

    /// Writes the file of every position whose order's revision rose, of the accounts shown or not, after a save that
    /// is under way; 0 when there is no position.
    int SaveAll();
    /// The same files handed to the writer behind the window thread: nothing waits for them.
    void SaveAllBehind();
    bool LoadFile(const Path& path);
    /// Reads the position files that were in the folder when the manager started, in the order of their names.
    bool LoadAll();
    void CalcSummary(int index);
    void CalcAllSummaries();
    /// One cycle of the worker; false, having done nothing, while no position is selected.
    bool Step();
    /// Asks the selected position's accounts for the deals, orders and positions that its passes read.
    void RequestAnswers();
    /// The files that could not be read at start, for the message the user sees.
    std::vector<std::string> TakeUnreadFiles();

    CKCDMgr* KCDMgr() const { return m_kcd.get(); }
    /// What the cancel service says of an entry: the order is found by the entry's batch number.
    void OnKCDDone(const KCDINFO& entry, ChaseResult result);

private:
    /// Removes a position that CreateArb listed and whose wave sent nothing, with the file written for it.
    void ForgetUnsent(std::int64_t id);
    void Run(std::stop_token stop);
    Path FileOf(std::int64_t id) const;
    /// A file to write, and the revision that it holds.
    struct PositionDue {
        int revision = 0;
        PositionFile position;
    };
    /// The copies of the heads whose order's revision rose since its last save, whichever accounts are shown: a
    /// position taken up or running on accounts not shown is written too; under m_lock.
    std::vector<PositionDue> DuePositions() const;
    /// The position files in the folder, sorted by name, as the program sees them with what waits to be written.
    static std::vector<Path> SavedFiles(const Path& folder);
    /// The files that SaveAll would write, taken as written.
    std::vector<FileImage> DueFiles();
    CArbitragyInfo* FindByBatch(std::string_view batchNo) const;
    bool AccountsMatch(const ARBHEAD& head) const;
    /// Lists a head whose accounts match the current ones, its order running on its own accounts' links; under
    /// m_lock.
    void ListCurrent(ARBHEAD& head, CArbitragyInfo& order);
    void StopOrders();
    /// Keeps a position file that cannot be read aside and tells the user; its position waits for its orders of the
    /// day.
    void KeepLost(const Path& path, const std::string& reason);
    /// Takes up each position whose file was lost on the accounts whose orders of the day carry its group, once every
    /// logged-in account has told its day; on the worker.
    void TakeUpLost();
    /// Makes a position of a lost file from its group's legs on those accounts, listed and written as one read back;
    /// under m_lock.
    void AdoptLost(std::int64_t id, const std::string& group, std::vector<ARBLEG> legs, const ACCTINFO& futures,
                   const ACCTINFO& stock);
    /// Takes up the side that a position taken up from the other side's orders alone lacks, from the first account of
    /// its kind that logged in since and whose orders of the day carry its group: the legs of those orders with their
    /// fills, as the take-up makes them, the position listed again under its accounts and written at once. Nothing
    /// is sent; on the worker.
    void TakeUpMissingSides();
    /// Puts the side's legs made of an account's orders of the day into a position and its head, which it gives the
    /// account; under m_lock.
    void TakeUpSide(ARBHEAD& head, CArbitragyInfo& order, const ACCTINFO& account, std::vector<ARBLEG> legs);
    /// The index row of a contract's family; an empty row for a contract of none.
    FUTROW IndexRowOf(std::string_view contract) const;
    /// Notes the logged-in futures, stock and credit accounts with their queries; under m_lock.
    void NoteQueries();
    /// Lists the heads whose accounts are those shown, with nothing selected; under m_lock.
    void ListShownAccounts();

    CFut2StockUserInfoMgr& m_accounts;
    CTradeSetMgr& m_settings;
    const CCombMgr& m_baskets;
    const CFutMgr& m_futures;
    const DeskQuotes& m_quotes;
    mutable std::recursive_mutex m_lock;  ///< before any order's lock
    int m_selected = -1;
    std::string m_batchNo;
    std::string m_waveBatchNo;
    std::optional<OrderGroupCounter> m_groups;
    std::vector<ARBHEAD> m_heads;  ///< of the current accounts
    std::map<std::int64_t, CArbitragyInfo*> m_current;
    std::vector<ARBHEAD> m_allHeads;
    std::map<std::int64_t, std::unique_ptr<CArbitragyInfo>> m_all;
    Path m_folder;
    std::vector<Path> m_saved;  ///< found at start, until the worker reads them
    /// The ids of the files found at start, read or not, readable or not: no position made since takes one of them.
    std::set<std::int64_t> m_listed;
    int m_cycle = 0;
    Observer m_observers;                                  ///< which every order tells too
    std::optional<ACCTINFO> m_futAccount, m_stockAccount;  ///< the current accounts, as last seen on the window thread
    /// A logged-in account that may have traded a position whose file was lost, with its queries.
    struct AccountSide {
        ACCTINFO account;
        std::shared_ptr<IDataMgr> queries;
    };
    std::vector<AccountSide> m_futSides;    ///< the futures accounts
    std::vector<AccountSide> m_stockSides;  ///< the stock and credit accounts
    /// Whether all these accounts have told their orders of the day, each asked again that has not.
    static bool DayOrdersAnswered(const std::vector<AccountSide>& futures, const std::vector<AccountSide>& stock);
    /// The accounts, by number and link, whose orders of the day were looked through for the sides that positions
    /// lack: an account is looked through again only once it logged in again.
    std::set<std::pair<std::string, int>> m_sidesSought;
    std::vector<std::int64_t> m_lost;  ///< the ids of files that could not be read
    std::set<std::int64_t> m_failedWrites;
    std::vector<std::string> m_unread;
    std::function<std::int64_t()> m_now;
    std::unique_ptr<CKCDMgr> m_kcd;
    PassWait m_pause;
    std::jthread m_worker;
    /// Held while files are written, and by a deletion: an order is never written after, or while, it goes.
    std::mutex m_writeLock;
};

}  // namespace tt::trading::indexarbitrage

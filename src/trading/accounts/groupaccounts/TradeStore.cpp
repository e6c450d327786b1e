/*
 * Writes batches, their group orders, real orders, fill numbers, chase settings and order reports
 * to one SQLite file behind the caller, and reads the batches back into CTask objects. A write
 * call copies its arguments into a job and queues it; the thread in Run executes the queued jobs,
 * through the On... methods, in shared transactions. m_mutex guards the queue, the batch numbers
 * and the index of inserts not yet begun; the connection has its own lock, taken first where both
 * are held. Batches are loaded on the calling thread once Flush has seen the queue drain. A write
 * is dropped unless Open has succeeded, and Close still lets the queued ones finish.
 */
#include "trading/accounts/groupaccounts/TradeStore.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Workers.h"
#include "base/WriteBehind.h"
#include "trading/core/api/TradeTexts.h"

#include <filesystem>
#include <functional>
#include <utility>

namespace tt::trading::groupaccounts {
namespace {

// An existing table is left as it is by IF NOT EXISTS, so a column added to these texts would
// reach new files only; such a column belongs in kLaterColumns. The primary keys carry meaning for
// the writes below: "insert or replace" finds its row by them, and a plain insert of a stored key
// is refused. ExchangeOrderInfo has no key, so repeated reports add rows.
constexpr std::string_view kCreateTables[] = {
    "create table IF NOT EXISTS ExchangeOrderInfo (brokerID varchar(16), accountID varchar(32), "
    "chOrderNumber varchar(32), chOrderGroup varchar(32), nFunID int, nDate int, nTime int, chStatus varchar(32), "
    "chStockCode varchar(32), cFlag varchar(4), chTradeFlag varchar(16), nOrderVolumn int, nOrderPrice int, "
    "chErrMsg varchar(64), chMarketType varchar(4));",
    "create table IF NOT EXISTS Task (chBatchNO varchar(16) not null, nSN int, chSide varchar(4), "
    "chCode varchar(32), chMarket varchar(8), chMarketType varchar(4), chObjectName varchar(64), "
    "iOrderVolumn bigint, nDate int, nOrderTimeInSeconds int, szTxtStatus varchar(64), chAllocName varchar(128), "
    "chPrimitiveAllocName varchar(64), chAllocParamterInfo varchar(64), bRadomPrice int, "
    "dOtherPrice decimal(16,6), dOrderAmount decimal(32,2), chAccountName varchar(64), nTaskStatus int, "
    "nCanCancelOrderCount int, nErrorOrderCount int, nAccountCount int, dIncome decimal(32,2), "
    "dMadeAmount decimal(32,2), nSelectedGroupOrderItems int, chBrokerID varchar(64), chAccountID varchar(64), "
    "iMadeVolumn bigint, dMadeAvgPrice decimal(32,6), primary key (chBatchNO));",
    "create table IF NOT EXISTS GroupOrder (chBatchNO varchar(32) not null, nSN int not null, "
    "szAcctName varchar(32), szBlokerName varchar(128), chRemark varchar(64), szTxtStatus varchar(64), "
    "dIncome decimal(32,2), dTotalOrderAmount decimal(32,2), nErrorOrderCount int, nCanCancelOrderCount int, "
    "bIsSelected int, chBrokerID varchar(64), chAccountID varchar(64), chUserID varchar(64), chSide int, "
    "chCode varchar(32), chMarket varchar(4), chMarketType varchar(4), chObjectName varchar(64), "
    "iOrderVolumn bigint, dOrderPrice decimal(32,6), chPriceFlag int, chOCFlag int, chAdditionFlag int, "
    "iMadeVolumn bigint, dMadeAmount decimal(32,2), dMadeAvgPrice decimal(32,6), chStatus int, "
    "chOrderNumber varchar(32), nOrderTimeInSeconds bigint, nObjectType int, nDec int, "
    "primary key (chBatchNO, nSN));",
    "create table IF NOT EXISTS ProcessedOrder (chBatchNO varchar(32) not null, "
    "chOrderNumberID varchar(256) not null, primary key (chBatchNO, chOrderNumberID));",
    "create table IF NOT EXISTS TrueOrder (chBatchNO varchar(32) not null, nGroupSN int not null, "
    "nSN int not null, bIsSelected int, chBrokerID varchar(64), chAccountID varchar(64), chUserID varchar(64), "
    "chSide int, chCode varchar(32), chMarket varchar(4), chMarketType varchar(4), chObjectName varchar(64), "
    "iOrderVolumn bigint, dOrderPrice decimal(32,6), chPriceFlag int, chOCFlag int, chAdditionFlag int, "
    "iMadeVolumn bigint, dMadeAmount decimal(32,2), dMadeAvgPrice decimal(32,6), chStatus int, "
    "chOrderNumber varchar(32), nOrderTimeInSeconds bigint, nObjectType int, nDec int, chRemark varchar(64), "
    "chOrderSource varchar(32), nOrderSourceFlag int, primary key (chBatchNO, nGroupSN, nSN));",
    "create table IF NOT EXISTS TrueOrderTransaction (chBatchNo varchar(64) not null, nGroupSN int not null, "
    "nSN int not null, chMadeNumber varchar(64) not null, primary key (chBatchNo, nGroupSN, nSN, chMadeNumber));",
    "create table IF NOT EXISTS ChaseSetting (chBatchNO varchar(32) not null, nSN int not null, chSide int, "
    "chFlag int, szText varchar(16), nSource int, nOffset int, primary key (chBatchNO, nSN));",
};

// These columns are in none of the create texts, yet the statements below name them, so they must
// exist before the first insert, update or select.
constexpr LaterColumn kLaterColumns[] = {{"Task", "szCombinationName", "varchar(64)"},
                                         {"Task", "nFirstOrderDate", "int"},
                                         {"TrueOrder", "nOrderDate", "int"},
                                         {"TrueOrderTransaction", "nOrderDate", "int"}};

/// One column of a stored record: its name, and how its field is written and read. Plain functions: a store binds
/// some sixty columns for each real order.
template <class Record>
struct StoredColumn {
    std::string_view name;
    // Binds to the statement's next placeholder, so the columns must be bound in the order in
    // which the SQL text names them.
    void (*bind)(CSQLiteQuery&, const Record&);
    // Takes the next column of the result row, so it too depends on the order of the select list.
    void (*read)(CSQLiteQuery&, Record&);
};

// The field's type picks the overload. A char field matches none of them, because a non-const
// reference does not convert, so using Plain on one fails to compile and the choice between AsText
// and AsCode has to be made.
template <std::size_t N>
void ReadField(CSQLiteQuery& query, FixedText<N>& field)
{
    query.Read(field);
}
inline void ReadField(CSQLiteQuery& query, int& field)
{
    field = query.Int();
}
inline void ReadField(CSQLiteQuery& query, std::int64_t& field)
{
    field = query.Int64();
}
inline void ReadField(CSQLiteQuery& query, double& field)
{
    field = query.Double();
}
// Any non-zero integer reads as true.
inline void ReadField(CSQLiteQuery& query, bool& field)
{
    field = query.Int() != 0;
}

/// A field stored as it is: text, integer or real.
template <class Record, auto Member>
StoredColumn<Record> Plain(std::string_view name)
{
    // Member is a template argument, so the lambdas capture nothing and convert to the plain
    // function pointers of StoredColumn.
    return {name, [](CSQLiteQuery& query, const Record& row) { query.Bind(row.*Member); },
            [](CSQLiteQuery& query, Record& row) { ReadField(query, row.*Member); }};
}

/// A one-character field stored as a text of that character.
template <class Record, auto Member>
StoredColumn<Record> AsText(std::string_view name)
{
    // The column holds a readable letter: a field of 'B' is stored as the text B. The Task table
    // keeps chSide this way, while GroupOrder and TrueOrder keep theirs as a number.
    return {name, [](CSQLiteQuery& query, const Record& row) { query.BindChar(row.*Member); },
            [](CSQLiteQuery& query, Record& row) { row.*Member = query.Char(); }};
}

/// A one-character field stored as its code.
template <class Record, auto Member>
StoredColumn<Record> AsCode(std::string_view name)
{
    // A field of 'B' is stored as 66. Changing a column between AsText and AsCode would misread
    // the rows that existing files hold.
    return {name, [](CSQLiteQuery& query, const Record& row) { query.BindCode(row.*Member); },
            [](CSQLiteQuery& query, Record& row) { row.*Member = query.Code(); }};
}

template <class Record>
using StoredColumns = std::vector<StoredColumn<Record>>;

// The columns of each record, in the order of the tables' columns. The columns keep the names that stored files hold,
// misspellings included; the fields that they bind may be named otherwise.
/// Kept apart from OrderColumns: the Task table holds some of the order's fields, in a column order of its own.
const StoredColumns<CTaskData>& TaskColumns()
{
    using T = CTaskData;
    // The key chBatchNO is left out because its place differs by statement: inserts and selects
    // have it first, updates have it last, in the where clause. The callers bind or read it
    // themselves.
    static const StoredColumns<T> columns = {
        Plain<T, &T::nSN>("nSN"),
        AsText<T, &T::chSide>("chSide"),
        Plain<T, &T::chCode>("chCode"),
        Plain<T, &T::chMarket>("chMarket"),
        AsText<T, &T::chMarketType>("chMarketType"),
        Plain<T, &T::chObjectName>("chObjectName"),
        Plain<T, &T::orderVolume>("iOrderVolumn"),
        {"nDate", [](CSQLiteQuery& query, const T& row) { query.Bind(row.stOrderTime.date); },
         [](CSQLiteQuery& query, T& row) { row.stOrderTime.date = query.Int(); }},
        {"nOrderTimeInSeconds", [](CSQLiteQuery& query, const T& row) { query.Bind(row.nOrderTime); },
         [](CSQLiteQuery& query, T& row) {
             // One stored column fills two fields. nOrderTime keeps the value as stored, while the
             // time in stOrderTime is held at zero or above: 34200 gives 34200 in both, -1 gives
             // -1 and 0.
             row.nOrderTime = query.Int();
             row.stOrderTime.time = std::max(row.nOrderTime, 0);
         }},
        Plain<T, &T::szTxtStatus>("szTxtStatus"),
        Plain<T, &T::chAllocName>("chAllocName"),
        Plain<T, &T::chPrimitiveAllocName>("chPrimitiveAllocName"),
        Plain<T, &T::allocationParameters>("chAllocParamterInfo"),
        Plain<T, &T::randomPrice>("bRadomPrice"),
        Plain<T, &T::dOtherPrice>("dOtherPrice"),
        Plain<T, &T::dOrderAmount>("dOrderAmount"),
        Plain<T, &T::chAccountName>("chAccountName"),
        Plain<T, &T::nTaskStatus>("nTaskStatus"),
        Plain<T, &T::nCanCancelOrderCount>("nCanCancelOrderCount"),
        Plain<T, &T::nErrorOrderCount>("nErrorOrderCount"),
        Plain<T, &T::nAccountCount>("nAccountCount"),
        Plain<T, &T::dIncome>("dIncome"),
        Plain<T, &T::filledAmount>("dMadeAmount"),
        Plain<T, &T::nSelectedGroupOrderItems>("nSelectedGroupOrderItems"),
        Plain<T, &T::chBrokerID>("chBrokerID"),
        Plain<T, &T::chAccountID>("chAccountID"),
        Plain<T, &T::filledVolume>("iMadeVolumn"),
        Plain<T, &T::avgFillPrice>("dMadeAvgPrice"),
        Plain<T, &T::szCombinationName>("szCombinationName"),
        Plain<T, &T::nFirstOrderDate>("nFirstOrderDate"),
    };
    return columns;
}

/// What a group order keeps beside the fields of an order.
const StoredColumns<CGroupOrder>& GroupColumns()
{
    using G = CGroupOrder;
    // nOrderTimeInSeconds is bound from sendTime here and from nOrderTime in RealColumns. It must
    // stay out of OrderColumns, or the joined statements would name the column twice.
    static const StoredColumns<G> columns = {
        Plain<G, &G::szAcctName>("szAcctName"),
        Plain<G, &G::brokerName>("szBlokerName"),
        Plain<G, &G::chRemark>("chRemark"),
        Plain<G, &G::szTxtStatus>("szTxtStatus"),
        Plain<G, &G::dIncome>("dIncome"),
        Plain<G, &G::dTotalOrderAmount>("dTotalOrderAmount"),
        Plain<G, &G::nErrorOrderCount>("nErrorOrderCount"),
        Plain<G, &G::nCanCancelOrderCount>("nCanCancelOrderCount"),
        Plain<G, &G::sendTime>("nOrderTimeInSeconds"),
    };
    return columns;
}

/// The fields that group orders and real orders share. Each keeps its time in a unit of its own, in its own column.
const StoredColumns<COrderItem>& OrderColumns()
{
    using O = COrderItem;
    // chBatchNO and the serial numbers are missing on purpose: a group order is keyed by two
    // values and a real order by three, and the callers bind those.
    static const StoredColumns<O> columns = {
        Plain<O, &O::bIsSelected>("bIsSelected"),
        Plain<O, &O::chBrokerID>("chBrokerID"),
        Plain<O, &O::chAccountID>("chAccountID"),
        Plain<O, &O::chUserID>("chUserID"),
        AsCode<O, &O::chSide>("chSide"),
        Plain<O, &O::chCode>("chCode"),
        Plain<O, &O::chMarket>("chMarket"),
        AsText<O, &O::chMarketType>("chMarketType"),
        Plain<O, &O::chObjectName>("chObjectName"),
        Plain<O, &O::orderVolume>("iOrderVolumn"),
        Plain<O, &O::dOrderPrice>("dOrderPrice"),
        AsCode<O, &O::chPriceFlag>("chPriceFlag"),
        AsCode<O, &O::chOCFlag>("chOCFlag"),
        AsCode<O, &O::chAdditionFlag>("chAdditionFlag"),
        Plain<O, &O::filledVolume>("iMadeVolumn"),
        Plain<O, &O::filledAmount>("dMadeAmount"),
        Plain<O, &O::avgFillPrice>("dMadeAvgPrice"),
        AsCode<O, &O::chStatus>("chStatus"),
        Plain<O, &O::chOrderNumber>("chOrderNumber"),
        Plain<O, &O::nObjectType>("nObjectType"),
        Plain<O, &O::nDec>("nDec"),
    };
    return columns;
}

/// What a real order keeps beside the fields of an order.
const StoredColumns<COrderItem>& RealColumns()
{
    using O = COrderItem;
    // nOrderDate is one of the columns added later. Its place in this list is free, since the
    // statements name their columns and do not rely on the table's own order.
    static const StoredColumns<O> columns = {
        Plain<O, &O::nOrderTime>("nOrderTimeInSeconds"), Plain<O, &O::chRemark>("chRemark"),
        Plain<O, &O::chOrderSource>("chOrderSource"),    Plain<O, &O::nOrderSourceFlag>("nOrderSourceFlag"),
        Plain<O, &O::nOrderDate>("nOrderDate"),
    };
    return columns;
}

// Keeps the order of the list, which is what lets the SQL text and the binding agree.
template <class Record>
std::vector<std::string_view> NamesOf(const StoredColumns<Record>& columns)
{
    std::vector<std::string_view> names;
    for (const auto& column : columns)
        names.push_back(column.name);
    return names;
}

// Row is a parameter apart from Record so that a derived object can be written with the list of
// its base: a CGroupOrder goes through OrderColumns as a COrderItem.
template <class Record, class Row>
void BindAll(CSQLiteQuery& query, const StoredColumns<Record>& columns, const Row& row)
{
    for (const auto& column : columns)
        column.bind(query, row);
}

// The caller first reads the key columns that its select puts in front; reading starts at whatever
// column is next.
template <class Record, class Row>
void ReadAll(CSQLiteQuery& query, const StoredColumns<Record>& columns, Row& row)
{
    for (const auto& column : columns)
        column.read(query, row);
}

// Built at program start from the same lists that bind and read, so a column added to a list
// enters the SQL text, the binding and the reading together. It must also exist in the table. The
// views point at string literals, which outlive them.
const std::vector<std::string_view> kTaskColumns = NamesOf(TaskColumns());
const std::vector<std::string_view> kGroupColumns = NamesOf(GroupColumns());
const std::vector<std::string_view> kOrderColumns = NamesOf(OrderColumns());
const std::vector<std::string_view> kRealOrderColumns = NamesOf(RealColumns());

// Applies the format to each name and joins the results across the lists: {a, b} and {c} with
// "%s=?" give "a=?, b=?, c=?".
std::string Join(std::initializer_list<std::span<const std::string_view>> lists, std::string_view format)
{
    std::string text;
    for (const auto& list : lists)
        for (std::string_view column : list) {
            // Testing the text instead of an index puts the separator between two lists as well as
            // inside one.
            if (!text.empty())
                text += ", ";
            text += Format(format, column);
        }
    return text;
}

// A count of 3 gives "?,?,?", and 0 gives an empty text.
std::string Placeholders(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += i ? ",?" : "?";
    return text;
}

// With kRealKey alone and the table TrueOrder this gives "insert into TrueOrder (chBatchNO,
// nGroupSN, nSN) values (?,?,?)". Values must be bound list by list in the order passed here.
std::string InsertSql(std::string_view table, std::initializer_list<std::span<const std::string_view>> lists,
                      std::string_view verb = "insert")
{
    std::size_t count = 0;
    for (const auto& list : lists)
        count += list.size();
    return Format("%s into %s (%s) values (%s)", verb, table, Join(lists, "%s"), Placeholders(count));
}

// The set list comes before the where clause, so the fields are bound first and the key values
// last, the reverse of an insert. For one column nSN: "update Task set nSN=? where chBatchNO=?".
std::string UpdateSql(std::string_view table, std::initializer_list<std::span<const std::string_view>> lists,
                      std::string_view where)
{
    return Format("update %s set %s where %s", table, Join(lists, "%s=?"), where);
}

constexpr std::string_view kKey[] = {"chBatchNO"};
// A plain insert, so that a fill number already stored for the same order is refused and the row
// there keeps its date.
constexpr std::string_view kInsertFillNumber =
    "insert into TrueOrderTransaction (chBatchNo, nGroupSN, nSN, chMadeNumber, nOrderDate) values (?,?,?,?,?)";
// The same columns as the primary key of GroupOrder, so "insert or replace" exchanges exactly the
// row of that batch and number.
constexpr std::string_view kGroupKey[] = {"chBatchNO", "nSN"};
constexpr std::string_view kRealKey[] = {"chBatchNO", "nGroupSN", "nSN"};

// Group columns first, then order columns, as in the insert, update and select statements for
// GroupOrder. Swapping the two calls would shift values into the wrong columns.
void BindGroupFields(CSQLiteQuery& query, const CGroupOrder& order)
{
    BindAll(query, GroupColumns(), order);
    BindAll(query, OrderColumns(), order);
}

// Here the shared order columns come first, unlike in BindGroupFields; the TrueOrder statements
// join their lists in this order.
void BindRealFields(CSQLiteQuery& query, const COrderItem& order)
{
    BindAll(query, OrderColumns(), order);
    BindAll(query, RealColumns(), order);
}

}  // namespace

CGroupAccountsTradeDataBase::~CGroupAccountsTradeDataBase()
{
    // The errand queued by Close uses this object's thread and connection, so the members must
    // live until it has ended.
    Close();
    // Its own close only: it may go on an errand of the writer itself, beside others of the same file.
    if (m_closed.valid())
        m_closed.wait();
}

Path CGroupAccountsTradeDataBase::DefaultFile()
{
    return DataPath("GroupAccounts\\GroupAccountsTrade.db");
}

Path CGroupAccountsTradeDataBase::DailyFile(int date)
{
    return DataPath(Format("GroupAccounts\\%d\\GroupAccountsTrade.db", date));
}

// Copies the daily file into place when the lasting one does not exist yet. True means that a copy
// was made; an existing target, a missing source or a failed copy all give false. The error_code
// overloads keep file system errors from throwing.
bool CGroupAccountsTradeDataBase::TakeOverDailyStore(const Path& file, const Path& daily)
{
    std::error_code error;
    if (std::filesystem::exists(file, error) || !std::filesystem::is_regular_file(daily, error))
        return false;
    // copy_file does not create folders, so the target's folder has to be there first.
    static_cast<void>(CreateFolder(file.parent_path()));
    return std::filesystem::copy_file(daily, file, std::filesystem::copy_options::skip_existing, error);
}

// Gives stored rows the date by which LoadOrderItems matches fills to their order. Orders and
// fills must get the same date, or the fills would no longer be found. Orders without an order
// number are left as they are.
void CGroupAccountsTradeDataBase::StampOrderDate(int date)
{
    // The updates run on the calling thread, outside the queue, so writes already asked for must
    // reach the tables first or they would miss the date.
    Flush();
    CSQLiteQuery orders(m_db, "update TrueOrder set nOrderDate = ? where chOrderNumber <> ''");
    orders.Bind(date).Run();
    CSQLiteQuery fills(m_db, "update TrueOrderTransaction set nOrderDate = ?");
    fills.Bind(date).Run();
}

// May be called on an open store, which is closed first. False means that the database did not
// open, and the store then stays closed. Tables that could not be made are logged, but do not stop
// the opening.
bool CGroupAccountsTradeDataBase::Open(const Path& file)
{
    Close();
    // The last close ends first: its thread is joined, and its connection gone.
    if (m_closed.valid())
        m_closed.wait();
    // Set only after the previous close has ended, since that close still belongs to the former
    // file.
    m_file = file;
    if (!m_db.Open(file, {"多账户交易的批单记录", "当日批单将按各账户的当日委托取回，此前各日的批单不再列出。"}))
        return false;
    if (!CreateTradeTables())
        LogWarning("GroupAccountsTrade.db: the tables could not all be made");
    // From here on Post accepts jobs. The tables have been dealt with before, so no job can run
    // ahead of them.
    m_open = true;
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    return true;
}

// Takes over the store and lets go of it without making the caller wait for the remaining writes.
void CGroupAccountsTradeDataBase::CloseBehind(std::unique_ptr<CGroupAccountsTradeDataBase> store)
{
    // Has to come before the test below: for an open store it is what makes m_closed valid.
    store->Close();
    // One never opened goes at once; another once its close is done, which its destructor waits for, behind the
    // caller too.
    if (!store->m_closed.valid())
        return;
    // Copied first because the store is moved into the lambda within the same call, and the order
    // in which arguments are evaluated is not fixed.
    const Path file = store->m_file;
    // The shared_ptr keeps the lambda copyable, which a captured unique_ptr would not. The reset
    // destroys the store inside the errand, whether or not the lambda itself lives on.
    WriteBehind::Shared().RunErrand(file, [store = std::shared_ptr(std::move(store))]() mutable { store.reset(); });
}

void CGroupAccountsTradeDataBase::Close()
{
    {
        std::scoped_lock guard(m_mutex);
        // The exchange lets one call through, so closing twice queues one errand. Being under
        // m_mutex, it also settles each Post: its job is either in the queue already, and will be
        // written, or refused.
        if (!m_open.exchange(false))
            return;
        // m_jobs is left alone, so the queued writes still run. Dropping m_openRun loses no
        // orders, as the queued job holds the run as well.
        m_numbers.clear();
        m_queuedInserts.clear();
        m_openRun.reset();
    }
    // What was asked for before is written, and the connection closed, behind the caller (the window thread, at a
    // logout or the quit); nothing asked for from now on is.
    auto closed = std::make_shared<std::promise<void>>();
    // Taken before the errand is queued, so that whoever waits has a valid future however soon the
    // errand ends.
    m_closed = closed->get_future();
    WriteBehind::Shared().RunErrand(m_file, [this, closed] {
        // The thread is joined before the connection closes, because it works off the rest of the
        // queue first and needs the connection for that.
        StopAndJoin(m_thread, m_wake);
        m_db.Close();
        // Must stay the last step: a waiting destructor goes on from here and the object may be
        // gone. The errand holds the promise itself, so setting it touches no member.
        closed->set_value();
    });
}

bool CGroupAccountsTradeDataBase::CreateTradeTables()
{
    return m_db.MakeTables(kCreateTables, kLaterColumns);
}

// Queues a write, or returns false and drops it when the store is not open.
bool CGroupAccountsTradeDataBase::Post(Job job)
{
    {
        std::scoped_lock guard(m_mutex);
        if (!m_open)
            return false;
        // Ends the run that InsertTrueOrders may extend, so that the order of the calls is kept.
        // Without it, orders added after a DeleteTask would join an insert queued before the
        // deletion and be deleted with it.
        m_openRun.reset();
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

// The writer thread: takes the whole queue, runs it in a transaction, reports the outcome to those
// waiting, and starts again.
void CGroupAccountsTradeDataBase::Run(std::stop_token stop)
{
    for (;;) {
        std::deque<Job> jobs;
        {
            std::unique_lock guard(m_mutex);
            // A stop ends the thread only once the queue is empty: every write asked for is made.
            m_wake.wait(guard, stop, [this] { return !m_jobs.empty(); });
            // The wait returns with an empty queue only on a stop, so this is the way out of the
            // loop.
            if (m_jobs.empty()) {
                m_idle.notify_all();
                return;
            }
            // Taking the queue and closing the open run happen under one lock, so no order can be
            // appended to a run that is about to be written.
            jobs.swap(m_jobs);
            m_openRun.reset();
            // The queue is empty from here although its writes are not yet made; this flag keeps
            // Flush waiting for them.
            m_busy = true;
        }
        // What has queued up is written in one transaction: one sync for a run of answers, not one for each row.
        // What queues up while it is written joins it, for a short while: a batch is handed over as its task and
        // group orders, then its real orders, which so become whole on the disk together.
        {
            // Held from the BEGIN to the callbacks, which keeps others who take this lock from
            // putting statements into the transaction.
            std::scoped_lock database(m_db.Lock());
            const bool grouped = m_db.Execute("BEGIN TRANSACTION");
            const auto begun = std::chrono::steady_clock::now();
            // The time is tested before TakeQueued is called. The other way round, jobs could be
            // taken out of the queue after the time was up and then not be run.
            do {
                for (Job& job : jobs)
                    job();
                // Needed before TakeQueued, which swaps this container with the queue: jobs left
                // in it would go back and run a second time.
                jobs.clear();
            } while (std::chrono::steady_clock::now() - begun < kLongestTransaction && TakeQueued(jobs));
            // Without a transaction nothing says that each write was kept: those waiting hear that it was not.
            const bool committed = grouped && m_db.Execute("COMMIT");
            // Made before the callbacks run, so that the error text is still that of the failed
            // statement.
            const Status stored = committed ? Status() : Status(Failure{m_db.LastError()});
            // m_stored is touched on this thread only, by the job from WhenStored and here, so it
            // needs no lock. The callbacks run on the writer thread with the database lock held
            // and m_busy set: one that called Flush would wait for itself. They may queue further
            // writes, as m_mutex is free.
            for (auto& done : std::exchange(m_stored, {}))
                done(stored);
        }
        std::scoped_lock guard(m_mutex);
        m_busy = false;
        // If more has queued up meanwhile, Flush goes on waiting and the loop takes the new jobs.
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

// Runs while the database lock is held, which fixes the order of the two locks: database first,
// then m_mutex. Code that holds m_mutex must therefore not start a query.
bool CGroupAccountsTradeDataBase::TakeQueued(std::deque<Job>& jobs)
{
    std::scoped_lock guard(m_mutex);
    jobs.swap(m_jobs);
    m_openRun.reset();
    return !jobs.empty();
}

// Blocks until the queue is empty and the transaction in progress has ended. It must not be called
// from a job, which would wait for its own end. It says nothing of whether the writes succeeded;
// WhenStored does.
void CGroupAccountsTradeDataBase::Flush()
{
    std::unique_lock guard(m_mutex);
    m_idle.wait(guard, [this] { return m_jobs.empty() && !m_busy; });
}

// Queues a marker behind the writes asked for so far. The callback hears the outcome of the
// transaction in which the marker falls, on the writer thread.
void CGroupAccountsTradeDataBase::WhenStored(std::function<void(const Status&)> done)
{
    // Shared between the job and this call, because a refused Post has already consumed the job,
    // and the callback is still needed below.
    auto told = std::make_shared<std::function<void(const Status&)>>(std::move(done));
    // A store that is not open refuses the marker; the callback then runs at once, on the calling
    // thread, with the status that a commit gives.
    if (!Post([this, told] { m_stored.push_back(std::move(*told)); }))
        (*told)(Status());
}

// Answers from memory, so a batch counts from the moment of InsertTask, before its row is in the
// file.
bool CGroupAccountsTradeDataBase::HasTask(std::string_view batch) const
{
    std::scoped_lock guard(m_mutex);
    return m_numbers.contains(batch);
}

void CGroupAccountsTradeDataBase::InsertTask(const CTask& task)
{
    {
        std::scoped_lock guard(m_mutex);
        m_numbers.insert(task.chBatchNO.str());
    }
    // The task's own row and its group orders' rows: the real orders have their own writes.
    auto copy = std::make_shared<std::pair<CTaskData, std::vector<CGroupOrder>>>();
    // Copies just the CTaskData part of the task. The job needs copies, since the caller may
    // change the task while the writer works.
    copy->first = task;
    copy->second.reserve(task.groupOrders.size());
    for (const CGroupOrder& order : task.groupOrders)
        copy->second.push_back(order.WithoutOrders());
    Post([this, copy] { OnInsertBatch(copy->first, copy->second); });
}

// Writes the row as it is at the call; later changes to the caller's object need a call of their
// own.
void CGroupAccountsTradeDataBase::UpdateTask(const CTaskData& row)
{
    Post([this, copy = std::make_shared<CTaskData>(row)] { OnUpdateBatch(*copy); });
}

void CGroupAccountsTradeDataBase::UpdateGroupOrder(const CGroupOrder& order)
{
    // Only the group order's own row is written: its real orders have their own messages.
    auto copy = std::make_shared<CGroupOrder>(order.WithoutOrders());
    Post([this, copy] { OnUpdateGroupOrder(*copy); });
}

// Queues the orders from index first to the end: with five orders and first at 3, those at 3 and 4
// are written. When first is at or past the end, nothing is queued.
void CGroupAccountsTradeDataBase::InsertTrueOrders(const CGroupOrder& order, std::size_t first)
{
    if (first >= order.orders.size())
        return;
    {
        std::scoped_lock guard(m_mutex);
        if (!m_open)
            return;
        // Calls with no other job between them share one run and so one job. Appending to a run
        // whose job is queued already is sound, because the writer drops m_openRun under this same
        // lock when it takes the queue.
        if (!m_openRun) {
            m_openRun = std::make_shared<OrderRun>();
            m_jobs.push_back([this, run = m_openRun] { OnInsertOrderItems(*run); });
        }
        for (std::size_t i = first; i < order.orders.size(); ++i) {
            // The reference stays in use beyond this loop, so OrderRun must keep its elements in
            // place as it grows.
            COrderItem& copy = m_openRun->emplace_back(order.nSN, *order.orders[i]).order;
            copy.chBatchNO = order.chBatchNO;
            // The group order may be gone by the time the writer runs, so the copy keeps no
            // pointer to it and carries the batch number itself.
            copy.pParent = nullptr;
            // Lets UpdateTrueOrder reach the waiting copy. If the same key is queued twice, the
            // entry points at the later copy.
            m_queuedInserts[{copy.chBatchNO.str(), order.nSN, copy.nSN}] = &copy;
        }
    }
    m_wake.notify_one();
}

// Folds the change into the order's insert while that still waits, and otherwise queues an update
// of its own.
void CGroupAccountsTradeDataBase::UpdateTrueOrder(const COrderItem& order, int groupSN)
{
    COrderItem copy = order;
    // The parent's batch number is preferred; an order without a parent keeps the one it carries.
    if (order.pParent)
        copy.chBatchNO = order.pParent->chBatchNO;
    copy.pParent = nullptr;
    {
        std::scoped_lock guard(m_mutex);
        // Example of the folding: the waiting copy has fill number a, this change brings b. After
        // the merge the copy holds both, and the single insert stores both. The lock keeps the
        // writer from starting that insert halfway through.
        const auto queued = m_queuedInserts.find({copy.chBatchNO.str(), groupSN, copy.nSN});
        if (queued != m_queuedInserts.end()) {
            // Its insert has not begun: it writes the order as it is now, with its new fills and those of the
            // changes folded in before, which their senders count as stored since.
            copy.setNewDealNo.merge(queued->second->setNewDealNo);
            *queued->second = std::move(copy);
            return;
        }
    }
    // No entry means that the insert has begun or was made before, so an update queued now runs
    // after it.
    Post([this, copy = std::move(copy), groupSN] { OnUpdateOrderItem(copy, groupSN); });
}

// Replaces the whole list kept for the batch; an empty one removes the rows. The span is copied
// because its owner need not outlive the call.
void CGroupAccountsTradeDataBase::KeepChaseSettings(std::string_view batch, std::span<const PriceModeRecord> settings)
{
    Post([this, batch = std::string(batch), settings = std::vector(settings.begin(), settings.end())] {
        OnKeepChaseSettings(batch, settings);
    });
}

void CGroupAccountsTradeDataBase::InsertProcessedOrder(std::string_view batch, std::string_view key)
{
    Post([this, batch = std::string(batch), key = std::string(key)] { OnInsertProcessedOrder(batch, key); });
}

// The batch is forgotten in memory at once, so HasTask answers false before the rows are gone.
void CGroupAccountsTradeDataBase::DeleteTask(std::string_view batch)
{
    {
        std::scoped_lock guard(m_mutex);
        // Found first and erased by iterator, since erasing by a string_view key would need a
        // std::string before C++23.
        if (const auto found = m_numbers.find(batch); found != m_numbers.end())
            m_numbers.erase(found);
    }
    Post([this, batch = std::string(batch)] { OnDeleteBatch(batch); });
}

void CGroupAccountsTradeDataBase::SaveOrderReports(int brokerId, std::string_view accountId,
                                                   std::span<const struExchangeOrderInfo> reports)
{
    std::vector<struExchangeOrderInfo> rows;
    // The index built from these rows leads from an order number to its group, so a report lacking
    // either is of no use and is left out.
    for (const struExchangeOrderInfo& report : reports)
        if (!report.szOrderGroup.empty() && !report.szContractNo.empty())
            rows.push_back(report);
    if (rows.empty())
        return;
    // The broker is stored as text, as its column is; LoadExchangeOrderIndex has to format it in
    // the same way to find the rows.
    Post([this, broker = Format("%d", brokerId), account = std::string(accountId), rows = std::move(rows)] {
        CSQLiteQuery insert(m_db, "insert into ExchangeOrderInfo (brokerID, accountID, chOrderNumber, chOrderGroup, "
                                  "nFunID, nDate, nTime, chStatus, chStockCode, cFlag, chTradeFlag, nOrderVolumn, "
                                  "nOrderPrice, chErrMsg, chMarketType) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const struExchangeOrderInfo& row : rows)
            insert.Bind(broker)
                .Bind(account)
                .Bind(row.szContractNo)
                .Bind(row.szOrderGroup)
                .Bind(row.nFunction)
                .Bind(row.nDate)
                .Bind(row.nTime)
                .Bind(row.szResult)
                .Bind(row.szCode)
                .BindChar(row.cFlag)
                .BindChar(row.cDirection)
                .Bind(row.nOrderQty)
                .Bind(row.nOrderPrice)
                .Bind(row.szErrorText)
                .BindChar(static_cast<char>(row.cMarket))
                .Run();
    });
}

// Maps "number_code_market" to the order's group; if several rows give the same key, the one read
// last stays. It does not call Flush, so it sees what is in the file and not the reports still
// queued. A store that is not open gives an empty map.
std::map<std::string, std::string> CGroupAccountsTradeDataBase::LoadExchangeOrderIndex(int brokerId,
                                                                                       std::string_view accountId)
{
    std::map<std::string, std::string> index;
    if (!m_open)
        return index;
    CSQLiteQuery select(m_db, "select chOrderNumber, chStockCode, chMarketType, chOrderGroup from ExchangeOrderInfo "
                              "where brokerID=? and accountID=?");
    select.Bind(Format("%d", brokerId)).Bind(accountId);
    while (select.Next()) {
        // Each read takes the next column, so number, code, market and group must be read in the
        // order of the select.
        const std::string number = select.Text(), code = select.Text();
        // The cast keeps codes above 127 positive where char is signed: a market of 200 would
        // otherwise arrive as -56.
        const std::string market = GetMarketCode(static_cast<unsigned char>(select.Char()));
        index[Format("%s_%s_%s", number, code, market)] = select.Text();
    }
    return index;
}

// The manager is touched only after the reading has succeeded. A file without batches is a success
// that adds nothing.
bool CGroupAccountsTradeDataBase::LoadBatches(CTaskManager& manager)
{
    auto batches = ReadBatches();
    if (!batches)
        return false;
    for (auto& task : *batches)
        manager.AddLoadedTask(std::move(task));
    return true;
}

// Returns nullopt when the task table cannot be queried, as distinct from an empty list, which
// means that there are no batches.
std::optional<std::vector<std::shared_ptr<CTask>>> CGroupAccountsTradeDataBase::ReadBatches()
{
    // Everything written before is part of what is read.
    Flush();
    const int daysAgo = AddDays(Clock::Today(), -10);
    {
        // Rows dated exactly ten days back stay; older ones go unless their group is still a batch
        // in Task, whose rows are kept at any age.
        CSQLiteQuery clean(m_db, "delete from ExchangeOrderInfo where nDate < ? and not exists "
                                 "(select chBatchNO from Task where chBatchNO = chOrderGroup)");
        clean.Bind(daysAgo).Run();
    }
    std::vector<std::shared_ptr<CTask>> tasks;
    {
        CSQLiteQuery select(m_db,
                            Format("select chBatchNO, %s from Task order by nSN asc", Join({kTaskColumns}, "%s")));
        if (!select.IsPrepared())
            return std::nullopt;
        while (select.Next()) {
            auto task = std::make_shared<CTask>();
            select.Read(task->chBatchNO);
            ReadAll(select, TaskColumns(), *task);
            // Rows written without this text get one made of the code and the name. It is set on
            // the loaded task, and the stored row is unchanged until the task is next written.
            if (task->szCombinationName.empty())
                task->szCombinationName = Format("%s %s", task->chCode, task->chObjectName);
            // A task past TASK_NEW has sent orders, so a missing first date is taken from its
            // order date. A new one stays at 0.
            if (task->nFirstOrderDate == 0 && task->nTaskStatus != TASK_NEW)
                task->nFirstOrderDate = task->stOrderTime.date;
            tasks.push_back(std::move(task));
        }
    }
    // The queries for each batch start after the select over Task has ended.
    for (const auto& task : tasks) {
        {
            CSQLiteQuery processed(m_db, "select chOrderNumberID from ProcessedOrder where chBatchNO=?");
            processed.Bind(task->chBatchNO);
            while (processed.Next())
                task->processedOrderKeys.insert(processed.Text());
        }
        LoadGroupOrders(*task);
        LoadChaseSettings(*task);
        // Taken after the queries of this batch, in keeping with the order of the locks.
        std::scoped_lock guard(m_mutex);
        m_numbers.insert(task->chBatchNO.str());
    }
    return tasks;
}

// The serial number is the place in the list as it was saved, so sorting by it restores that
// order.
void CGroupAccountsTradeDataBase::LoadChaseSettings(CTask& task)
{
    CSQLiteQuery select(m_db, "select chSide, chFlag, szText, nSource, nOffset from ChaseSetting where chBatchNO=? "
                              "order by nSN asc");
    select.Bind(task.chBatchNO);
    while (select.Next()) {
        PriceModeRecord& setting = task.chaseSettings.emplace_back();
        setting.key[0] = select.Code();
        setting.key[1] = select.Code();
        select.Read(setting.text);
        setting.source = select.Int();
        setting.offset = select.Int();
    }
}

void CGroupAccountsTradeDataBase::LoadGroupOrders(CTask& task)
{
    {
        CSQLiteQuery select(m_db, Format("select nSN, %s from GroupOrder where chBatchNO=? order by nSN asc",
                                         Join({kGroupColumns, kOrderColumns}, "%s")));
        select.Bind(task.chBatchNO);
        while (select.Next()) {
            CGroupOrder& order = task.groupOrders.emplace_back();
            order.chBatchNO = task.chBatchNO;
            order.nSN = select.Int();
            ReadAll(select, GroupColumns(), order);
            ReadAll(select, OrderColumns(), order);
        }
    }
    // Loaded once the list is complete: each real order keeps the address of its group order, and
    // a container that still grows could move its elements.
    for (CGroupOrder& order : task.groupOrders)
        LoadOrderItems(order);
}

void CGroupAccountsTradeDataBase::LoadOrderItems(CGroupOrder& group)
{
    {
        CSQLiteQuery select(m_db, Format("select nSN, %s from TrueOrder where chBatchNO=? and nGroupSN=? "
                                         "order by nSN asc",
                                         Join({kOrderColumns, kRealOrderColumns}, "%s")));
        select.Bind(group.chBatchNO).Bind(group.nSN);
        while (select.Next()) {
            auto order = std::make_unique<COrderItem>();
            order->chBatchNO = group.chBatchNO;
            order->nSN = select.Int();
            ReadAll(select, OrderColumns(), *order);
            ReadAll(select, RealColumns(), *order);
            // Stored orders carry no pointer; it is set anew here, and UpdateTrueOrder takes the
            // batch number through it.
            order->pParent = &group;
            group.orders.push_back(std::move(order));
        }
    }
    // Only fills stored under the order's present date are taken, so numbers from another day do
    // not count for it. A row whose nOrderDate is null matches no date. The numbers go into
    // setSavedDealNo and not setNewDealNo, so a later update does not write them again.
    for (const auto& order : group.orders) {
        CSQLiteQuery fills(m_db, "select chMadeNumber from TrueOrderTransaction where chBatchNo=? and nGroupSN=? "
                                 "and nSN=? and nOrderDate=?");
        fills.Bind(order->chBatchNO).Bind(group.nSN).Bind(order->nSN).Bind(order->nOrderDate);
        while (fills.Next())
            order->setSavedDealNo.insert(fills.Text());
    }
}

void CGroupAccountsTradeDataBase::OnInsertBatch(const CTaskData& task, const std::vector<CGroupOrder>& groupOrders)
{
    // A batch taken up from the accounts' orders is inserted again as its other accounts answer, with more group
    // orders.
    {
        // Built on the first call and kept. Replacing deletes the old row and writes a new one, so
        // a column missing from the lists would lose its value.
        static const std::string sql = InsertSql("Task", {kKey, kTaskColumns}, "insert or replace");
        CSQLiteQuery insert(m_db, sql);
        insert.Bind(task.chBatchNO);
        BindAll(insert, TaskColumns(), task);
        insert.Run();
    }
    if (!groupOrders.empty()) {
        static const std::string sql =
            InsertSql("GroupOrder", {kGroupKey, kGroupColumns, kOrderColumns}, "insert or replace");
        CSQLiteQuery insert(m_db, sql);
        // The position in the list is stored as nSN, whereas updates and real orders refer to
        // order.nSN. The two must be equal, or those writes would go to another group order's row.
        for (std::size_t i = 0; i < groupOrders.size(); ++i) {
            insert.Bind(task.chBatchNO).Bind(static_cast<int>(i));
            BindGroupFields(insert, groupOrders[i]);
            insert.Run();
        }
    }
}

// Changes the row of an existing batch; if there is none, the statement matches nothing and adds
// nothing.
void CGroupAccountsTradeDataBase::OnUpdateBatch(const CTaskData& row)
{
    static const std::string sql = UpdateSql("Task", {kTaskColumns}, "chBatchNO=?");
    CSQLiteQuery update(m_db, sql);
    BindAll(update, TaskColumns(), row);
    update.Bind(row.chBatchNO).Run();
}

// Both parts of the key are bound after the fields, as they stand in the where clause.
void CGroupAccountsTradeDataBase::OnUpdateGroupOrder(const CGroupOrder& order)
{
    static const std::string sql = UpdateSql("GroupOrder", {kGroupColumns, kOrderColumns}, "chBatchNO=? and nSN=?");
    CSQLiteQuery update(m_db, sql);
    BindGroupFields(update, order);
    update.Bind(order.chBatchNO).Bind(order.nSN).Run();
}

void CGroupAccountsTradeDataBase::OnInsertOrderItems(const OrderRun& run)
{
    {
        // From here on a change of these orders is written by an update of its own.
        std::scoped_lock guard(m_mutex);
        // An entry is removed only if it points at this very copy: a later insert of the same key
        // may have taken it over and must stay open to changes. Once the entries are gone nobody
        // else reaches this run, so it is read below without the lock.
        for (const auto& [groupSN, order] : run)
            if (const auto queued = m_queuedInserts.find({order.chBatchNO.str(), groupSN, order.nSN});
                queued != m_queuedInserts.end() && queued->second == &order)
                m_queuedInserts.erase(queued);
    }
    {
        // A plain insert, so an order stored before under the same key keeps its row.
        static const std::string sql = InsertSql("TrueOrder", {kRealKey, kOrderColumns, kRealOrderColumns});
        CSQLiteQuery insert(m_db, sql);
        for (const auto& [groupSN, order] : run) {
            insert.Bind(order.chBatchNO).Bind(groupSN).Bind(order.nSN);
            BindRealFields(insert, order);
            insert.Run();
        }
    }
    CSQLiteQuery fills(m_db, kInsertFillNumber);
    for (const auto& [groupSN, order] : run)
        InsertFillNumbers(fills, order, groupSN);
}

// The caller passes the prepared statement so that one serves a whole run. Each number is stored
// under the order's current date, which LoadOrderItems later compares.
void CGroupAccountsTradeDataBase::InsertFillNumbers(CSQLiteQuery& insert, const COrderItem& order, int groupSN)
{
    // A number stored before breaks the key and is not written again.
    for (const std::string& number : order.setNewDealNo)
        insert.Bind(order.chBatchNO).Bind(groupSN).Bind(order.nSN).Bind(number).Bind(order.nOrderDate).Run();
}

void CGroupAccountsTradeDataBase::OnUpdateOrderItem(const COrderItem& order, int groupSN)
{
    {
        static const std::string sql =
            UpdateSql("TrueOrder", {kOrderColumns, kRealOrderColumns}, "chBatchNO=? and nGroupSN=? and nSN=?");
        CSQLiteQuery update(m_db, sql);
        BindRealFields(update, order);
        update.Bind(order.chBatchNO).Bind(groupSN).Bind(order.nSN).Run();
    }
    // Many changes bring no new fill, so the second statement is prepared only when there is
    // something to write.
    if (!order.setNewDealNo.empty()) {
        CSQLiteQuery fills(m_db, kInsertFillNumber);
        InsertFillNumbers(fills, order, groupSN);
    }
}

void CGroupAccountsTradeDataBase::OnKeepChaseSettings(const std::string& batch,
                                                      const std::vector<PriceModeRecord>& settings)
{
    // Deleting first keeps a shorter list from leaving the tail of the former one behind, and
    // frees the keys for the inserts below.
    CSQLiteQuery erase(m_db, "delete from ChaseSetting where chBatchNO=?");
    erase.Bind(batch).Run();
    CSQLiteQuery insert(m_db, "insert into ChaseSetting (chBatchNO, nSN, chSide, chFlag, szText, nSource, nOffset) "
                              "values (?,?,?,?,?,?,?)");
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const PriceModeRecord& setting = settings[i];
        insert.Bind(batch)
            .Bind(static_cast<int>(i))
            .BindCode(setting.key[0])
            .BindCode(setting.key[1])
            .Bind(setting.text)
            .Bind(setting.source)
            .Bind(setting.offset)
            .Run();
    }
}

// Batch and key together form the primary key, so a key handed over twice is stored once.
void CGroupAccountsTradeDataBase::OnInsertProcessedOrder(const std::string& batch, const std::string& key)
{
    CSQLiteQuery insert(m_db, "insert into ProcessedOrder (chBatchNO, chOrderNumberID) values (?,?)");
    insert.Bind(batch).Bind(key).Run();
}

void CGroupAccountsTradeDataBase::OnDeleteBatch(const std::string& batch)
{
    // ExchangeOrderInfo is not listed: with the Task row gone, its reports are removed by
    // ReadBatches once they are old enough. TrueOrderTransaction spells its column chBatchNo,
    // which the statement still finds, as SQLite ignores case in column names.
    for (std::string_view table :
         {"Task", "ProcessedOrder", "GroupOrder", "TrueOrder", "TrueOrderTransaction", "ChaseSetting"}) {
        CSQLiteQuery erase(m_db, Format("delete from %s where chBatchNO=?", table));
        erase.Bind(batch).Run();
    }
}

}  // namespace tt::trading::groupaccounts

#include "trading/accounts/groupaccounts/Sqlite.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/WriteBehind.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <sqlite3.h>
#include <thread>

namespace tt::trading::groupaccounts {
namespace {

Path JournalOf(const Path& file)
{
    return file.native() + "-journal";
}

Path LogOf(const Path& file)
{
    return file.native() + "-wal";
}

/// SQLite's files, opened through the system's own way of reaching them, with each sync first running the hook that
/// every sync of the program runs (`BeforeSync`), so that a test of a slow disk sees the stores' syncs too.
namespace hooked {

struct File {
    sqlite3_file base;
    sqlite3_file* real;  ///< lies right behind
};

sqlite3_vfs* g_system = nullptr;

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->real;
}

const sqlite3_io_methods& Methods(sqlite3_file* file)
{
    return *Real(file)->pMethods;
}

constexpr sqlite3_io_methods kMethods = {
    3,
    [](sqlite3_file* f) { return Methods(f).xClose(Real(f)); },
    [](sqlite3_file* f, void* bytes, int size, sqlite3_int64 at) { return Methods(f).xRead(Real(f), bytes, size, at); },
    [](sqlite3_file* f, const void* bytes, int size, sqlite3_int64 at) {
        return Methods(f).xWrite(Real(f), bytes, size, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Methods(f).xTruncate(Real(f), size); },
    [](sqlite3_file* f, int flags) {
        BeforeSync();
        return Methods(f).xSync(Real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return Methods(f).xFileSize(Real(f), size); },
    [](sqlite3_file* f, int lock) { return Methods(f).xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Methods(f).xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* locked) { return Methods(f).xCheckReservedLock(Real(f), locked); },
    [](sqlite3_file* f, int op, void* arg) { return Methods(f).xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Methods(f).xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Methods(f).xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** mapped) {
        return Methods(f).xShmMap(Real(f), page, size, extend, mapped);
    },
    [](sqlite3_file* f, int offset, int count, int flags) {
        return Methods(f).xShmLock(Real(f), offset, count, flags);
    },
    [](sqlite3_file* f) { Methods(f).xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int remove) { return Methods(f).xShmUnmap(Real(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 at, int size, void** mapped) {
        return Methods(f).xFetch(Real(f), at, size, mapped);
    },
    [](sqlite3_file* f, sqlite3_int64 at, void* mapped) { return Methods(f).xUnfetch(Real(f), at, mapped); },
};

/// The methods of each version, as many as the system's file has: SQLite calls no method beyond its version.
const std::array<sqlite3_io_methods, 4> kVersions = [] {
    std::array<sqlite3_io_methods, 4> versions{};
    for (int version = 1; version <= 3; ++version) {
        versions[version] = kMethods;
        versions[version].iVersion = version;
    }
    return versions;
}();

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* opened)
{
    auto* hooked = reinterpret_cast<File*>(file);
    hooked->real = reinterpret_cast<sqlite3_file*>(hooked + 1);
    const int result = g_system->xOpen(g_system, name, hooked->real, flags, opened);
    // SQLite closes a file whose methods are set even when its opening failed.
    const sqlite3_io_methods* real = hooked->real->pMethods;
    hooked->base.pMethods = real ? &kVersions[std::clamp(real->iVersion, 1, 3)] : nullptr;
    return result;
}

/// Registered once; its name is given to every connection of the module.
const char* Name()
{
    static const char* const name = [] {
        static sqlite3_vfs vfs{};
        g_system = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + g_system->szOsFile;
        vfs.mxPathname = g_system->mxPathname;
        vfs.zName = "tradeterm-hooked";
        vfs.xOpen = Open;
        vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncFolder) {
            if (syncFolder)
                BeforeSync();
            return g_system->xDelete(g_system, name, syncFolder);
        };
        vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* result) {
            return g_system->xAccess(g_system, name, flags, result);
        };
        vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* full) {
            return g_system->xFullPathname(g_system, name, size, full);
        };
        vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return g_system->xDlOpen(g_system, name); };
        vfs.xDlError = [](sqlite3_vfs*, int size, char* text) { g_system->xDlError(g_system, size, text); };
        vfs.xDlSym = [](sqlite3_vfs*, void* library, const char* symbol) {
            return g_system->xDlSym(g_system, library, symbol);
        };
        vfs.xDlClose = [](sqlite3_vfs*, void* library) { g_system->xDlClose(g_system, library); };
        vfs.xRandomness = [](sqlite3_vfs*, int size, char* bytes) {
            return g_system->xRandomness(g_system, size, bytes);
        };
        vfs.xSleep = [](sqlite3_vfs*, int microseconds) { return g_system->xSleep(g_system, microseconds); };
        vfs.xCurrentTime = [](sqlite3_vfs*, double* now) { return g_system->xCurrentTime(g_system, now); };
        vfs.xGetLastError = [](sqlite3_vfs*, int size, char* text) {
            return g_system->xGetLastError(g_system, size, text);
        };
        vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) {
            return g_system->xCurrentTimeInt64(g_system, now);
        };
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return name;
}

}  // namespace hooked

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
/// SQLite's own pages of log before a commit moves them into the file.
constexpr int kSqliteAutoCheckpoint = 1000;

/// Runs statements on a connection of the worker's own, where no caller's statement waits for them; false when one
/// fails.
bool RunOn(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

/// The worker of a connection whose commits are synced behind. It moves the store's log into the file and syncs both
/// after each commit, on two connections of its own: one that checkpoints, and one that keeps a read of the log's end
/// open in between. SQLite begins the log anew at the first commit after a whole checkpoint, and syncs the new log's
/// head there; the open read keeps any commit from beginning it, so that only the worker ever does (at the opening)
/// and the committer never syncs.
class CSQLiteDataBase::Checkpoints {
public:
    /// Begins the log on the calling thread, where its head is synced; null when the file cannot be opened twice more.
    static std::unique_ptr<Checkpoints> Start(const Path& file, std::shared_ptr<std::recursive_mutex> commits)
    {
        auto made = std::unique_ptr<Checkpoints>(new Checkpoints(std::move(commits)));
        const std::string name = file.string();
        for (sqlite3** db : {&made->m_checkpointer, &made->m_reader})
            if (sqlite3_open_v2(name.c_str(), db, kOpenFlags, hooked::Name()) != SQLITE_OK)
                return nullptr;
        std::int64_t version = 0;
        {
            sqlite3_stmt* read = nullptr;
            sqlite3_prepare_v2(made->m_checkpointer, "pragma user_version", -1, &read, nullptr);
            if (read && sqlite3_step(read) == SQLITE_ROW)
                version = sqlite3_column_int64(read, 0);
            sqlite3_finalize(read);
        }
        // A page into the log, so that the log is begun here; then the read that keeps it from being begun again.
        const std::string begin = "pragma user_version = " + std::to_string(version);
        if (!RunOn(made->m_checkpointer, begin.c_str()) || !made->HoldTheEnd())
            return nullptr;
        made->m_thread = std::jthread([worker = made.get()](std::stop_token stop) { worker->Run(stop); });
        return made;
    }

    /// Has the worker sync what is left into the file and close its connections, and waits for it.
    ~Checkpoints()
    {
        if (m_thread.joinable()) {
            m_thread.request_stop();
            m_thread.join();
        } else {
            Finish();
        }
    }

    Checkpoints(const Checkpoints&) = delete;
    Checkpoints& operator=(const Checkpoints&) = delete;

    /// After a commit, on the committing thread, with the pages that the log holds now.
    static int Committed(void* self, sqlite3*, const char*, int logged)
    {
        auto* worker = static_cast<Checkpoints*>(self);
        worker->m_logged = logged;
        {
            std::scoped_lock guard(worker->m_mutex);
            worker->m_due = true;
        }
        worker->m_wake.notify_one();
        return SQLITE_OK;
    }

private:
    explicit Checkpoints(std::shared_ptr<std::recursive_mutex> commits) : m_commits(std::move(commits)) {}

    bool HoldTheEnd() { return RunOn(m_reader, "BEGIN; select count(*) from sqlite_master"); }

    void Run(std::stop_token stop)
    {
        Follow(stop);
        Finish();
    }

    /// Moves the log into the file after each commit until the worker is asked to stop.
    void Follow(std::stop_token stop)
    {
        while (true) {
            {
                std::unique_lock guard(m_mutex);
                if (!m_wake.wait(guard, stop, [this] { return m_due; }))
                    return;
                m_due = false;
            }
            {
                // No commit comes between the read's end and the next, however short the gap. The lock is tried, as
                // whoever closes the connection may hold it while the worker is asked to stop.
                std::unique_lock commits(*m_commits, std::defer_lock);
                while (!commits.try_lock()) {
                    if (stop.stop_requested())
                        return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                // A read begun on a log that is all in the file holds nothing back: the read is moved on only past
                // pages that are not, and a wake for commits that the last move took already is passed over.
                if (m_logged <= m_moved)
                    continue;
                RunOn(m_reader, "COMMIT");
                HoldTheEnd();
            }
            int moved = 0;
            if (sqlite3_wal_checkpoint_v2(m_checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, &moved) ==
                SQLITE_OK)
                m_moved = moved;
        }
    }

    /// The last move, once the committing connection is closed, so that the file is left alone, without a log.
    void Finish()
    {
        if (m_reader)
            RunOn(m_reader, "COMMIT");
        sqlite3_close_v2(m_reader);
        if (m_checkpointer)
            sqlite3_wal_checkpoint_v2(m_checkpointer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(m_checkpointer);
    }

    /// Shared, as the worker may finish after its database object is gone.
    std::shared_ptr<std::recursive_mutex> m_commits;
    sqlite3* m_checkpointer = nullptr;
    sqlite3* m_reader = nullptr;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_due = false;
    int m_logged = 0;  ///< the log's pages after the last commit, under the commits' lock
    int m_moved = 0;   ///< those of them that the worker moved into the file
    std::jthread m_thread;
};

CSQLiteDataBase::CSQLiteDataBase() = default;

CSQLiteDataBase::~CSQLiteDataBase()
{
    Close();
}

bool CSQLiteDataBase::Open(const Path& file, const StoreTitle& title, Commits commits)
{
    Close();
    // A close of the same file that was handed over ends first: its last moves into the file are made, and its
    // connections gone, before the file is read again.
    WriteBehind::Shared().WaitForErrands(file);
    std::scoped_lock guard(*m_mutex);
    m_file = file;
    m_foundDamaged = false;
    static_cast<void>(CreateFolder(file.parent_path()));
    const auto connect = [&] {
        if (sqlite3_open_v2(file.string().c_str(), &m_db, kOpenFlags, hooked::Name()) == SQLITE_OK)
            return true;
        LogWarning("%s: %s", PathText(file), m_db ? sqlite3_errmsg(m_db) : "cannot open");
        Close();
        return false;
    };
    // SQLite takes an empty file for a new store, and a cut one fails only at the rows it lost: either would be
    // written over by the new store's first write. A store whose first pages are still in its log is not empty.
    const bool empty = FileSize(file) == std::uint64_t{0} && !FileExists(JournalOf(file)) && !FileExists(LogOf(file));
    if (!connect())
        return false;
    RemoveIdleJournal(file);
    const std::optional<std::string> damage = empty ? std::optional<std::string>("文件为空") : Damage(file);
    if (damage) {
        Close();
        if (!KeepDamagedAside(file, *damage, title))
            return false;
        m_foundDamaged = true;
        if (!connect())
            return false;
    }
    if (commits == Commits::SyncedBehind && !SyncCommitsBehind(file))
        LogWarning("%s: commits are synced as they are made", PathText(file));
    return true;
}

bool CSQLiteDataBase::SyncCommitsBehind(const Path& file)
{
    // The log is where a commit can go without a sync and the file stay whole; a file of before keeps its pages and
    // is read by the same code.
    {
        CSQLiteQuery mode(*this, "pragma journal_mode = wal");
        if (!mode.Next() || !EqualsNoCase(mode.Text(), "wal"))
            return false;
    }
    // The committing connection never moves the log into the file itself, not even as it closes.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_wal_autocheckpoint(m_db, 0);
    m_checkpoints = Checkpoints::Start(file, m_mutex);
    if (!m_checkpoints) {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_wal_autocheckpoint(m_db, kSqliteAutoCheckpoint);
        return false;
    }
    sqlite3_wal_hook(m_db, &Checkpoints::Committed, m_checkpoints.get());
    return Execute("pragma synchronous = normal");
}

std::optional<std::string> CSQLiteDataBase::Damage(const Path& file)
{
    if (!FileExists(file))
        return std::nullopt;
    CSQLiteQuery check(*this, "pragma quick_check");
    const bool row = check.IsPrepared() && check.Next();
    const std::string verdict = row ? check.Text() : std::string();
    if (row && verdict == "ok")
        return std::nullopt;
    // Only what SQLite calls damage is: a store that another connection holds busy is not.
    const int error = sqlite3_errcode(m_db);
    if (!row && error != SQLITE_CORRUPT && error != SQLITE_NOTADB)
        return std::nullopt;
    // SQLite's own words go to the log; the user reads what they mean.
    LogWarning("%s: %s", PathText(file), row ? verdict : LastError());
    return error == SQLITE_NOTADB ? "不是数据库文件" : "文件已损坏或不完整";
}

bool CSQLiteDataBase::KeepDamagedAside(const Path& file, std::string_view reason, const StoreTitle& title)
{
    const std::string name = title.name.empty() ? std::string("数据库") : std::string(title.name);
    const Result<Path> kept = KeepAside(file);
    if (!kept) {
        ReportDamagedFile(Format("%s“%s”无法读取（%s），也未能另存（%s），未予打开。", name, PathText(file.filename()),
                                 reason, kept.Reason()));
        return false;
    }
    // A journal or a log left beside it belongs to the damaged file: the new store must not take it into itself.
    for (const Path& beside : {JournalOf(file), LogOf(file)})
        if (FileExists(beside))
            static_cast<void>(KeepAside(beside));
    if (const Path index = file.native() + "-shm"; FileExists(index))
        static_cast<void>(RemoveFile(index));
    ReportDamagedFile(Format("%s“%s”无法读取（%s），原文件已保留为“%s”。%s", name, PathText(file.filename()), reason,
                             PathText(kept->filename()), title.afterLoss));
    return true;
}

void CSQLiteDataBase::RemoveIdleJournal(const Path& file)
{
    // The first read rolls back what a killed writer's journal holds. A writer killed before its journal counted
    // leaves one that holds nothing, and that SQLite removes only at the next write; this write of a value as it is
    // does that now, so that nothing stays beside the store.
    std::optional<std::int64_t> version;
    if (CSQLiteQuery read(*this, "pragma user_version"); read.Next())
        version = read.Int64();
    if (version && FileExists(file.native() + "-journal"))
        Execute("pragma user_version = " + std::to_string(*version));
}

void CSQLiteDataBase::Close()
{
    std::shared_ptr<Checkpoints> checkpoints;
    Path file;
    {
        std::scoped_lock guard(*m_mutex);
        file = m_file;
        for (auto& [sql, statements] : m_statements)
            for (sqlite3_stmt* statement : statements)
                sqlite3_finalize(statement);
        m_statements.clear();
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
        checkpoints = std::move(m_checkpoints);
    }
    // After the committing connection, and behind the caller (the window thread, at a logout or the quit): the
    // worker's last checkpoint leaves the file alone, without a log. The errand holds the worker's only reference, so
    // that it, never the caller, is the one that waits for it.
    if (checkpoints)
        WriteBehind::Shared().RunErrand(file,
                                        [checkpoints = std::move(checkpoints)]() mutable { checkpoints.reset(); });
}

bool CSQLiteDataBase::Execute(std::string_view sql)
{
    CSQLiteQuery query(*this, sql);
    return query.Run();
}

std::string CSQLiteDataBase::LastError() const
{
    return m_db ? sqlite3_errmsg(m_db) : "cannot open";
}

bool CSQLiteDataBase::InTransaction(const std::function<bool()>& write)
{
    std::scoped_lock guard(*m_mutex);
    if (!Execute("BEGIN TRANSACTION"))
        return false;
    if (!write()) {
        Execute("ROLLBACK");
        return false;
    }
    return Execute("COMMIT");
}

void CSQLiteDataBase::AddColumnIfMissing(std::string_view table, std::string_view column, std::string_view type)
{
    std::scoped_lock guard(*m_mutex);
    std::string sql;
    {
        CSQLiteQuery schema(*this, "select sql from sqlite_master where type='table' and tbl_name=?");
        schema.Bind(table);
        if (!schema.Next())
            return;
        sql = schema.Text();
    }
    if (sql.find(column) != std::string::npos)
        return;
    // Names and types are the module's own, never a user's.
    Execute(std::string("ALTER TABLE ") + std::string(table) + " ADD " + std::string(column) + " " + std::string(type));
}

bool CSQLiteDataBase::MakeTables(std::span<const std::string_view> tables, std::span<const LaterColumn> later)
{
    std::scoped_lock guard(*m_mutex);
    const bool grouped = Execute("BEGIN TRANSACTION");
    const bool made = std::ranges::all_of(tables, [this](std::string_view sql) { return Execute(sql); });
    for (const LaterColumn& column : later)
        AddColumnIfMissing(column.table, column.column, column.type);
    if (grouped)
        Execute("COMMIT");
    return made;
}

sqlite3_stmt* CSQLiteDataBase::Take(std::string_view sql)
{
    if (const auto cached = m_statements.find(sql); cached != m_statements.end() && !cached->second.empty()) {
        sqlite3_stmt* statement = cached->second.back();
        cached->second.pop_back();
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (m_db && sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        LogWarning("SQLite: %s", sqlite3_errmsg(m_db));
        statement = nullptr;
    }
    return statement;
}

void CSQLiteDataBase::Give(std::string_view sql, sqlite3_stmt* statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // The schema is made once: its statements are not worth keeping.
    if (StartsWithNoCase(sql, "create") || StartsWithNoCase(sql, "alter")) {
        sqlite3_finalize(statement);
        return;
    }
    if (const auto known = m_statements.find(sql); known != m_statements.end())
        known->second.push_back(statement);
    else
        m_statements.emplace(std::string(sql), std::vector{statement});
}

CSQLiteQuery::CSQLiteQuery(CSQLiteDataBase& db, std::string_view sql) : m_db(db), m_sql(sql)
{
    m_db.Lock().lock();
    m_statement = m_db.Take(m_sql);
}

CSQLiteQuery::~CSQLiteQuery()
{
    if (m_statement)
        m_db.Give(m_sql, m_statement);
    m_db.Lock().unlock();
}

CSQLiteQuery& CSQLiteQuery::Bind(std::string_view text)
{
    if (m_statement)
        sqlite3_bind_text(m_statement, ++m_bind, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

CSQLiteQuery& CSQLiteQuery::BindInPlace(std::string_view text)
{
    if (m_statement)
        sqlite3_bind_text(m_statement, ++m_bind, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
}

CSQLiteQuery& CSQLiteQuery::Bind(std::int64_t value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, ++m_bind, value);
    return *this;
}

CSQLiteQuery& CSQLiteQuery::Bind(double value)
{
    if (m_statement)
        sqlite3_bind_double(m_statement, ++m_bind, value);
    return *this;
}

bool CSQLiteQuery::Run()
{
    if (!m_statement)
        return false;
    const bool done = sqlite3_step(m_statement) == SQLITE_DONE;
    sqlite3_reset(m_statement);
    // A row that binds every value replaces all of the last row's, texts bound in place among them; one that binds
    // fewer must not find the last row's values, nor its pointers into a record that may be gone.
    if (m_bind < sqlite3_bind_parameter_count(m_statement))
        sqlite3_clear_bindings(m_statement);
    m_bind = 0;
    return done;
}

bool CSQLiteQuery::Next()
{
    m_column = 0;
    return m_statement && sqlite3_step(m_statement) == SQLITE_ROW;
}

std::string CSQLiteQuery::Text()
{
    const int column = m_column++;
    if (!m_statement || sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}

std::int64_t CSQLiteQuery::Int64()
{
    const int column = m_column++;
    if (!m_statement || sqlite3_column_type(m_statement, column) != SQLITE_INTEGER)
        return 0;
    return sqlite3_column_int64(m_statement, column);
}

double CSQLiteQuery::Double()
{
    const int column = m_column++;
    return m_statement ? sqlite3_column_double(m_statement, column) : 0;
}

char CSQLiteQuery::Char()
{
    const std::string text = Text();
    return text.empty() ? '\0' : text[0];
}

char CSQLiteQuery::Code()
{
    return static_cast<char>(Int64());
}

}  // namespace tt::trading::groupaccounts

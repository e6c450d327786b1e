#include "trading/accounts/groupaccounts/Sqlite.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"

#include <algorithm>
#include <sqlite3.h>

namespace tt::trading::groupaccounts {

CSQLiteDataBase::~CSQLiteDataBase()
{
    Close();
}

namespace {

Path JournalOf(const Path& file)
{
    return file.native() + "-journal";
}

}  // namespace

bool CSQLiteDataBase::Open(const Path& file, const StoreTitle& title)
{
    std::scoped_lock guard(m_mutex);
    Close();
    m_foundDamaged = false;
    static_cast<void>(CreateFolder(file.parent_path()));
    const auto connect = [&] {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.string().c_str(), &m_db, flags, nullptr) == SQLITE_OK)
            return true;
        LogWarning("%s: %s", PathText(file), m_db ? sqlite3_errmsg(m_db) : "cannot open");
        Close();
        return false;
    };
    // SQLite takes an empty file for a new store, and a cut one fails only at the rows it lost: either would be
    // written over by the new store's first write.
    const bool empty = FileSize(file) == std::uint64_t{0} && !FileExists(JournalOf(file));
    if (!connect())
        return false;
    RemoveIdleJournal(file);
    const std::optional<std::string> damage = empty ? std::optional<std::string>("文件为空") : Damage(file);
    if (!damage)
        return true;
    Close();
    if (!KeepDamagedAside(file, *damage, title))
        return false;
    m_foundDamaged = true;
    return connect();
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
    // A journal left beside it belongs to the damaged file: the new store must not roll it back into itself.
    if (FileExists(JournalOf(file)))
        static_cast<void>(KeepAside(JournalOf(file)));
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
    std::scoped_lock guard(m_mutex);
    for (auto& [sql, statements] : m_statements)
        for (sqlite3_stmt* statement : statements)
            sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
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
    std::scoped_lock guard(m_mutex);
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
    std::scoped_lock guard(m_mutex);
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
    std::scoped_lock guard(m_mutex);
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

#pragma once

// A thin layer over SQLite for the two stores of this module: a connection, and a prepared statement whose values
// are bound and read in column order.

#include "base/FixedText.h"
#include "base/Paths.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tt::trading::groupaccounts {

/// A column that a later version added to a table; a file written before gains it at its first opening.
struct LaterColumn {
    std::string_view table, column, type;
};

/// How a store is named to the user when its file is found damaged, and what becomes of what it held.
struct StoreTitle {
    std::string_view name;       ///< "多账户交易的批单记录"
    std::string_view afterLoss;  ///< a sentence: what the new store starts from
};

/// Who syncs what a store's commits write.
enum class Commits {
    /// The thread that commits, before the commit returns: for a store written on a worker of its own.
    SyncedHere,
    /// A worker of the connection, right after: the commit goes into the store's log unsynced and returns at once,
    /// and the worker moves the log into the file and syncs both. For a store written on the window thread. What was
    /// committed is lost by a power cut before the worker's sync, never by the program's end, and the file stays whole.
    SyncedBehind,
};

/// One connection. Statements run on whichever thread calls; `Lock()` serialises them, as the connection is opened
/// without SQLite's own locking.
class CSQLiteDataBase {
public:
    CSQLiteDataBase();
    ~CSQLiteDataBase();
    CSQLiteDataBase(const CSQLiteDataBase&) = delete;
    CSQLiteDataBase& operator=(const CSQLiteDataBase&) = delete;

    /// Opens the file, or makes it, and its folder first where that is missing. A file that cannot be read whole
    /// (empty, cut short, not a store) is never written over: it is kept aside beside it, under a name of its own,
    /// the user is told, and a new store is made in its place; when it cannot be moved nothing is opened.
    bool Open(const Path& file, const StoreTitle& title = {}, Commits commits = Commits::SyncedHere);
    /// Whether the last Open found its file damaged and kept it aside.
    bool FoundDamaged() const { return m_foundDamaged; }
    /// Closes the connection at once; one whose commits are synced behind is then synced into its file on its worker,
    /// behind the caller, as an errand of the program's writer (`WriteBehind::RunErrand`), which an opening of the same
    /// file waits for first.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    /// True only when the statement ran to its end.
    bool Execute(std::string_view sql);
    /// Runs the statements of `write` in one transaction; false, and nothing kept, when one fails.
    bool InTransaction(const std::function<bool()>& write);
    /// Adds a column to a table whose text lacks its name; older files so gain the later columns.
    void AddColumnIfMissing(std::string_view table, std::string_view column, std::string_view type);
    /// A store's schema: runs the statements that make its tables, each while the one before it succeeded, then adds
    /// the later columns, in one transaction, so that a new file costs one sync, not one for each table and column.
    /// False when a table could not be made.
    bool MakeTables(std::span<const std::string_view> tables, std::span<const LaterColumn> later = {});

    /// What SQLite said of the last statement that failed.
    std::string LastError() const;

    std::recursive_mutex& Lock() { return *m_mutex; }
    sqlite3* Handle() const { return m_db; }

private:
    friend class CSQLiteQuery;
    class Checkpoints;

    void RemoveIdleJournal(const Path& file);
    /// Puts the connection's commits into the store's log and starts the worker that syncs them; false, and each
    /// commit synced as it is made, where that cannot be.
    bool SyncCommitsBehind(const Path& file);
    /// Why the open file cannot be read whole; nothing when it can.
    std::optional<std::string> Damage(const Path& file);
    /// Moves a damaged file, and a journal beside it, out of the way and tells the user; false when it stays.
    bool KeepDamagedAside(const Path& file, std::string_view reason, const StoreTitle& title);

    /// A prepared statement of that text, from the cache or new; null when it cannot be prepared.
    sqlite3_stmt* Take(std::string_view sql);
    /// Back into the cache, reset, for the next query of that text.
    void Give(std::string_view sql, sqlite3_stmt* statement);

    sqlite3* m_db = nullptr;
    bool m_foundDamaged = false;
    /// Shared with the worker that syncs the commits, which may end after this object.
    std::shared_ptr<std::recursive_mutex> m_mutex = std::make_shared<std::recursive_mutex>();
    Path m_file;
    /// Statements are prepared once: a store writes the same few thousands of times. Each text keeps its idle
    /// statements, several when queries of one text are open at once.
    std::map<std::string, std::vector<sqlite3_stmt*>, std::less<>> m_statements;
    std::unique_ptr<Checkpoints> m_checkpoints;
};

/// A store of the module over one connection: what its owner opens and closes. Its statements, and the step that
/// makes its tables, are the store's own. It is written on the window thread as the user keeps a change, so its
/// commits are synced behind.
class CSQLiteStore {
public:
    /// Opens the file, or makes it, and its folder first where that is missing; a damaged one is kept aside.
    bool Open(const Path& file, const StoreTitle& title = {}) { return m_db.Open(file, title, Commits::SyncedBehind); }
    void Close() { m_db.Close(); }
    bool IsOpen() const { return m_db.IsOpen(); }

protected:
    CSQLiteDataBase m_db;
};

/// A prepared statement. Bind() and the readers count the positions themselves: a row is written and read as the
/// list of its columns.
class CSQLiteQuery {
public:
    CSQLiteQuery(CSQLiteDataBase& db, std::string_view sql);
    ~CSQLiteQuery();
    CSQLiteQuery(const CSQLiteQuery&) = delete;
    CSQLiteQuery& operator=(const CSQLiteQuery&) = delete;

    bool IsPrepared() const { return m_statement != nullptr; }

    CSQLiteQuery& Bind(std::string_view text);
    /// A record's field is bound where it lies, without a copy: the record outlives the step, and the bindings are
    /// cleared right after it.
    template <std::size_t N>
    CSQLiteQuery& Bind(const FixedText<N>& text)
    {
        // Most of a record's texts are empty, and are bound so without measuring them.
        return BindInPlace(text.empty() ? std::string_view(text.data(), 0) : text.view());
    }
    CSQLiteQuery& Bind(const char* text) { return Bind(std::string_view(text)); }
    CSQLiteQuery& Bind(std::int64_t value);
    CSQLiteQuery& Bind(int value) { return Bind(std::int64_t{value}); }
    CSQLiteQuery& Bind(bool value) { return Bind(std::int64_t{value ? 1 : 0}); }
    CSQLiteQuery& Bind(double value);
    /// A one-character field as a text of that character; the code 0 as an empty text.
    CSQLiteQuery& BindChar(char value) { return Bind(value ? std::string_view(&value, 1) : std::string_view()); }
    /// A one-character field as its code.
    CSQLiteQuery& BindCode(char value) { return Bind(int{static_cast<signed char>(value)}); }

    /// Runs it; true when it is done. The bindings are then cleared for the next row.
    bool Run();
    /// Steps to the next row of a select.
    bool Next();

    /// Readers of the current row, in column order. A value of another storage class reads as empty or 0.
    std::string Text();
    template <std::size_t N>
    void Read(FixedText<N>& field)
    {
        field = Text();
    }
    std::int64_t Int64();
    int Int() { return static_cast<int>(Int64()); }
    double Double();
    char Char();  ///< the first character of a text
    char Code();  ///< a character stored as its code

private:
    CSQLiteQuery& BindInPlace(std::string_view text);

    CSQLiteDataBase& m_db;
    std::string m_sql;
    sqlite3_stmt* m_statement = nullptr;
    int m_bind = 0;
    int m_column = 0;
};

/// The items of a table of named items, each with the `id` and the `name` of the first two columns of `sql`, in the
/// order it gives; nothing when the statement cannot be prepared. The caller holds the connection's lock.
template <class Item>
std::optional<std::vector<Item>> LoadNamedItems(CSQLiteDataBase& db, std::string_view sql)
{
    CSQLiteQuery rows(db, sql);
    if (!rows.IsPrepared())
        return std::nullopt;
    std::vector<Item> items;
    while (rows.Next()) {
        Item& item = items.emplace_back();
        item.id = rows.Text();
        item.name = rows.Text();
    }
    return items;
}

}  // namespace tt::trading::groupaccounts

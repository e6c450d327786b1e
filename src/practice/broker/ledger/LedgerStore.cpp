/*
 * Keeps the accounts in one SQLite database, through a table each for balances, positions, debts,
 * orders and deals. The Columns() overloads drive everything: Table builds its SQL, binds its
 * parameters and reads its rows by walking the same fields in the same order. Open() creates or
 * checks the database, rekeys the rows of an older format and fills accounts that have just been
 * constructed. Save() then writes the accounts marked unsaved in one transaction, and clears their
 * marks only once it has committed. Inside, failures travel as StoreError; Open() and Save() turn
 * them into a failed Status.
 */
#include "practice/broker/ledger/LedgerStore.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "practice/broker/ledger/Terms.h"

#include <sqlite3.h>

#include <set>
#include <stdexcept>

namespace tt::practice {
namespace {

// Each Columns() names the stored fields of a record once, for creating, writing and reading its table.

void Columns(Balance& balance, auto&& column)
{
    // These names are the schema of books already on disk. After a rename, an old table would keep
    // its former column, which is NOT NULL without a default if CREATE TABLE made it, and each
    // write would then fail for want of its value.
    column("trading_date", balance.tradingDate);
    column("cash", balance.cash);
    column("previous_equity", balance.previousEquity);
    column("close_profit", balance.closeProfit);
    column("fees", balance.fees);
    column("last_order_number", balance.lastOrderNumber);
    column("delivery_held", balance.deliveryHeld);
}

void Columns(Instrument& instrument, auto&& column)
{
    column("market", instrument.id.market);
    column("code", instrument.id.code);
    column("name", instrument.name);
    column("kind", instrument.kind);
    column("lot", instrument.lot);
    column("tick", instrument.tick);
    column("multiplier", instrument.multiplier);
    column("expiry", instrument.expiry);
    column("underlying", instrument.underlying);
    column("is_call", instrument.call);
    column("strike", instrument.strike);
    column("first_exercise", instrument.firstExercise);
    column("short_margin", instrument.shortMargin);
}

// The order_ prefix keeps a ticket's names apart from those of the row around it: a deal stores
// its own number, quantity and price beside the ticket's, and a table cannot have two columns of
// one name.
void Columns(Ticket& ticket, auto&& column)
{
    column("order_number", ticket.number);
    column("order_date", ticket.placed.date);
    column("order_time", ticket.placed.time);
    column("function", ticket.function);
    column("business", ticket.business);
    Columns(ticket.instrument, column);
    column("order_quantity", ticket.quantity);
    column("order_price", ticket.price);
    column("hedge", ticket.hedge);
    column("order_group", ticket.group);
}

void Columns(Order& order, auto&& column)
{
    // The cast picks the Ticket overload. Without it this function would call itself without end.
    Columns(static_cast<Ticket&>(order), column);
    column("state", order.state);
    column("filled", order.filled);
    column("cancelled", order.cancelled);
    column("amount", order.amount);
    column("fee", order.fee);
    // The account's frozen cash and credit have no columns of their own. Restore() adds them up
    // again from this field of the working orders.
    column("held", order.held);
    column("refusal", order.refusal);
    column("awaits_session", order.awaitsSession);
}

void Columns(Deal& deal, auto&& column)
{
    column("number", deal.number);
    column("date", deal.when.date);
    column("time", deal.when.time);
    Columns(deal.order, column);
    column("quantity", deal.quantity);
    column("cancelled", deal.cancelled);
    column("price", deal.price);
    column("amount", deal.amount);
    column("fee", deal.fee);
    column("cash_change", deal.cashChange);
    column("leg", deal.leg);
}

void Columns(Position& position, auto&& column)
{
    Columns(position.instrument, column);
    column("leg", position.leg);
    column("hedge", position.hedge);
    column("quantity", position.quantity);
    // Unlike frozen cash, this is stored as it stands, so Restore() must not add the working
    // orders' quantities to it again.
    column("frozen", position.frozen);
    column("bought_today", position.boughtToday);
    column("opened_today", position.openedToday);
    column("locked", position.locked);
    column("cost", position.cost);
    column("margin", position.margin);
    column("last_price", position.last);
    column("settlement", position.settlement);
    column("underlying_last", position.underlyingLast);
    column("open_cost", position.openCost);
    column("today_cost", position.todayCost);
    column("settled_on", position.settledOn);
}

void Columns(Debt& debt, auto&& column)
{
    Columns(debt.order, column);
    column("quantity", debt.quantity);
    column("returned", debt.returned);
    column("amount", debt.amount);
    column("dealt", debt.dealt);
    column("repaid", debt.repaid);
    column("interest", debt.interest);
    column("interest_paid", debt.interestPaid);
    column("last_price", debt.last);
}

/// Rows belong to an account by its number. Files of version 0 keyed them by the account's type.
constexpr int kVersion = 1;

// "88010001" becomes the key 88010001. Two accounts whose numbers gave the same integer would
// share their rows.
std::int64_t KeyOf(const Account& account)
{
    return ToInt64(account.number);
}

// The reference is stripped because decltype(field) is one inside the Columns() callbacks. What is
// not a string, enums and flags included, is stored as an integer.
template <class Field>
constexpr bool kIsText = std::is_same_v<std::remove_cvref_t<Field>, std::string>;

/// Never leaves this file.
struct StoreError : std::runtime_error {
    using runtime_error::runtime_error;
};

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Database OpenDatabase(const Path& file)
{
    sqlite3* handle = nullptr;
    // sqlite3_open creates a file that does not exist, so Open() has to look for the file before
    // it gets here.
    const int result = sqlite3_open(file.c_str(), &handle);
    // Takes ownership before the result is looked at: SQLite usually hands out a handle even when
    // opening fails, and that one has to be closed too.
    Database database(handle, sqlite3_close_v2);
    if (result != SQLITE_OK)
        throw StoreError(sqlite3_errstr(result));
    // An exclusive lock keeps a second terminal from trading on the same books.
    if (sqlite3_exec(handle, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        throw StoreError(sqlite3_errmsg(handle));
    return database;
}

// Compiles only the first statement of the text, so Execute() can be given just one at a time.
Statement Prepare(sqlite3* database, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw StoreError(sqlite3_errmsg(database));
    return {statement, sqlite3_finalize};
}

/// True with a row; at the end the statement is ready to run again.
bool Step(const Statement& statement)
{
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_ROW)
        return true;
    // Reset also after an error, which is why the result was kept first. A reset leaves the bound
    // values in place, so each use has to bind all its slots anew.
    sqlite3_reset(statement.get());
    if (result != SQLITE_DONE)
        throw StoreError(sqlite3_errstr(result));
    return false;
}

/// The records of one type, of all accounts, in the order of a key.
template <class Record>
class Table {
public:
    Table(sqlite3* database, std::string_view name)
    {
        std::string columns, names, slots;
        Record sample;
        Columns(sample, [&](const char* column, auto& field) {
            columns += Format(", %s %s NOT NULL", column, kIsText<decltype(field)> ? "TEXT" : "INTEGER");
            names += Format(", %s", column);
            slots += ", ?";
        });
        // The key of account and id lets the REPLACE below overwrite a row that is written again,
        // and keeps ids apart between accounts.
        Step(Prepare(database, Format("CREATE TABLE IF NOT EXISTS %s (account INTEGER, id INTEGER%s, "
                                      "PRIMARY KEY (account, id)) WITHOUT ROWID",
                                      name, columns)));
        // Has to come before the statements are prepared: they name every column, and SQLite
        // refuses to compile one that names a column the table lacks.
        AddNewColumns(database, name, sample);
        m_write = Prepare(database, Format("REPLACE INTO %s (account, id%s) VALUES (?, ?%s)", name, names, slots));
        m_read = Prepare(database, Format("SELECT id%s FROM %s WHERE account = ? ORDER BY id", names, name));
        m_erase = Prepare(database, Format("DELETE FROM %s WHERE account = ? AND id < ?", name));
        m_rekey = Prepare(database, Format("UPDATE %s SET account = ? WHERE account = ?", name));
    }

    /// Gives the rows of an earlier key to the account.
    void Rekey(const Account& account, std::int64_t earlier)
    {
        sqlite3_bind_int64(m_rekey.get(), 1, KeyOf(account));
        sqlite3_bind_int64(m_rekey.get(), 2, earlier);
        Step(m_rekey);
    }

    void Write(const Account& account, std::int64_t id, Record& record)
    {
        int index = Bind(m_write, account, id);
        // The first two slots are taken by the key, so the first field goes to slot 3.
        // SQLITE_TRANSIENT makes SQLite copy the text, as the UTF-8 string is gone before the
        // statement runs.
        Columns(record, [&](const char*, auto& field) {
            if constexpr (kIsText<decltype(field)>)
                sqlite3_bind_text(m_write.get(), ++index, ToUtf8(field).c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(m_write.get(), ++index, static_cast<std::int64_t>(field));
        });
        Step(m_write);
    }

    std::vector<Record> Read(const Account& account)
    {
        std::vector<Record> records;
        sqlite3_bind_int64(m_read.get(), 1, KeyOf(account));
        while (Step(m_read)) {
            int index = 0;
            // Column 0 is the id, which is only there to sort by, so the first field is column 1.
            // Numbers are cast to the field's type unchecked; Validate() looks at those that
            // matter afterwards.
            Columns(records.emplace_back(), [&]<class Field>(const char*, Field& field) {
                if constexpr (kIsText<Field>) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_read.get(), ++index));
                    field = FromUtf8(text ? text : "");
                } else {
                    field = static_cast<Field>(sqlite3_column_int64(m_read.get(), ++index));
                }
            });
        }
        return records;
    }

    // Erases the ids below the given one. The default takes all rows of the account, since no id
    // in use comes near INT64_MAX.
    void EraseBefore(const Account& account, std::int64_t id = INT64_MAX)
    {
        Bind(m_erase, account, id);
        Step(m_erase);
    }

private:
    /// Books written before a column was added get it, empty in every row.
    static void AddNewColumns(sqlite3* database, std::string_view name, Record& sample)
    {
        std::set<std::string, std::less<>> existing;
        const Statement present = Prepare(database, Format("SELECT name FROM pragma_table_info('%s')", name));
        while (Step(present))
            existing.emplace(reinterpret_cast<const char*>(sqlite3_column_text(present.get(), 0)));
        Columns(sample, [&](const char* column, auto& field) {
            // SQLite adds a NOT NULL column only with a default other than null, which the rows
            // already there then take.
            const char* type = kIsText<decltype(field)> ? "TEXT NOT NULL DEFAULT ''" : "INTEGER NOT NULL DEFAULT 0";
            if (!existing.contains(column))
                Step(Prepare(database, Format("ALTER TABLE %s ADD COLUMN %s %s", name, column, type)));
        });
    }

    static int Bind(const Statement& statement, const Account& account, std::int64_t id)
    {
        sqlite3_bind_int64(statement.get(), 1, KeyOf(account));
        sqlite3_bind_int64(statement.get(), 2, id);
        return 2;
    }

    // A deleter that is a function pointer must be given here, as unique_ptr cannot default it.
    // The constructor puts the real statements in.
    Statement m_write{nullptr, sqlite3_finalize};
    Statement m_read{nullptr, sqlite3_finalize};
    Statement m_erase{nullptr, sqlite3_finalize};
    Statement m_rekey{nullptr, sqlite3_finalize};
};

void Validate(const Instrument& instrument)
{
    if (instrument.lot <= 0 || instrument.tick <= 0 || instrument.multiplier <= 0)
        throw StoreError("impossible security");
}

void Validate(const Ticket& ticket)
{
    // Checked before the business is used: Restore() calls this ahead of RuleOf(), and Read()
    // validates all deals before it passes any to ClearedTonight().
    Validate(ticket.instrument);
    if (ticket.business < Business::Buy || ticket.business > kLastBusiness)
        throw StoreError("unknown business");
}

constexpr const char* kEmpty = "文件是空的";

/// True where the file has the books' tables, of this version or an earlier one.
bool HoldsBooks(sqlite3* database)
{
    const Statement tables =
        Prepare(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'balances'");
    const bool found = Step(tables);
    // At most one table has this name, so this step reaches the end and leaves the statement
    // reset. If nothing was found it merely repeats the search.
    Step(tables);
    return found;
}

}  // namespace

// Owns the connection and its tables. Constructing it creates whatever tables are missing, so
// HoldsBooks() has to be asked before, or a database without books would pass for one with empty
// books.
class LedgerStore::Tables {
public:
    explicit Tables(Database database) : m_database(std::move(database)) {}

    /// New books are made aside and renamed into place, so that a file under the books' name always has their
    /// tables.
    static void Create(const Path& file)
    {
        // What a kill left of an earlier try is only ever new books: it is taken up as it is.
        const Path aside = file.native() + ".new";
        {
            // Closing moves the tables from the log into the file and removes the log.
            const Tables tables(OpenDatabase(aside));
        }
        if (Status renamed = RenameFile(aside, file); !renamed)
            throw StoreError(renamed.Reason());
    }

    // Expects an account as the Ledger constructor leaves it. The frozen sums and clearedTonight
    // are added to, so reading into the same account twice would double them.
    void Read(Account& account)
    {
        // New books have no row here, and the account then keeps its opening cash and order
        // counter.
        for (const Balance& balance : m_balances.Read(account))
            static_cast<Balance&>(account) = balance;
        for (Position position : m_positions.Read(account)) {
            Validate(position.instrument);
            // Restore() puts an order's hedge through the same function, so that positions and
            // orders stay alike in it.
            position.hedge = HedgeOf(position.hedge);
            account.Open(position.instrument, position.leg, position.hedge) = position;
        }
        // Comes after the positions, because Restore() looks up the position that a working order
        // reduces.
        for (const Order& order : m_orders.Read(account))
            Restore(account, order);
        CheckOrderNumbers(account);
        account.debts = m_debts.Read(account);
        account.deals = m_deals.Read(account);
        account.savedDeals = account.deals.size();
        for (const Debt& debt : account.debts)
            Validate(debt.order);
        for (const Deal& deal : account.deals)
            Validate(deal.order);
        // This sum has no column. It is rebuilt from the day's deals just as Record() built it up.
        for (const Deal& deal : account.DealsToday())
            account.clearedTonight += ClearedTonight(deal);
    }

    void Write(Account& account)
    {
        m_balances.Write(account, 0, account);
        std::int64_t row = 0;
        // Positions have no number of their own, so they are all erased and numbered from 1 again
        // at each save. This also removes those that have since been closed.
        m_positions.EraseBefore(account);
        for (auto& [key, position] : account.positions)
            m_positions.Write(account, ++row, position);
        m_debts.EraseBefore(account);
        for (Debt& debt : account.debts)
            m_debts.Write(account, debt.order.number, debt);
        // A new day empties the orders while the counter runs on. If yesterday ended at 10000005,
        // today's first is 10000006 and the rows below it go; with no order yet today, all go.
        m_orders.EraseBefore(account, account.orders.empty() ? INT64_MAX : account.orders.begin()->first);
        for (const auto number : account.unsavedOrders)
            m_orders.Write(account, number, account.orders.at(number));
        // Deals are only ever appended. With 120 saved of 123, just the numbers 121 to 123 are
        // written.
        for (Deal& deal : std::span(account.deals).subspan(account.savedDeals))
            m_deals.Write(account, deal.number, deal);
    }

    /// Brings a file of an earlier version up to this one, all or nothing. Its accounts keep their rows; the
    /// accounts that it did not have start afresh.
    void Upgrade(std::span<const Account> accounts)
    {
        const Statement version = Prepare(m_database.get(), "PRAGMA user_version");
        const int found = Step(version) ? sqlite3_column_int(version.get(), 0) : 0;
        Step(version);
        // A database just created reports 0 as well. It goes through the steps below, which find
        // no rows to move, and comes out marked with the current version.
        if (found >= kVersion)
            return;
        Execute("BEGIN");
        try {
            for (const Account& account : accounts) {
                // Zero marks an account that the older format did not have, so there are no rows
                // to hand over.
                if (account.earlierKey == 0)
                    continue;
                m_balances.Rekey(account, account.earlierKey);
                m_positions.Rekey(account, account.earlierKey);
                m_debts.Rekey(account, account.earlierKey);
                m_orders.Rekey(account, account.earlierKey);
                m_deals.Rekey(account, account.earlierKey);
            }
            // The version is part of the transaction, so the rows and the mark change together. A
            // stop halfway leaves the old keys with the old version, and the next opening starts
            // over.
            Execute(Format("PRAGMA user_version = %d", kVersion).c_str());
            Execute("COMMIT");
        } catch (const StoreError&) {
            RollBack();
            throw;
        }
    }

    void Execute(const char* sql) { Step(Prepare(m_database.get(), sql)); }
    /// Moves what was saved from the log into the file and empties the log, which would otherwise grow until the
    /// close and hold the whole day's books, lost with any damage to it. A failure only leaves the log as it is.
    void Checkpoint()
    {
        if (sqlite3_wal_checkpoint_v2(m_database.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
            SQLITE_OK)
            LogError("模拟账户文件的日志未能写入文件：%s", sqlite3_errmsg(m_database.get()));
    }
    // Ignores its own result, unlike Execute(), because it runs while another error is being
    // handled. That error must reach the caller, even where BEGIN itself failed and there is
    // nothing to roll back.
    void RollBack() { sqlite3_exec(m_database.get(), "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    static void Restore(Account& account, Order order)
    {
        Validate(order);
        order.hedge = HedgeOf(order.hedge);
        account.orders[order.number] = order;
        if (order.state != OrderState::Working)
            return;
        // Release() later reaches through PositionOf() without a check, so a reducing order whose
        // position is missing has to be refused here.
        if (RuleOf(order.business).reduces && !account.PositionOf(order))
            throw StoreError("an order without its position");
        // The stored hold is used rather than worked out afresh, since Release() gives back
        // exactly order.held. Two cash orders holding 300 and 200 make 500 frozen, which returns
        // to zero as they end.
        account.working.insert(order.number);
        (Borrows(order.business) ? account.frozenCredit : account.frozenCash) += order.held;
    }

    /// The books keep every order of the day, numbered one after the other up to the account's counter: a gap or a
    /// missing last order means that part of the file was lost.
    static void CheckOrderNumbers(const Account& account)
    {
        // Normal before the first order of a day, whatever the counter says.
        if (account.orders.empty())
            return;
        const std::int64_t first = account.orders.begin()->first;
        const std::int64_t last = account.orders.rbegin()->first;
        // With 10000001 as the first and 10000003 as the last, there must be 3 orders and the
        // counter must stand at 10000003.
        if (last != account.lastOrderNumber || std::ssize(account.orders) != last - first + 1)
            throw StoreError(Format("账户%s的委托只剩%d笔，少于其委托编号%d", account.number, account.orders.size(),
                                    account.lastOrderNumber));
    }

    // Must stay the first member: the tables below prepare their statements on it as they are
    // constructed, and are destroyed before it closes.
    Database m_database;
    Table<Balance> m_balances{m_database.get(), "balances"};
    Table<Position> m_positions{m_database.get(), "positions"};
    Table<Debt> m_debts{m_database.get(), "debts"};
    Table<Order> m_orders{m_database.get(), "orders"};
    Table<Deal> m_deals{m_database.get(), "deals"};
};

// Both are defined here because the owning pointer needs the complete Tables type to destroy it.
LedgerStore::LedgerStore() = default;
LedgerStore::~LedgerStore() = default;

Status LedgerStore::Open(const Path& file, std::span<Account> accounts)
{
    if (Status folder = CreateFolder(file.parent_path()); !folder)
        return folder;
    try {
        // Whatever made it so, a file that was there but holds no books must not turn into fresh accounts. One of
        // no bytes is not even opened: that would write to it.
        if (!FileExists(file))
            Tables::Create(file);
        else if (FileSize(file) == 0)
            throw StoreError(kEmpty);
        Database database = OpenDatabase(file);
        if (!HoldsBooks(database.get()))
            throw StoreError(kEmpty);
        auto tables = std::make_unique<Tables>(std::move(database));
        // Before any reading, since Read() looks for rows under the account numbers only.
        tables->Upgrade(accounts);
        for (Account& account : accounts)
            tables->Read(account);
        // Set last, so a failure on the way closes the new connection and never leaves half-opened
        // tables for Save() to write to.
        m_tables = std::move(tables);
        return {};
    } catch (const StoreError& error) {
        return Failure{error.what()};
    }
}

Status LedgerStore::Save(std::span<Account> accounts)
{
    if (!m_tables)
        return Failure{"the file is not open"};
    if (std::ranges::none_of(accounts, &Account::unsaved))
        return {};
    try {
        // One transaction covers all accounts, so that something settled between two of them is
        // never on disk for just one.
        m_tables->Execute("BEGIN");
        for (Account& account : accounts) {
            if (account.unsaved)
                m_tables->Write(account);
        }
        m_tables->Execute("COMMIT");
    } catch (const StoreError& error) {
        // The marks are left as they were, so the next save tries the same orders and deals again.
        m_tables->RollBack();
        return Failure{error.what()};
    }
    // Runs after the commit, as SQLite cannot checkpoint inside a write transaction. The save
    // already counts, so a failure here is only logged.
    m_tables->Checkpoint();
    // Covers the accounts that were skipped too. An account with new orders or deals must
    // therefore have `unsaved` set before the call, or they would be marked as written here
    // without having been.
    for (Account& account : accounts) {
        account.unsaved = false;
        account.unsavedOrders.clear();
        account.savedDeals = account.deals.size();
    }
    return {};
}

}  // namespace tt::practice

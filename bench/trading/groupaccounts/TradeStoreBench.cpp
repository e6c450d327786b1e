// The trade store's writes of a batch of 6,000 orders (300 securities over 20 accounts) and one fill of each, as the
// engine hands them over, against plain SQLite inserts of the same rows in one transaction on the same thread.

#include "base/Paths.h"
#include "harness/Bench.h"
#include "trading/accounts/groupaccounts/TradeStore.h"

#include <filesystem>
#include <sqlite3.h>

namespace tt::trading::groupaccounts {
namespace {

// Builds one batch in memory and then times two writers of it. Ours drives the store through its
// own calls, from Open to Close, while Plain binds the fields straight to three prepared
// statements. Both take the batch by const reference and start from a deleted file, so neither
// leaves anything behind for a later run. The batch must outlive both, since the timed lambdas
// only refer to it.
constexpr int kAccounts = 20, kSecurities = 300;

// With accounts outside and securities inside, nSN is account * 300 + security: account 2 and
// security 5 give nSN 605, account 88010003 and code 600005. A moved vector keeps its buffer, so
// the pParent pointers stay good; a copy's orders would still point into the source.
CTask MakeBatch()
{
    CTask task;
    task.chBatchNO = "00E0001";
    task.chCode = "600000";
    task.chMarket = "SH";
    // The real orders point at their group orders, which must not move while the batch is made.
    task.groupOrders.reserve(kAccounts * kSecurities);
    for (int account = 0; account < kAccounts; ++account)
        for (int security = 0; security < kSecurities; ++security) {
            CGroupOrder& order = task.groupOrders.emplace_back();
            // The element is already in the vector, hence the minus one: numbers run from 0 to
            // 5999.
            order.nSN = static_cast<int>(task.groupOrders.size()) - 1;
            order.chBatchNO = task.chBatchNO;
            order.chAccountID = std::to_string(88010001 + account);
            order.chBrokerID = "8801";
            order.chCode = std::to_string(600000 + security);
            order.chMarket = "SH";
            order.orderVolume = 1000;
            order.dOrderPrice = 10.5;
            // Copies just the COrderItem part, so the fields both orders share must be set on the
            // group order before this line.
            auto real = std::make_unique<COrderItem>(static_cast<const COrderItem&>(order));
            real->nSN = 0;
            real->pParent = &order;
            // Taken from the group's number, because the real order's own nSN is 0 in every group
            // and would give them all one order number.
            real->chOrderNumber = std::to_string(10000000 + order.nSN);
            real->filledVolume = 1000;
            real->filledAmount = 10500;
            real->setNewDealNo.insert("D" + std::to_string(order.nSN));
            // The move empties `real`, so everything set on the real order has to come before it.
            order.orders.push_back(std::move(real));
        }
    return task;
}

// Deletes what an earlier run left, as its tables and primary keys would clash with the same
// batch. A file that does not exist is no error for remove.
Path Fresh(std::string_view name)
{
    const Path file = DataRoot() / std::string(name);
    std::filesystem::remove(file);
    return file;
}

void Ours(const CTask& batch)
{
    CGroupAccountsTradeDataBase store;
    store.Open(Fresh("Ours.db"));
    store.InsertTask(batch);
    for (const CGroupOrder& order : batch.groupOrders)
        store.InsertTrueOrders(order, 0);
    // The group's nSN goes along because the real order's own number, 0, does not tell the groups
    // apart.
    for (const CGroupOrder& order : batch.groupOrders)
        store.UpdateTrueOrder(*order.orders.front(), order.nSN);
    store.Close();
}

/// The floor: the same rows, the same columns of the rows that change, one statement each, one transaction.
void Plain(const CTask& batch)
{
    sqlite3* db = nullptr;
    sqlite3_open(Fresh("Plain.db").c_str(), &db);
    // The tables come before the prepares, which fail on a table that does not exist.
    sqlite3_exec(db,
                 "create table GroupOrder (chBatchNO text, nSN int, chAccountID text, chCode text, iOrderVolumn int, "
                 "dOrderPrice real, primary key (chBatchNO, nSN));"
                 "create table TrueOrder (chBatchNO text, nGroupSN int, nSN int, chCode text, iOrderVolumn int, "
                 "dOrderPrice real, chOrderNumber text, iMadeVolumn int, dMadeAmount real, "
                 "primary key (chBatchNO, nGroupSN, nSN));"
                 "create table TrueOrderTransaction (chBatchNo text, nGroupSN int, nSN int, chMadeNumber text, "
                 "primary key (chBatchNo, nGroupSN, nSN, chMadeNumber));",
                 nullptr, nullptr, nullptr);
    // Without an open transaction SQLite would commit after each single insert.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *group = nullptr, *real = nullptr, *fill = nullptr;
    sqlite3_prepare_v2(db, "insert into GroupOrder values (?,?,?,?,?,?)", -1, &group, nullptr);
    sqlite3_prepare_v2(db, "insert into TrueOrder values (?,?,?,?,?,?,?,?,?)", -1, &real, nullptr);
    sqlite3_prepare_v2(db, "insert into TrueOrderTransaction values (?,?,?,?)", -1, &fill, nullptr);
    for (const CGroupOrder& order : batch.groupOrders) {
        const COrderItem& item = *order.orders.front();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and -1 makes it read up to
        // the terminating zero.
        sqlite3_bind_text(group, 1, order.chBatchNO.data(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(group, 2, order.nSN);
        sqlite3_bind_text(group, 3, order.chAccountID.data(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(group, 4, order.chCode.data(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(group, 5, order.orderVolume);
        sqlite3_bind_double(group, 6, order.dOrderPrice);
        sqlite3_step(group);
        // A stepped statement must be reset before it can be bound again. Bindings survive the
        // reset, so each round binds every parameter anew.
        sqlite3_reset(group);
        sqlite3_bind_text(real, 1, order.chBatchNO.data(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(real, 2, order.nSN);
        sqlite3_bind_int(real, 3, 0);
        sqlite3_bind_text(real, 4, item.chCode.data(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(real, 5, item.orderVolume);
        sqlite3_bind_double(real, 6, item.dOrderPrice);
        sqlite3_bind_text(real, 7, item.chOrderNumber.data(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(real, 8, item.filledVolume);
        sqlite3_bind_double(real, 9, item.filledAmount);
        sqlite3_step(real);
        sqlite3_reset(real);
        for (const std::string& number : item.setNewDealNo) {
            sqlite3_bind_text(fill, 1, order.chBatchNO.data(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(fill, 2, order.nSN);
            sqlite3_bind_int(fill, 3, 0);
            sqlite3_bind_text(fill, 4, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(fill);
            sqlite3_reset(fill);
        }
    }
    // sqlite3_close refuses a connection that still has unfinalized statements.
    sqlite3_finalize(group);
    sqlite3_finalize(real);
    sqlite3_finalize(fill);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

const bench::Benchmark tradeStore("trade-store", [] {
    // Made outside both lambdas, so building the batch is not timed.
    const CTask batch = MakeBatch();
    return bench::Compare([&] { Ours(batch); }, [&] { Plain(batch); });
});

}  // namespace
}  // namespace tt::trading::groupaccounts

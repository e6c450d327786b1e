// The module's stores whose files are found damaged: each is kept aside as it was, never written over, the user is
// told, and a new store is made where it lay.

#include "Fixture.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "trading/accounts/groupaccounts/Groups.h"
#include "trading/accounts/groupaccounts/Presets.h"
#include "trading/accounts/groupaccounts/Sqlite.h"
#include "trading/accounts/groupaccounts/TradeStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace tt::trading::groupaccounts {
namespace {

/// One of the stores: its file, a row that it holds, how its owner opens it, and how many things it then lists.
struct Store {
    const char* what;
    const char* file;
    const char* row;
    std::function<std::optional<std::size_t>(const Path&)> open;
};

std::optional<std::size_t> OpenTradeStore(const Path& file)
{
    CGroupAccountsTradeDataBase store;
    AccountDirectory accounts;
    CTaskManager manager(accounts, LiveQuotes());
    manager.SetStore(&store);
    if (!store.Open(file) || !store.LoadBatches(manager))
        return std::nullopt;
    return manager.Count();
}

std::optional<std::size_t> OpenGroupStore(const Path& file)
{
    CAccountGroupManager groups;
    if (!groups.Open(file, [](const StoredMember&) -> CAccount* { return nullptr; }))
        return std::nullopt;
    return groups.Groups().size();
}

std::optional<std::size_t> OpenPresetStore(const Path& file)
{
    CPresetBatches presets;
    if (!presets.Open(file))
        return std::nullopt;
    return presets.Presets().size();
}

const Store kStores[] = {
    {"trade store", "GroupAccountsTrade.db", "insert into Task (chBatchNO, nSN, nTaskStatus) values ('00E0001', 0, 1)",
     OpenTradeStore},
    {"group store", "vqkvs_accountgroup.db", "insert into AccountGroup (id, name) values ('g1', '自营组')",
     OpenGroupStore},
    {"preset store", "PresetBatches.db", "insert into PresetTask (id, name, nOrder) values ('p1', '早盘', 0)",
     OpenPresetStore},
};

/// The ways a file comes to be damaged: emptied, cut short, or written over with other bytes of its size.
enum class Damage { Emptied, Cut, Overwritten };

void DamageFile(const Path& file, Damage damage)
{
    // As a damage that comes after the store is done with its file: a store closes behind whoever closes it.
    WriteBehind::Shared().WaitForErrands(file);
    const auto size = std::filesystem::file_size(file);
    switch (damage) {
    case Damage::Emptied: std::filesystem::resize_file(file, 0); break;
    case Damage::Cut: std::filesystem::resize_file(file, size / 2); break;
    case Damage::Overwritten: {
        std::minstd_rand random(7);
        Bytes bytes(size);
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        ASSERT_TRUE(ReplaceFile(file, bytes));
        break;
    }
    }
}

class DamagedStoreTest : public ::testing::Test {
protected:
    DamagedStoreTest()
    {
        SetDamagedFileTeller([this](const std::string& text) { told.push_back(text); });
    }
    ~DamagedStoreTest() override { SetDamagedFileTeller({}); }

    std::vector<std::string> told;
};

TEST_F(DamagedStoreTest, IsKeptAsideAsItWasToldAndBegunAnew)
{
    for (const Store& store : kStores)
        for (const Damage damage : {Damage::Emptied, Damage::Cut, Damage::Overwritten}) {
            SCOPED_TRACE(Format("%s, damage %d", store.what, static_cast<int>(damage)));
            const Path folder = DataRoot() / Format("Damaged-%s-%d", store.what, static_cast<int>(damage));
            const Path file = folder / store.file;
            ASSERT_EQ(store.open(file), std::size_t{0});
            {
                CSQLiteDataBase db;
                ASSERT_TRUE(db.Open(file));
                // Rows enough for the file to span pages that a cut loses.
                ASSERT_TRUE(db.Execute(store.row));
                ASSERT_TRUE(db.Execute("create table Padding (text varchar(4000))"));
                for (int i = 0; i < 20; ++i)
                    ASSERT_TRUE(db.Execute(Format("insert into Padding values ('%s')", std::string(3000, 'x'))));
            }
            ASSERT_EQ(store.open(file), std::size_t{1});
            DamageFile(file, damage);
            const Bytes damaged = *ReadFile(file);
            told.clear();

            EXPECT_EQ(store.open(file), std::size_t{0}) << "a new store where the damaged one lay";
            const Path kept = file.native() + ".damaged";
            ASSERT_TRUE(FileExists(kept));
            EXPECT_EQ(*ReadFile(kept), damaged) << "kept as it was";
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(Format("“%s”无法读取", store.file)), std::string::npos) << ToUtf8(told[0]);
            EXPECT_NE(told[0].find(Format("原文件已保留为“%s.damaged”", store.file)), std::string::npos)
                << ToUtf8(told[0]);

            // The new store is whole: it is read as it is, and the copy kept is never written over.
            told.clear();
            EXPECT_EQ(store.open(file), std::size_t{0});
            EXPECT_TRUE(told.empty());
            EXPECT_FALSE(FileExists(file.native() + ".damaged2"));
        }
}

class LostBatchTest : public testing::BatchFixture {
protected:
    /// A row of an account's list of the day's orders, of the batch "00E0007".
    static COrderItem Row(std::string_view contract, std::int64_t volume, double price, char state, std::int64_t filled,
                          int time)
    {
        COrderItem row;
        row.chCode = "600000";
        row.chMarket = "SH";
        row.chSide = 'B';
        row.orderVolume = volume;
        row.dOrderPrice = price;
        row.chBatchNO = "00E0007";
        row.chOrderNumber = contract;
        row.nOrderDate = 20260105;
        row.nOrderTime = time;
        row.chStatus = state;
        row.filledVolume = filled;
        row.filledAmount = static_cast<double>(filled) * price;
        return row;
    }

    testing::FakeAccount m_first{m_accounts, "88010001"}, m_second{m_accounts, "88010002"};
};

TEST_F(LostBatchTest, TheOrdersOfEachAccountBecomeItsGroupOrderAndTheBatchIsFollowedOn)
{
    m_manager.TakeUpLostBatches(20260105);
    // The first account's order filled whole: the batch is not over while the second account's orders come.
    const COrderItem first[] = {Row("A1", 100, 10.00, ORDER_CANCELLED, 100, 93000)};
    m_manager.OnOrders(m_first, first);
    // The second's first order was cancelled with 30 filled and chased; the chase works, with 20 filled so far.
    const COrderItem second[] = {Row("B2", 70, 10.05, ORDER_REPORTED, 0, 93100),
                                 Row("B1", 100, 10.00, ORDER_CANCELLED, 30, 93000)};
    m_manager.OnOrders(m_second, second);
    m_manager.OnDeals(m_second, std::vector{Fill(second[0], "B2", "D1", 20)});
    m_manager.OnOrders(m_second, second);  // the next round finds them taken up, and adds nothing

    const auto task = m_manager.Find("00E0007");
    ASSERT_TRUE(task);
    std::scoped_lock guard(task->lock);
    ASSERT_EQ(task->groupOrders.size(), 2u);
    const CGroupOrder& chased = task->groupOrders[1];
    EXPECT_EQ(chased.chAccountID.view(), "88010002");
    ASSERT_EQ(chased.orders.size(), 2u);
    EXPECT_EQ(chased.orders[0]->chOrderNumber.view(), "B1") << "in the order they were placed";
    EXPECT_EQ(chased.orders[1]->nOrderSourceFlag, SOURCE_CHASE);
    EXPECT_EQ(chased.orderVolume, 100) << "a chase orders what the first order left";
    EXPECT_EQ(chased.filledVolume, 50);
    EXPECT_EQ(task->orderVolume, 200);
    EXPECT_EQ(task->filledVolume, 150);
    EXPECT_EQ(task->nTaskStatus, TASK_EXECUTING);
    EXPECT_EQ(task->nCanCancelOrderCount, 1);
    // The broker's times are to the second: the batch's hhmmss, a group order's send hhmmssmmm.
    EXPECT_EQ(task->nOrderTime, 93000);
    EXPECT_EQ(chased.sendTime, 93000000);
    EXPECT_EQ(chased.orders[1]->nOrderTime, 93100);
}

}  // namespace
}  // namespace tt::trading::groupaccounts

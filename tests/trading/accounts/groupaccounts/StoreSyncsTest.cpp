// The stores that the window thread writes as the user keeps a change, and the trade store at an order, sync nothing
// on that thread however slow the disk is, and what they kept is read back once they are opened again.

#include "Fixture.h"
#include "base/WriteBehind.h"
#include "support/saves/SlowSyncs.h"
#include "support/ui/ServedSyncs.h"
#include "trading/accounts/groupaccounts/Groups.h"
#include "trading/accounts/groupaccounts/Presets.h"
#include "trading/accounts/groupaccounts/SendAndWait.h"
#include "trading/accounts/groupaccounts/TradeStore.h"
#include "trading/core/api/PriceModes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::Share;

/// Longer than the syncs of one change, at the test's slow disk.
constexpr auto kApart = std::chrono::milliseconds(400);

class StoreSyncsTest : public ::testing::Test, public test::UiDriver {
protected:
    StoreSyncsTest()
    {
        m_quotes.facts["600000"] = {.tradingDate = 20260105, .name = "浦发银行", .decimals = 2, .lotSize = 100};
    }
    ~StoreSyncsTest() override
    {
        // The stores' closes end behind the window, and may still be removing their files.
        WriteBehind::Shared().Flush();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    bool OpenGroups(CAccountGroupManager& groups)
    {
        return groups.Open(m_folder / "vqkvs_accountgroup.db", [this](const StoredMember& member) -> CAccount* {
            for (FakeAccount* account : {&m_first, &m_second})
                if (account->GetAccountID() == member.accountId)
                    return account;
            return nullptr;
        });
    }

    CPreInstallTask Preset() const
    {
        CPreInstallTask preset;
        preset.name = "早盘调仓";
        for (const FakeAccount* account : {&m_first, &m_second}) {
            CGroupOrder& order = preset.orders.emplace_back();
            order.chAccountID = account->GetAccountID();
            order.chBrokerID = std::to_string(account->GetBrokerID());
            order.chCode = "600000";
            order.chMarket = "SH";
            order.chSide = 'B';
            order.orderVolume = 1000;
            order.nPriceMode = PRICE_MODE_AUTO;
        }
        return preset;
    }

    Path m_folder = std::filesystem::temp_directory_path() / ("StoreSyncs-" + std::to_string(::getpid()));
    Path m_presetFile = m_folder / "GroupAccounts" / "PresetBatches.db";
    Path m_tradeFile = m_folder / "GroupAccounts" / "GroupAccountsTrade.db";
    TestQuotes m_quotes;
    AccountDirectory m_accounts;
    FakeAccount m_first{m_accounts, "88010001"}, m_second{m_accounts, "88010002"};
};

TEST_F(StoreSyncsTest, APresetAGroupAndAnOrderSyncNothingOnTheWindowThreadAndAreReadBackAfterAClose)
{
    {
        test::SlowSyncs syncs{std::chrono::milliseconds(100)};
        // Opened as the desk opens them, off the window thread.
        syncs.watching = false;
        CPresetBatches presets;
        CAccountGroupManager groups;
        CGroupAccountsTradeDataBase trades;
        ASSERT_TRUE(presets.Open(m_presetFile));
        ASSERT_TRUE(OpenGroups(groups));
        ASSERT_TRUE(trades.Open(m_tradeFile));
        CTaskManager batches(m_accounts, m_quotes);
        batches.SetCounter(std::make_unique<OrderGroupCounter>("00E", m_folder / "OrderGroupSet.ini"));
        batches.SetStore(&trades);
        syncs.watching = true;

        EXPECT_FALSE(presets.Save(Preset()));
        EXPECT_EQ(syncs.onWatchedThread.exchange(0), 0) << "a preset";

        // As the group's window keeps a change: the members, then their percentages. The user's changes come apart,
        // each once the store has synced the one before behind.
        CAccountGroup& group = groups.AddGroup("大户组");
        for (int change = 1; change <= 4; ++change) {
            group.AddAccount(change % 2 ? &m_first : &m_second);
            group.SetPercent(&m_second, 10.0 * change);
            groups.SaveMembers(group);
            groups.SavePercents(group);
            EXPECT_EQ(syncs.onWatchedThread.exchange(0), 0) << "a group's change " << change;
            std::this_thread::sleep_for(kApart);
        }

        auto task = std::make_shared<CTask>();
        task->chCode = "600000";
        task->chMarket = "SH";
        task->chAllocName = "总量买入(自动分配) 600";
        task->groupOrders = {Share(m_first, 300), Share(m_second, 300)};
        ASSERT_TRUE(testing::ExecuteAndWait(*this, batches, task));
        EXPECT_EQ(syncs.onWatchedThread.exchange(0), 0) << "an order";

        // Each is on disk all the same, synced behind: a last change, closed at once, as the store closes.
        CPreInstallTask renamed = presets.Presets().front();
        renamed.name = "早盘";
        EXPECT_FALSE(presets.Save(renamed));
        presets.Close();
        groups.Close();
        EXPECT_EQ(syncs.onWatchedThread.exchange(0), 0) << "the stores closed";
        trades.Flush();
        EXPECT_GT(syncs.anywhere, 0);
        syncs.watching = false;
        batches.SetStore(nullptr);
    }
    WriteBehind::Shared().WaitForErrands(m_presetFile);
    EXPECT_FALSE(FileExists(m_presetFile.native() + "-wal")) << "closed, a store is its file alone";

    CPresetBatches presets;
    ASSERT_TRUE(presets.Open(m_presetFile));
    ASSERT_EQ(presets.Presets().size(), 1u);
    EXPECT_EQ(presets.Presets()[0].name, "早盘");
    EXPECT_EQ(presets.Presets()[0].orders.size(), 2u);
    CAccountGroupManager groups;
    ASSERT_TRUE(OpenGroups(groups));
    const CAccountGroup* group = groups.FindGroupByName("大户组");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Members(), (std::vector<CAccount*>{&m_first, &m_second}));
    EXPECT_EQ(group->MemberPercent(m_second), 40);
}

/// The several accounts' desk over the test's accounts, at its logins and logouts.
class DeskSyncsTest : public StoreSyncsTest {
protected:
    DeskSyncsTest() { batches.SetCounter(std::make_unique<OrderGroupCounter>("00E", m_folder / "OrderGroupSet.ini")); }

    /// A preset, a group and a batch kept a moment before the desk closes, whose stores are still busy with them.
    void KeepAndClose(std::string_view name)
    {
        CPreInstallTask preset = Preset();
        preset.name = name;
        EXPECT_FALSE(desk.Presets().Save(preset));
        CAccountGroup& group = desk.Groups().AddGroup(std::string(name));
        group.AddAccount(&m_first);
        desk.Groups().SaveMembers(group);
        auto task = std::make_shared<CTask>();
        task->chCode = "600000";
        task->chMarket = "SH";
        task->chAllocName = "总量买入(自动分配) 300";
        task->groupOrders = {Share(m_first, 300)};
        EXPECT_TRUE(testing::ExecuteAndWait(*this, batches, task));
        desk.Stop();
    }

    /// The presets' names and the groups' names with their first member, in order.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> names;
        for (const CPreInstallTask& preset : desk.Presets().Presets())
            names.push_back(preset.name);
        for (const CAccountGroup* group : desk.Groups().Groups())
            names.push_back(group->GetAccountName() + ":" + group->Members().front()->GetAccountID());
        std::ranges::sort(names);
        return names;
    }

    /// Closed, each store is its file alone.
    static void EachStoreIsItsFileAlone()
    {
        for (const Path& store : {CPresetDataBase::DefaultFile(), CAccountGroupDataBase::DefaultFile(),
                                  CGroupAccountsTradeDataBase::DefaultFile()})
            for (const char* beside : {"-wal", "-journal"})
                EXPECT_FALSE(FileExists(store.native() + beside)) << PathText(store) << beside;
    }

    CTaskManager batches{m_accounts, m_quotes};
    CGroupAccountsDesk desk{batches};
};

TEST_F(DeskSyncsTest, ALogoutAndTheQuitCloseTheStoresBehindTheWindowAndALoginAgainReadsThemBack)
{
    ASSERT_TRUE(testing::StartAndWait(*this, desk));
    const test::ServedSyncs syncs;

    KeepAndClose("早盘");
    // The same user logs in again: each store is opened once its close is done.
    ASSERT_TRUE(testing::StartAndWait(*this, desk));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"早盘", "早盘:88010001"}));
    EXPECT_EQ(batches.Count(), 1u);

    // The quit serves the window until the writer, and so the closes handed to it, are done.
    KeepAndClose("尾盘");
    ASSERT_TRUE(WaitUntil([] { return WriteBehind::Shared().Idle(); }));
    EXPECT_GT(syncs.behind, 0);
    EXPECT_EQ(syncs.onWindowThread, 0);
    EXPECT_EQ(syncs.unserved, 0) << "the window waited for a store's sync";
    EachStoreIsItsFileAlone();
    ASSERT_TRUE(testing::StartAndWait(*this, desk));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"尾盘", "尾盘:88010001", "早盘", "早盘:88010001"}));
    EXPECT_EQ(batches.Count(), 2u);
    desk.Stop();
    // The syncs of the last closes wait for the window until they are done.
    EXPECT_TRUE(WaitUntil([] { return WriteBehind::Shared().Idle(); }));
}

TEST_F(DeskSyncsTest, ALogoutWhileTheStoresOpenLeavesTheirOpeningBehindTheWindowAndALoginAgainReadsThemBack)
{
    const test::ServedSyncs syncs;
    // The first login of a new user makes the stores' files; the logout comes while it does.
    ASSERT_TRUE(desk.Start());
    desk.Stop();
    EXPECT_FALSE(desk.StoresReady());
    ASSERT_TRUE(testing::StartAndWait(*this, desk));
    EXPECT_TRUE(Shown().empty());
    KeepAndClose("早盘");

    // Logins, each with a logout at once, while the last one's closes are still under way.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(desk.Start());
        desk.Stop();
    }
    EXPECT_EQ(batches.Count(), 0u) << "a batch read by an opening that a logout left";
    // The opening left behind ends behind the window, its stores closed, before the next one opens them.
    ASSERT_TRUE(testing::StartAndWait(*this, desk));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"早盘", "早盘:88010001"}));
    EXPECT_EQ(batches.Count(), 1u);
    desk.Stop();
    ASSERT_TRUE(desk.Start());
    desk.Stop();

    // The quit serves the window until the writer, and so what the logouts left to it, is done.
    ASSERT_TRUE(WaitUntil([] { return WriteBehind::Shared().Idle(); }, 20000));
    EXPECT_GT(syncs.behind, 0);
    EXPECT_EQ(syncs.onWindowThread, 0);
    EXPECT_EQ(syncs.unserved, 0) << "the window waited for a store's opening";
    EachStoreIsItsFileAlone();
}

}  // namespace
}  // namespace tt::trading::groupaccounts

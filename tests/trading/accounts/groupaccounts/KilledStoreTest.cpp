/*
 * Kills saves of the account groups, of the batches and of the presets, and checks that what is
 * read back is one whole version. Each test hands test::KillWhileSaving a save that writes version
 * n and a readBack that returns the version found, or nothing when the content fits no version.
 * The content is built so that its version can be worked out from it alone, which makes a mix of
 * two versions show. A save keeps its store open from one call to the next, while readBack opens
 * the file anew, so the file is all that carries a version between them.
 */
#include "Fixture.h"
#include "base/Format.h"
#include "support/saves/KilledSaves.h"
#include "trading/accounts/groupaccounts/Groups.h"
#include "trading/accounts/groupaccounts/Presets.h"
#include "trading/accounts/groupaccounts/TradeStore.h"

#include <deque>
#include <gtest/gtest.h>

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;

/// The group and preset stores commit into their log, where a commit leaves nothing beside it to tell a cut one by,
/// and start the worker that syncs the log into the file: their kills are counted among the saves.
constexpr int kLogRounds = 30;

/// Version n of the store is one group of the accounts from n on, as many as 1 + n % 8, in their order.
class KilledGroupStore {
public:
    void Save(int version)
    {
        // Opened by the first save and kept for the later ones. A group already in the file is
        // taken over, because ReadBack refuses a store with more than one group.
        if (!m_manager) {
            m_manager = Open();
            m_group = m_manager->Groups().empty() ? &m_manager->AddGroup("轮换组") : m_manager->Groups().front();
        }
        for (CAccount* member : m_group->Members())
            m_group->RemoveAccount(member);
        for (int number = version; number <= version + version % 8; ++number)
            m_group->AddAccount(Account(number));
        m_manager->SaveMembers(*m_group);
    }

    std::optional<int> ReadBack()
    {
        const auto manager = Open();
        const auto groups = manager->Groups();
        if (groups.size() != 1)
            return std::nullopt;
        const auto members = groups.front()->Members();
        // The first member gives the version: 88010010 less kFirstAccount is 10, so 1 + 10 % 8 = 3
        // members must follow from 10 on, the accounts 10, 11 and 12 in this order.
        const int version = members.empty() ? 0 : std::stoi(members.front()->GetAccountID()) - kFirstAccount;
        if (members.size() != static_cast<std::size_t>(1 + version % 8))
            return std::nullopt;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i] != Account(version + static_cast<int>(i)))
                return std::nullopt;
        return version;
    }

private:
    static constexpr int kFirstAccount = 88010000;

    std::unique_ptr<CAccountGroupManager> Open()
    {
        auto manager = std::make_unique<CAccountGroupManager>();
        manager->Open(DataRoot() / "vqkvs_accountgroup.db", [this](const StoredMember& member) -> CAccount* {
            return Account(std::stoi(member.accountId) - kFirstAccount);
        });
        return manager;
    }

    FakeAccount* Account(int number)
    {
        // Grows the list up to the number asked for, account 1 being 88010001. A deque leaves the
        // earlier elements where they are when it grows at its end, so the pointers that the group
        // holds stay good, and equal numbers give equal pointers.
        while (m_accounts.size() < static_cast<std::size_t>(number))
            m_accounts.emplace_back(std::to_string(kFirstAccount + m_accounts.size() + 1));
        return &m_accounts[number - 1];
    }

    std::deque<FakeAccount> m_accounts;
    std::unique_ptr<CAccountGroupManager> m_manager;
    CAccountGroup* m_group = nullptr;
};

TEST(GroupStoreKills, AKilledSaveLeavesTheLastMembersWhole)
{
    KilledGroupStore store;
    const test::Kills kills = test::KillWhileSaving({.save = [&](int version) { store.Save(version); },
                                                     .readBack = [&] { return store.ReadBack(); },
                                                     .startsThreads = true,
                                                     .cutsWrites = false},
                                                    kLogRounds);
    // At least 10 of the 30 rounds must have hit the later saves, or the test would pass without
    // having cut any.
    EXPECT_GE(kills.inLaterSaves, kLogRounds / 3) << "the kills came before the saves";
}

TEST(TradeStoreKills, AKilledSaveLeavesTheLastBatchesWhole)
{
    // Version n of the store holds the batches 1 to n, the batch k of one share of k lots.
    AccountDirectory accounts;
    FakeAccount account(accounts, "88010001");
    const Path file = DataRoot() / "GroupAccountsTrade.db";
    const auto number = [](int batch) { return Format("00E%04d", batch); };
    std::unique_ptr<CGroupAccountsTradeDataBase> saving;
    const auto save = [&](int version) {
        if (!saving) {
            saving = std::make_unique<CGroupAccountsTradeDataBase>();
            saving->Open(file);
        }
        // One batch is added for each version and the earlier ones stay: after version 3 the store
        // holds 00E0001 to 00E0003 with 100, 200 and 300 shares.
        CTask batch;
        batch.chBatchNO = number(version);
        batch.chCode = "600000";
        batch.chMarket = "SH";
        batch.groupOrders.push_back(testing::Share(account, 100 * version));
        batch.groupOrders.back().chBatchNO = batch.chBatchNO;
        saving->InsertTask(batch);
        saving->Flush();
    };
    const auto readBack = [&]() -> std::optional<int> {
        CGroupAccountsTradeDataBase store;
        CTaskManager manager(accounts, LiveQuotes());
        manager.SetStore(&store);
        if (!store.Open(file) || !store.LoadBatches(manager))
            return std::nullopt;
        const int version = static_cast<int>(manager.Count());
        // The count alone could hide a batch without its share or with another's volume, so every
        // number from 1 up to the count is looked up and its volume compared.
        for (int batch = 1; batch <= version; ++batch) {
            const auto found = manager.Find(number(batch));
            if (!found || found->groupOrders.size() != 1 || found->groupOrders[0].orderVolume != 100 * batch)
                return std::nullopt;
        }
        return version;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

TEST(PresetStoreKills, AKilledSaveLeavesTheLastPresetWhole)
{
    // Version n of the store is one preset "第n版" of 1 + n % 8 orders, order k buying k lots.
    FakeAccount account("88010001");
    const Path file = DataRoot() / "GroupAccounts" / "PresetBatches.db";
    std::unique_ptr<CPresetBatches> saving;
    const auto save = [&](int version) {
        if (!saving) {
            saving = std::make_unique<CPresetBatches>();
            saving->Open(file);
        }
        // Starts from the stored preset where there is one, so that the save changes it instead of
        // adding a second, which readBack would refuse.
        CPreInstallTask preset = saving->Presets().empty() ? CPreInstallTask{} : saving->Presets().front();
        preset.name = Format("第%d版", version);
        preset.orders.clear();
        for (int k = 1; k <= 1 + version % 8; ++k)
            preset.orders.push_back(testing::Share(account, 100 * k));
        EXPECT_FALSE(saving->Save(std::move(preset)));
    };
    const auto readBack = [&]() -> std::optional<int> {
        CPresetBatches presets;
        if (!presets.Open(file) || presets.Presets().size() != 1)
            return std::nullopt;
        const CPreInstallTask& preset = presets.Presets().front();
        int version = 0;
        // The name tells the version and the orders must agree with it: "第10版" needs 1 + 10 % 8 =
        // 3 orders, of 100, 200 and 300 shares.
        if (std::sscanf(preset.name.c_str(), "第%d版", &version) != 1 ||
            preset.orders.size() != static_cast<std::size_t>(1 + version % 8))
            return std::nullopt;
        for (std::size_t k = 0; k < preset.orders.size(); ++k)
            if (preset.orders[k].orderVolume != 100 * static_cast<std::int64_t>(k + 1))
                return std::nullopt;
        return version;
    };
    const test::Kills kills = test::KillWhileSaving(
        {.save = save, .readBack = readBack, .startsThreads = true, .cutsWrites = false}, kLogRounds);
    EXPECT_GE(kills.inLaterSaves, kLogRounds / 3) << "the kills came before the saves";
}

}  // namespace
}  // namespace tt::trading::groupaccounts

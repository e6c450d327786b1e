// Positions opened and ordered again on the paper broker while the program is killed at random: after each kill the
// broker holds no order that the position files do not name.

#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "support/saves/KilledSaves.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/arbitrage/optionarbitrage/PaperParity.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/core/api/UserInfoMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tt::trading::optionarbitrage {
namespace {

constexpr std::string_view kStock = "600000";
/// Each wave is one order, and adds 1,000 shares of the stock to what the files name.
constexpr int kWave = 1000;

/// What a saving child needs to trade on the paper broker, whose file only one process may hold: the test's own
/// process holds none of it.
struct SavingDesk : test::UiDriver, test::PaperTrading {
    explicit SavingDesk(const Path& root)
        : PaperTrading(test::KilledFolder()), manager(LivePositionSources(registry, LiveQuotes()), root)
    {
        registry.Init(&Host(), ACCT_TYPE_STOCK | ACCT_TYPE_OPTION);
        registry.InitUserInfo();
        Pump();
        manager.LoadPositions();
    }

    static Path Root() { return test::KilledFolder() / "OptionArbitrage"; }
    /// The positions of each user: a child opens more of them than one user may hold.
    static Path UsersRoot() { return test::KilledFolder() / "OptionArbitrageUsers"; }

    /// A new position of the stock alone, a wave of 1,000 shares.
    std::shared_ptr<OptionPosition> Open()
    {
        OPSTRATEGYTLHEAD head = PaperParityHead(Account(ACCT_TYPE_STOCK), Account(ACCT_TYPE_OPTION));
        head.legsOrdered = 1;
        const OPENPOSPARAM leg = PaperLeg(kStock, 'B', kWave, 10, false);
        if (manager.OpenTL(head, std::span(&leg, 1)) != 1)
            std::abort();
        auto position = manager.Find(head.id);
        Sent(*position);
        return position;
    }

    /// The wave goes out once its files are on disk, on the window thread.
    void Sent(const OptionPosition& position)
    {
        if (!WaitUntil([&] { return !position.IsSending(); }))
            std::abort();
    }

    CUserInfoMgr registry;
    OptionPositionBook manager;
};

/// The waves of the stock that the position files under `roots` name, read as a start reads them, against the orders
/// at the broker: a folder whose head or detail is missing lists no position; a file that is there and does not read
/// is no whole version.
test::SentAgainstLedger SentOfTheStock(std::function<std::vector<Path>()> roots)
{
    const auto named = [roots]() -> std::optional<int> {
        int shares = 0;
        std::vector<Path> folders;
        for (const Path& root : roots())
            for (const auto& entry : std::filesystem::directory_iterator(root))
                if (entry.is_directory())
                    folders.push_back(entry.path());
        for (const Path& folder : folders) {
            const Path detailPath = folder / std::string(kDetailFileName);
            const bool headThere = std::filesystem::exists(folder / std::string(kHeadFileName));
            const std::optional<OPSTRATEGYTLHEAD> head = ReadHeadFile(folder);
            const auto detail = SaveDataFile::Load(detailPath);
            if ((headThere && !head) || (std::filesystem::exists(detailPath) && !detail))
                return std::nullopt;
            const SaveDataBlock* legs = detail ? detail->blocks.Find(0) : nullptr;
            if (!head || head->id <= 0 || !legs)
                continue;
            for (const OPENPOSPARAM& leg : legs->Array<OPENPOSPARAM>())
                shares += leg.code.view() == kStock ? +leg.sentQty : 0;
        }
        return shares % kWave == 0 ? std::optional(shares / kWave) : std::nullopt;
    };
    return {named, [] { return test::StockOrdersInLedger(test::KilledFolder(), kStock); }};
}

TEST(PositionSendKills, AnOpeningKilledAsItGoesOutIsAtTheBrokerNoMoreOftenThanItsFilesSay)
{
    // Version n is n positions, each opened with 1,000 shares of the stock, by the user of each child.
    const auto save = [](int) {
        static SavingDesk& desk = *new SavingDesk(SavingDesk::UsersRoot() / std::to_string(getpid()));
        desk.Open();
    };
    test::SentAgainstLedger readBack = SentOfTheStock([] {
        std::vector<Path> users;
        for (const auto& entry : std::filesystem::directory_iterator(SavingDesk::UsersRoot()))
            users.push_back(entry.path());
        return users;
    });
    ASSERT_TRUE(CreateFolder(SavingDesk::UsersRoot()));
    test::KillWhileSaving({.save = save, .readBack = std::ref(readBack), .startsThreads = true}, 15);
}

TEST(PositionSendKills, AReorderKilledAsItGoesOutIsAtTheBrokerNoMoreOftenThanTheFilesSay)
{
    // Version n is the opening and n - 1 re-orders of the stock leg, the leg naming n times 1,000 shares. Each wave
    // first withdraws what the leg has out, as the order detail does when it gives its chases up, and orders it again
    // with 1,000 shares more: the waves follow one another without waiting for the reports.
    const auto save = [](int version) {
        static SavingDesk& desk = *new SavingDesk(SavingDesk::Root());  // one for each child, which is killed
        if (version == 1) {
            desk.Open();
            return;
        }
        const std::vector<OPSTRATEGYTLHEAD> heads = desk.manager.GetTLHeadList();
        const auto position = heads.size() == 1 ? desk.manager.Find(heads[0].id) : nullptr;
        if (!position)
            std::abort();
        // Read back, the position orders again once its accounts have told what its legs filled: on screen, its
        // passes come at once.
        position->SetActive(true);
        if (!desk.WaitUntil([&] { return position->Head().ordersUnread == 0; }))
            std::abort();
        OPENPOSPARAM again = position->GetLegList().front();
        position->UnmarkLegSent(kStock, again.sentQty);
        again.orderQty = version * kWave;
        if (position->Reorder(std::span(&again, 1)) != 1)
            std::abort();
        desk.Sent(*position);
    };
    test::SentAgainstLedger readBack = SentOfTheStock([] { return std::vector{SavingDesk::Root()}; });
    ASSERT_TRUE(CreateFolder(SavingDesk::Root()));
    // A re-order writes little beside its send, and under the thread checker a child spends most of its life
    // starting: the kills must come among the waves, a good part of them as a child that has sent some sends one more.
    constexpr int kRounds = 15;
    const test::Kills kills = test::KillWhileSaving(
        {.save = save, .readBack = std::ref(readBack), .startsThreads = true, .cutsWrites = false}, kRounds);
    EXPECT_GE(kills.inLaterSaves, kRounds / 3) << "the kills came before the waves";
}

}  // namespace
}  // namespace tt::trading::optionarbitrage

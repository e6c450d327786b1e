// A strategy position's files, written by its worker while the writer is killed: the detail of its legs and the head
// beside it; and its orders, sent to the paper broker while the sender is killed, against what its files say it sent.

#include "trading/strategy/engine/StrategyPosition.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "support/saves/KilledSaves.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/strategy/engine/api/Engine.h"

#include "StrategyLegs.h"

#include <gtest/gtest.h>

namespace tt::strategy {
namespace {

constexpr std::string_view kFolder = "StrategyDesk\\TLInfo\\7\\";

/// Version n of the position: 1 + n % 40 legs, each of n lots, and the version as the head's sequence.
std::vector<STRATEGYLEG> LegsVersion(int version)
{
    std::vector<STRATEGYLEG> legs(static_cast<std::size_t>(1 + version % 40));
    for (std::size_t i = 0; i < legs.size(); ++i) {
        STRATEGYLEG& leg = legs[i];
        leg.code = Format("%06d", 600000 + static_cast<int>(i));
        leg.market = "SH";
        leg.side = SIDE_BUY;
        leg.targetQty = leg.orderQty = 100 * version;
        leg.orderPrice = 100000;
    }
    return legs;
}

STRATEGYTLHEAD HeadVersion(int version)
{
    STRATEGYTLHEAD head;
    head.id = 7;
    head.sequence = version;
    head.openDate = 20260302;
    head.openTime = 100000;
    return head;
}

/// Orders go nowhere: the position is written as soon as its legs are made.
PositionServices Services()
{
    return {.send = [](int, std::span<const trading::TRADEPARAM>) { return trading::SendResult{.sent = 1}; },
            .lastPrice = [](const STRATEGYTLLEG&) { return 10.0; },
            .feeRates = [] { return FEERATEALLDATA{}; },
            .log = [](std::string_view, std::string_view, bool) {},
            .notify = {}};
}

TEST(StrategyPositionKills, AKilledSaveLeavesTheLastLegsWholeAndTheirHeadBesideThem)
{
    ASSERT_TRUE(CreateFolder(DataPath(kFolder)));
    // Each version is a position opened anew, whose worker writes the head and then the detail, and again as it ends.
    const auto save = [](int version) {
        StrategyPosition position(HeadVersion(version), std::string(kFolder), Services());
        position.Open(LegsVersion(version), {});
    };
    // A fresh position loads what the killed one left, as the manager does at start: the detail is one whole version,
    // and the head is that one's or, when the kill fell between the two files, the next one's.
    const auto readBack = []() -> std::optional<int> {
        const std::optional<STRATEGYTLHEAD> head = StrategyPosition::ReadHead(std::string(kFolder));
        if (!head)
            return std::nullopt;
        StrategyPosition loaded(*head, std::string(kFolder), Services());
        if (!loaded.Load())
            return std::nullopt;
        const std::vector<TLLeg> legs = loaded.Legs();
        const int version = legs.front().row.targetQty / 100;
        const std::vector<STRATEGYLEG> saved = LegsVersion(version);
        const bool whole = std::ranges::equal(legs, saved, [](const TLLeg& read, const STRATEGYLEG& leg) {
            return read.row.code == leg.code && read.row.targetQty == leg.targetQty;
        });
        const bool headBeside = head->sequence == version || head->sequence == version + 1;
        return whole && headBeside ? std::optional(version) : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack, .startsThreads = true}, 100);
}

/// What a sending child needs to send a position's orders to the paper broker, whose ledger only one process may hold:
/// the test's own process holds none of it. The positions lie where the desk keeps them.
struct SendingDesk : test::UiDriver, test::PaperTrading {
    static constexpr int kWave = 1000;  ///< each wave is one order of so many shares of the stock
    inline static const std::string_view kStock = "600000";

    Engine engine;

    SendingDesk() : PaperTrading(test::KilledFolder())
    {
        // A close that follows an opening that a kill kept from going out sells what was never bought.
        GiveShares(ACCT_TYPE_CREDIT, kStock, 100 * kWave);
        engine.accounts.LoadAccounts(nullptr);
        Pump();
    }

    static std::string FolderOf(int id) { return Format("userdata\\StrategyDesk\\TLInfo\\%d\\", id); }

    /// Sends the leg again until its wave went out: a send of which nothing went leaves it free.
    void SendUntilGone(StrategyPosition& position)
    {
        for (;;) {
            // A wave goes once its files are on disk.
            if (!WaitUntil([&] { return !position.IsSending(); }))
                std::abort();
            if (position.Legs().front().row.onOrderQty >= kWave)
                return;
            Pump();
            position.SendLegs(std::vector{position.Legs().front().row});
        }
    }

    /// Opens position `id` with a purchase of one wave.
    void Open(int id)
    {
        STRATEGYTLHEAD head;
        head.id = id;
        head.sequence = id;
        head.openDate = kToday;
        head.openTime = 100000;
        head.fundAccount = Account(ACCT_TYPE_CREDIT).szAcctNo.view();
        ASSERT_TRUE(CreateFolder(DataPath(FolderOf(id))));
        const STRATEGYLEG leg = BuyLeg(kStock, kWave);
        StrategyPosition position(
            head, FolderOf(id),
            AccountServices(engine.accounts, engine.positions, engine.quotes, head.fundAccount.view()));
        ASSERT_TRUE(position.Open(std::span(&leg, 1), {}));
        SendUntilGone(position);
    }

    /// Takes position `id` up from its files, as a start does, and closes it with a sale of one wave.
    void Close(int id)
    {
        const auto head = StrategyPosition::ReadHead(FolderOf(id));
        ASSERT_TRUE(head);
        StrategyPosition position(
            *head, FolderOf(id),
            AccountServices(engine.accounts, engine.positions, engine.quotes, head->fundAccount.view()));
        ASSERT_TRUE(position.Load());
        // Read back, it closes once the account has told what its legs filled: on screen, its passes come at once.
        position.SetObserved(true);
        position.Start();
        ASSERT_TRUE(WaitUntil([&] { return position.Head().ordersUnread == 0; }));
        STRATEGYTLHEAD request = *head;
        request.phase = TL_CLOSING;
        STRATEGYTLLEG sale = position.Legs().front().row;
        sale.side = SIDE_SELL;
        sale.orderQty = kWave;
        ASSERT_TRUE(position.StartClose(request, std::span(&sale, 1), {}));
        SendUntilGone(position);
    }

    /// The waves that the positions' files name, as a start reads them: a closing position's opening went before its
    /// close was written, and each leg names what it has on order in its phase.
    static std::optional<int> NamedWaves()
    {
        int waves = 0;
        for (const Path& folder : ListFolders(DataPath("userdata/StrategyDesk/TLInfo"))) {
            const std::string stored = FolderOf(std::stoi(folder.filename().string()));
            const auto head = StrategyPosition::ReadHead(stored);
            if (!head)
                continue;  // written up to its head, and not sent
            StrategyPosition position(*head, stored, {});
            if (!position.Load())
                continue;
            const int onOrder = position.Legs().front().row.onOrderQty;
            if (onOrder % kWave != 0)
                return std::nullopt;
            waves += (head->phase >= TL_CLOSING ? 1 : 0) + onOrder / kWave;
        }
        return waves;
    }
};

TEST(StrategyPositionSendKills, APositionKilledAsItsOrdersGoOutIsAtTheBrokerNoMoreOftenThanItsFilesSay)
{
    // Version n is n waves: an odd one opens position n with a purchase, an even one takes position n - 1 up from its
    // files and closes it with a sale.
    const auto save = [](int version) {
        static SendingDesk& desk = *new SendingDesk;  // one for each child, which is killed
        if (version % 2 == 1)
            desk.Open(version);
        else
            desk.Close(version - 1);
        if (testing::Test::HasFailure())
            std::abort();
    };
    test::SentAgainstLedger readBack(SendingDesk::NamedWaves, [] {
        return test::StockOrdersInLedger(test::KilledFolder(), SendingDesk::kStock, ACCT_TYPE_CREDIT);
    });
    ASSERT_TRUE(CreateFolder(test::KilledFolder()));
    test::KillWhileSaving({.save = save, .readBack = std::ref(readBack), .startsThreads = true}, 20);
}

}  // namespace
}  // namespace tt::strategy

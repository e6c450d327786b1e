#include "TestDesk.h"
#include "base/Files.h"
#include "base/Format.h"
#include "support/saves/KilledSaves.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/arbitrage/indexarbitrage/SendAndWait.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/api/Waves.h"
#include "trading/core/api/QuoteHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tt::trading::indexarbitrage {
namespace {

/// Version n of a position: n futures lots opened, and 1 + n % 40 stocks in its basket.
PositionFile PositionVersion(int version)
{
    PositionFile position;
    position.head.id = 20260105093000;
    position.head.batchNo = "00D0001";
    position.head.futuresCode = "IF2601";
    position.head.openedFutQty = version;
    for (int i = 0; i <= version % 40; ++i) {
        ARBDETAIL& detail = position.details.emplace_back();
        detail.code = Format("%06d", 600000 + i);
        detail.market = "SH";
        detail.sampleQty = 100 * (version + i);
        ARBLEG& leg = position.legs.emplace_back();
        leg.code = detail.code.view();
        leg.market = "SH";
        leg.fullQty = detail.sampleQty;
        position.items.emplace_back(static_cast<std::size_t>(i % 3));
    }
    return position;
}

TEST(PositionFileKills, AKilledSaveLeavesTheLastPositionWhole)
{
    const Path path = DataRoot() / "IndexArbitrage" / "FutStockArbInfo" / "20260105093000.arbsys";
    const auto readBack = [&]() -> std::optional<int> {
        const auto file = SaveDataFile::Load(path);
        const auto read = file ? ReadPositionFile(*file) : std::nullopt;
        if (!read)
            return std::nullopt;
        const PositionFile saved = PositionVersion(read->head.openedFutQty);
        // The legs' item counts are the file's own.
        const auto legsWhole = std::ranges::equal(read->legs, saved.legs, [](const ARBLEG& a, const ARBLEG& b) {
            return a.code == b.code && a.fullQty == b.fullQty;
        });
        const auto itemsWhole = std::ranges::equal(read->items, saved.items, {}, &std::vector<ARBORDERITEM>::size,
                                                   &std::vector<ARBORDERITEM>::size);
        const bool whole = test::SameRecords<ARBDETAIL>(read->details, saved.details) && legsWhole && itemsWhole;
        return whole ? std::optional(+read->head.openedFutQty) : std::nullopt;
    };
    test::KillWhileSaving({.save = [&](int version) { (void)MakePositionFile(PositionVersion(version)).Save(path); },
                           .readBack = readBack},
                          100);
}

/// What a saving child needs to open a position on the paper broker, whose file only one process may hold: the
/// test's own process holds none of it.
struct SavingDesk : test::UiDriver, test::PaperTrading {
    static constexpr int kPrice = 5'000'000;
    inline static const std::string_view kStock = "600000", kFutures = "IF2603";
    static constexpr double kFuturesPrice = 3500;

    SavingDesk() : PaperTrading(test::KilledFolder()) { managers.Open(*this); }

    static Path Root() { return test::KilledFolder() / "IndexArbitrage"; }
    static std::vector<Path> Files() { return ListFiles(Root() / "FutStockArbInfo", kPositionExtension); }

    /// The position that an earlier child saved, or a new one of a futures leg and a stock leg.
    CArbitragyInfo* TakeUpPosition()
    {
        const bool saved = !Files().empty();
        CArbSystemMgr& manager = managers.Positions();
        if (!manager.Init(Root(), [] { return 20260302100000LL; }))
            return nullptr;
        if (!saved) {
            const std::string wave = manager.MakeBatchNo(manager.MakeBatchNo());
            std::vector<ARBLEG> legs(2);
            for (ARBLEG& leg : legs) {
                leg.batchNo = wave;
                leg.sendFlag = 1;
                leg.state = LEG_OPENING;
            }
            legs[0].code = kFutures;
            legs[0].market = "CF";
            legs[0].accountType = LEG_FUTURES;
            legs[0].targetQty = -1;
            legs[0].side = SIDE_SELL;
            legs[0].kind = OFFSET_OPEN;
            legs[0].orderPrice = PriceToInt(kFuturesPrice);
            legs[1].code = kStock;
            legs[1].market = "SH";
            legs[1].accountType = LEG_STOCK;
            legs[1].targetQty = 1000;
            legs[1].side = SIDE_BUY;
            legs[1].orderPrice = PriceToInt(10);
            for (ARBLEG& leg : legs)
                leg.fullQty = leg.orderQty = std::abs(leg.targetQty);
            if (!CreateAndWait(*this, manager, managers.accounts, kToday, 100000, legs))
                return nullptr;
        }
        // A position read back orders again once its accounts have told what its legs filled.
        CArbitragyInfo* order = nullptr;
        return WaitUntil([&] {
            if ((order = manager.GetCurArbInfo()) == nullptr)
                return false;
            manager.RequestAnswers();
            return !order->OrdersUnread();
        })
                   ? order
                   : nullptr;
    }

    /// The version that the saved position's stock leg is priced at.
    static std::optional<int> ReadBack()
    {
        const std::vector<Path> files = Files();
        if (files.size() != 1)
            return std::nullopt;
        const auto file = SaveDataFile::Load(files[0]);
        const auto read = file ? ReadPositionFile(*file) : std::nullopt;
        if (!read)
            return std::nullopt;
        const auto leg = std::ranges::find(read->legs, kStock, [](const ARBLEG& each) { return each.code.view(); });
        if (leg == read->legs.end() || leg->orderPrice <= kPrice)
            return std::nullopt;
        return leg->orderPrice - kPrice;
    }

    TestDesk managers;
};

TEST(PositionSaveKills, ASaveAfterASaveUnderWayThatIsKilledLeavesTheLastChangeWhole)
{
    // Version n prices the stock leg at kPrice + n; another thread saves all the while, as the worker and the desk do,
    // so that most saves wait for one under way.
    const auto save = [](int version) {
        static SavingDesk& desk = *new SavingDesk;  // one for each child, which is killed
        static CArbitragyInfo* const order = desk.TakeUpPosition();
        static const std::jthread other([](std::stop_token stop) {
            while (!stop.stop_requested())
                desk.managers.Positions().SaveAll();
        });
        if (!order)
            std::abort();
        order->SetLegPrice(SavingDesk::kStock, SavingDesk::kPrice + version);
        order->SetRevision(order->GetRevision() + 1);
        desk.managers.Positions().SaveAll();
    };
    test::KillWhileSaving({.save = save, .readBack = SavingDesk::ReadBack, .startsThreads = true}, 100);
}

/// Each wave is one order of 1,000 shares of the stock.
constexpr int kWave = 1000;

/// The position files as the restart that reads them finds them; nothing when one cannot be read.
std::optional<std::vector<PositionFile>> SavedPositions()
{
    std::vector<PositionFile> positions;
    for (const Path& path : SavingDesk::Files()) {
        const auto file = SaveDataFile::Load(path);
        auto read = file ? ReadPositionFile(*file) : std::nullopt;
        if (!read)
            return std::nullopt;
        positions.push_back(std::move(*read));
    }
    return positions;
}

/// The waves of the stock that the position files say were sent. A restart that finds that a wave written to them
/// never went out names it no more.
std::optional<int> NamedWaves()
{
    const auto positions = SavedPositions();
    if (!positions)
        return std::nullopt;
    int shares = 0;
    for (const PositionFile& position : *positions)
        for (const ARBLEG& leg : position.legs)
            shares += leg.code.view() == SavingDesk::kStock ? +leg.sentQty : 0;
    return shares % kWave == 0 ? std::optional(shares / kWave) : std::nullopt;
}

/// The waves that a test's files have counted so far, whether a restart still names them or not.
test::SentAgainstLedger ReadBackWaves(std::function<std::optional<int>()> filed)
{
    return {NamedWaves, [] { return test::StockOrdersInLedger(test::KilledFolder(), SavingDesk::kStock); }, 1,
            std::move(filed)};
}

TEST(PositionSendKills, AnOpeningKilledAsItGoesOutIsAtTheBrokerNoMoreOftenThanItsFileSays)
{
    // Version n is n positions, each opened with 1,000 shares of the stock alone, stamped with its version: opened in
    // one frozen second, they would share their file. The manager's worker reads the stamp as it loads the files.
    static std::atomic<int> opening = 0;
    const auto save = [](int version) {
        static SavingDesk& desk = *new SavingDesk;  // one for each child, which is killed
        static const bool started =
            desk.managers.Positions().Init(SavingDesk::Root(), [] { return 20260302000000LL + opening; });
        if (!started)
            std::abort();
        opening = version;
        CArbSystemMgr& manager = desk.managers.Positions();
        ARBLEG leg;
        leg.batchNo = manager.MakeBatchNo(manager.MakeBatchNo());
        leg.sendFlag = 1;
        leg.state = LEG_OPENING;
        leg.code = SavingDesk::kStock;
        leg.market = "SH";
        leg.accountType = LEG_STOCK;
        leg.targetQty = leg.fullQty = leg.orderQty = kWave;
        leg.side = SIDE_BUY;
        leg.orderPrice = PriceToInt(10);
        if (!CreateAndWait(desk, manager, desk.managers.accounts, SavingDesk::kToday, 100000, std::span(&leg, 1)))
            std::abort();
        static_cast<void>(desk);
    };
    // Each opening writes its own file before its wave goes.
    test::SentAgainstLedger readBack = ReadBackWaves([]() -> std::optional<int> {
        const auto positions = SavedPositions();
        return positions ? std::optional(static_cast<int>(positions->size())) : std::nullopt;
    });
    ASSERT_TRUE(CreateFolder(test::KilledFolder()));
    test::KillWhileSaving({.save = save, .readBack = std::ref(readBack), .startsThreads = true}, 15);
}

TEST(PositionSendKills, AWaveKilledAsItGoesOutIsAtTheBrokerNoMoreOftenThanThePositionFileSays)
{
    // Version n is the open wave and n - 1 waves of the stock leg again, each of 1,000 shares, sent through the desk.
    // Each wave's file, written before it goes, prices the futures leg, which no wave sends, n - 1 ten-thousandths
    // above its price: the files count every wave written, also one that a restart finds never went out and stops
    // naming.
    const auto save = [](int version) {
        static SavingDesk& desk = *new SavingDesk;  // one for each child, which is killed
        static CArbitragyInfo* const order = desk.TakeUpPosition();
        if (!order)
            std::abort();
        if (version == 1)
            return;
        const std::vector<ARBLEG> held = order->Snapshot().legs;
        ARBLEG leg = *std::ranges::find(held, SavingDesk::kStock, [](const ARBLEG& each) { return each.code.view(); });
        leg.sendFlag = 1;
        leg.orderStep = STEP_IDLE;
        leg.orderQty = kWave;
        std::vector<ARBLEG> legs{leg};
        order->SetLegPrice(SavingDesk::kFutures, PriceToInt(SavingDesk::kFuturesPrice) + version - 1);
        if (!ConfirmAndWait(desk, desk.managers.Services(), ConfirmReorder, legs, {}))
            std::abort();
    };
    test::SentAgainstLedger readBack = ReadBackWaves([]() -> std::optional<int> {
        const auto positions = SavedPositions();
        if (!positions || positions->size() != 1)
            return std::nullopt;
        const std::vector<ARBLEG>& legs = positions->front().legs;
        const auto futures =
            std::ranges::find(legs, SavingDesk::kFutures, [](const ARBLEG& leg) { return leg.code.view(); });
        return futures != legs.end() ? std::optional(1 + futures->orderPrice - PriceToInt(SavingDesk::kFuturesPrice))
                                     : std::nullopt;
    });
    ASSERT_TRUE(CreateFolder(test::KilledFolder()));
    // A wave goes only once its file is on disk, and its send and the broker's answer take longer than the write: the
    // kills must come among the waves, a good part of them as a child that has sent some sends one more.
    constexpr int kRounds = 15;
    const test::Kills kills = test::KillWhileSaving(
        {.save = save, .readBack = std::ref(readBack), .startsThreads = true, .cutsWrites = false}, kRounds);
    EXPECT_GE(kills.inLaterSaves, kRounds / 3) << "the kills came before the waves";
}

}  // namespace
}  // namespace tt::trading::indexarbitrage

/*
 * Saves one version of a position after another to a single path, with the saving cut off by
 * kills, and checks that the file still holds one complete version. The version number is stored
 * in the position itself, so the reader can rebuild what that version must contain and compare.
 */
#include "base/Format.h"
#include "support/saves/KilledSaves.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"

#include <gtest/gtest.h>

namespace tt::trading::indexarbitrage {
namespace {

/// Version n of a position: n futures lots opened, and 1 + n % 40 stocks in its basket.
PositionFile PositionVersion(int version)
{
    // The content depends on the version alone; readBack relies on this when it builds the same
    // position again.
    PositionFile position;
    position.head.id = 20260105093000;
    position.head.batchNo = "00D0001";
    position.head.futuresCode = "IF2601";
    position.head.openedFutQty = version;
    // Version 40 gives one stock and version 41 two, so the file grows and shrinks between saves.
    for (int i = 0; i <= version % 40; ++i) {
        ARBDETAIL& detail = position.details.emplace_back();
        detail.code = Format("%06d", 600000 + i);
        detail.market = "SH";
        detail.sampleQty = 100 * (version + i);
        ARBLEG& leg = position.legs.emplace_back();
        leg.code = detail.code.view();
        leg.market = "SH";
        leg.fullQty = detail.sampleQty;
        // Adds a list of 0, 1 or 2 default items for this leg.
        position.items.emplace_back(static_cast<std::size_t>(i % 3));
    }
    return position;
}

TEST(PositionFileKills, AKilledSaveLeavesTheLastPositionWhole)
{
    const Path path = DataRoot() / "IndexArbitrage" / "FutStockArbInfo" / "20260105093000.arbsys";
    const auto readBack = [&]() -> std::optional<int> {
        const auto file = SaveDataFile::Load(path);
        // A file that is missing or cannot be read counts as no version.
        const auto read = file ? ReadPositionFile(*file) : std::nullopt;
        if (!read)
            return std::nullopt;
        const PositionFile saved = PositionVersion(read->head.openedFutQty);
        // The legs' item counts are the file's own.
        const auto legsWhole = std::ranges::equal(read->legs, saved.legs, [](const ARBLEG& a, const ARBLEG& b) {
            return a.code == b.code && a.fullQty == b.fullQty;
        });
        // The items are all defaults, so comparing the length of each list is enough.
        const auto itemsWhole = std::ranges::equal(read->items, saved.items, {}, &std::vector<ARBORDERITEM>::size,
                                                   &std::vector<ARBORDERITEM>::size);
        const bool whole = test::SameRecords<ARBDETAIL>(read->details, saved.details) && legsWhole && itemsWhole;
        return whole ? std::optional(+read->head.openedFutQty) : std::nullopt;
    };
    test::KillWhileSaving({.save = [&](int version) { (void)MakePositionFile(PositionVersion(version)).Save(path); },
                           .readBack = readBack},
                          100);
}

}  // namespace
}  // namespace tt::trading::indexarbitrage

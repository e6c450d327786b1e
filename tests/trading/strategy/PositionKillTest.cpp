// A strategy position's files, written by its worker while the writer is killed: the detail of its legs and the head
// beside it.

#include "trading/strategy/engine/TLInterface.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "support/saves/KilledSaves.h"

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
    return {.addOrder = [](int, const STRATEGYTLLEG&) { return true; },
            .sendBatch = [](int) { return true; },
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
        TLInterface position(HeadVersion(version), std::string(kFolder), Services());
        position.Open(LegsVersion(version), {});
    };
    // A fresh position loads what the killed one left, as the manager does at start: the detail is one whole version,
    // and the head is that one's or, when the kill fell between the two files, the next one's.
    const auto readBack = []() -> std::optional<int> {
        const std::optional<STRATEGYTLHEAD> head = TLInterface::ReadHead(std::string(kFolder));
        if (!head)
            return std::nullopt;
        TLInterface loaded(*head, std::string(kFolder), Services());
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

}  // namespace
}  // namespace tt::strategy

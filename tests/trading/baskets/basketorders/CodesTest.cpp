#include "trading/baskets/basketorders/Codes.h"

#include "base/IniFile.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"

#include <gtest/gtest.h>

#include <future>
#include <set>

namespace tt::trading::basketorders {
namespace {

TEST(OrderIdTest, OrdersMadeInOneSecondGetTheirOwnIds)
{
    std::set<std::int64_t> ids;
    const DateTime now{20260302, 100000};
    for (int i = 0; i < 3; ++i)
        ids.insert(MakeOrderId(now, [&](std::int64_t id) { return ids.contains(id); }));
    EXPECT_EQ(ids, (std::set<std::int64_t>{20260302100000, 20260302100001, 20260302100002}));
    // The next free second may lie in the next day.
    const std::int64_t late = 20260302235959;
    EXPECT_EQ(MakeOrderId({20260302, 235959}, [&](std::int64_t id) { return id == late; }), 20260303000000);
}

TEST(PendingTest, ALegWaitsSixHoursAndANegativeAgeHasElapsed)
{
    struct Case {
        DateTime sent, now;
        bool pending;
    };
    const Case cases[] = {
        {{20260302, 100000}, {20260302, 155959}, true},
        {{20260302, 100000}, {20260302, 160000}, false},
        {{20260331, 220000}, {20260401, 10000}, false},  // the 31st is day 1 of the next month on this clock
        {{20261231, 200000}, {20270101, 10000}, false},  // a year end
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLegOrderPending(ThirtyDayStamp(c.sent), ThirtyDayStamp(c.now)), c.pending)
            << c.sent.date << " " << c.now.date;
}

TEST(OrderGroupTest, CodesRunOnInTheUsersFolderAndSurviveARestart)
{
    // The core's counter of prefix "00A" keeps the file where stored orders expect it, with the same keys.
    const Path file =
        DataPath(GetVQKrvSystemInformation(SYSINFO_DOC_DIR)) / "OrderGroupMgr" / "00A" / "OrderGroupSet.ini";
    std::filesystem::remove(file);
    {
        OrderGroupCounter codes{std::string(kGroupPrefix)};
        EXPECT_EQ(NextGroupCode(codes), "00A0000");
        const std::string group = NextGroupCode(codes);
        EXPECT_EQ(group, "00A0001");
        EXPECT_EQ(NextBatchCode(codes, group), "00A00010000");
        for (int i = 0; i < 35; ++i)
            NextBatchCode(codes, group);
        EXPECT_EQ(NextBatchCode(codes, group), "00A00010010");  // base 36
        // A batch code of a batch code still belongs to the order's group.
        EXPECT_EQ(NextBatchCode(codes, "00A00010010"), "00A00010011");
    }
    WriteBehind::Shared().WaitFor(file);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(IniFile::LoadOrEmpty(file).GetInt("OrderGroup", "nMainFirIndex"), 2);
    EXPECT_EQ(IniFile::LoadOrEmpty(file).GetInt("OrderGroup", "nFirstIndex"), 2);

    OrderGroupCounter again{std::string(kGroupPrefix)};
    // A group code that a stored order still holds is not handed out again.
    EXPECT_EQ(NextGroupCode(again, [](std::string_view group) { return group == "00A0002"; }), "00A0003");
    EXPECT_EQ(NextBatchCode(again, "00A0003"), "00A00030012");
}

TEST(OrderGroupTest, ACodeIsHandedOutWhileTheDiskIsBusyAndTheNextCounterGoesOnFromIt)
{
    const Path file = DataRoot() / "busy" / "OrderGroupSet.ini";
    // The program's writer is kept busy by a write that cannot land, until it is let go.
    const Path blocker = DataRoot() / "blocker";
    ASSERT_TRUE(ReplaceFile(blocker, {}));
    std::promise<void> letGo;
    WriteBehind::Shared().Write(blocker / "held", {}, Durability::Synced,
                                [held = letGo.get_future().share()](const Failure&) { held.wait(); });

    OrderGroupCounter codes{"00A", file};
    EXPECT_EQ(NextGroupCode(codes), "00A0000");
    EXPECT_EQ(NextBatchCode(codes, "00A0000"), "00A00000000");
    EXPECT_FALSE(std::filesystem::exists(file)) << "the code waited for the disk";
    // Another counter of the same file, as after a window was closed and opened again, reads what waits.
    OrderGroupCounter again{"00A", file};
    EXPECT_EQ(NextGroupCode(again), "00A0001");
    EXPECT_EQ(NextBatchCode(again, "00A0001"), "00A00010001");

    letGo.set_value();
    WriteBehind::Shared().WaitFor(file);
    EXPECT_EQ(IniFile::LoadOrEmpty(file).GetInt("OrderGroup", "nMainFirIndex"), 2);
    EXPECT_EQ(IniFile::LoadOrEmpty(file).GetInt("OrderGroup", "nFirstIndex"), 2);
}

}  // namespace
}  // namespace tt::trading::basketorders

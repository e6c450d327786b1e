#include "trading/baskets/basketorders/Codes.h"

#include "base/Paths.h"

#include <gtest/gtest.h>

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

TEST(OrderGroupTest, CodesRunOnAndSurviveARestart)
{
    const Path folder = DataRoot() / "OrderGroupMgr" / "00A";
    std::filesystem::remove_all(folder);
    COrderGroupCounter codes;
    codes.Init(folder);
    EXPECT_EQ(codes.NextGroupCode(), "00A0000");
    const std::string group = codes.NextGroupCode();
    EXPECT_EQ(group, "00A0001");
    EXPECT_EQ(codes.NextBatchCode(group), "00A00010000");
    for (int i = 0; i < 35; ++i)
        codes.NextBatchCode(group);
    EXPECT_EQ(codes.NextBatchCode(group), "00A00010010");  // base 36

    COrderGroupCounter again;
    again.Init(folder);
    EXPECT_EQ(again.NextGroupCode(), "00A0002");
    EXPECT_EQ(again.NextBatchCode("00A0002"), "00A00020011");
}

}  // namespace
}  // namespace tt::trading::basketorders

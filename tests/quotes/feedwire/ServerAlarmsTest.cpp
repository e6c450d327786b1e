#include "quotes/feedwire/api/ServerAlarms.h"

#include <gtest/gtest.h>

namespace tt::feed {
namespace {

/// A share at 10.00 with a trade, its limits at 9.00 and 11.00, and its price 15 minutes ago.
KrvDynamicData_Packet Share(std::int32_t last, std::int32_t volume)
{
    KrvDynamicData_Packet record;
    record.code = "600000";
    record.type = 16;
    record.lotSize = 100;
    record.decimals = 2;
    record.time = 10 * 3600 + 30 * 60;
    record.periods.minute = record.time / 60;
    record.periods.ago[15].level = 1000;  // 10.00 in steps of 0.01
    record.previousClose = 100000;
    record.high = 115000;
    record.low = 95000;
    record.last = last;
    record.previousTickPrice = last;
    record.upperLimit = 110000;
    record.lowerLimit = 90000;
    record.volume = volume;
    record.lastVolume = 100;
    record.book.bid.volumes[0] = 10;
    record.book.ask.volumes[0] = 10;
    return record;
}

/// What the record raises, as an update a second after the last.
std::vector<std::int32_t> Raised(ServerAlarms& alarms, KrvDynamicData_Packet record, std::int64_t& seen)
{
    static int later = 0;
    record.time += ++later;
    alarms.Scan(0, "SZ", std::span(&record, 1));
    std::vector<std::int32_t> kinds;
    for (const VQSystemAlarm_Result& alarm : alarms.Since(seen))
        kinds.push_back(alarm.kind);
    return kinds;
}

TEST(ServerAlarms, AFastRiseIsRaisedOnceUntilItFallsBack)
{
    ServerAlarms alarms;
    std::int64_t seen = -1;
    EXPECT_TRUE(Raised(alarms, Share(103500, 1000), seen).empty()) << "exactly 3.5 % is no rise";
    auto rise = Share(103600, 2000);
    rise.time -= 1;
    alarms.Scan(0, "SZ", std::span(&rise, 1));
    const auto raised = alarms.Since(seen);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].kind, ServerAlarm::FastRise);
    EXPECT_EQ(raised[0].value, 359);
    EXPECT_EQ(raised[0].market.view(), "SZ");
    EXPECT_EQ(raised[0].flags & VQSystemAlarm_Result::kAbovePreviousClose, VQSystemAlarm_Result::kAbovePreviousClose);
    EXPECT_TRUE(Raised(alarms, Share(103700, 3000), seen).empty());
    EXPECT_TRUE(Raised(alarms, Share(101000, 4000), seen).empty());
    EXPECT_EQ(Raised(alarms, Share(103800, 5000), seen), std::vector<std::int32_t>{ServerAlarm::FastRise});
}

TEST(ServerAlarms, ASealedLimitIsRaisedOnceAndItsOpeningFollows)
{
    ServerAlarms alarms;
    std::int64_t seen = -1;
    auto sealed = Share(110000, 1000);
    sealed.periods.ago[15].level = 0;
    sealed.book.ask = {};
    EXPECT_EQ(Raised(alarms, sealed, seen), std::vector<std::int32_t>{ServerAlarm::SealedUp});
    sealed.volume = 2000;
    EXPECT_TRUE(Raised(alarms, sealed, seen).empty());
    sealed.volume = 3000;
    sealed.book.ask.volumes[0] = 50;
    EXPECT_EQ(Raised(alarms, sealed, seen), std::vector<std::int32_t>{ServerAlarm::UpperLimitOpened});

    auto down = Share(90000, 1000);
    down.periods.ago[15].level = 0;
    EXPECT_EQ(Raised(alarms, down, seen), std::vector<std::int32_t>{ServerAlarm::ReachedLowerLimit});
}

TEST(ServerAlarms, ALargeOrderSkipsTheLargeAmountButNotAFastMove)
{
    ServerAlarms alarms;
    std::int64_t seen = -1;
    auto order = Share(103600, 500000);
    order.lastVolume = 300000;
    EXPECT_EQ(Raised(alarms, order, seen), (std::vector<std::int32_t>{ServerAlarm::LargeOrder, ServerAlarm::FastRise}));
}

TEST(ServerAlarms, TheRingKeepsTheNewestAndReportsEachAlarmOnce)
{
    ServerAlarms alarms;
    for (int number = 0; number < 1230; ++number)
        alarms.Add({.kind = 1, .time = number});
    std::int64_t seen = -1;
    auto all = alarms.Since(seen);
    ASSERT_EQ(all.size(), ServerAlarms::kCapacity);
    EXPECT_EQ(all.front().time, 730);
    EXPECT_EQ(all.back().time, 1229);
    EXPECT_EQ(seen, 1230);
    EXPECT_TRUE(alarms.Since(seen).empty());
    alarms.Add({.kind = 1, .time = 1230});
    all = alarms.Since(seen);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].time, 1230);
}

}  // namespace
}  // namespace tt::feed

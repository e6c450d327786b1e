/*
 * Feeds quote records of one share to the alarm scanner and checks which alarms come out, how
 * often, and how many the ring keeps. Share builds a record, and Watch scans it and reads back
 * what is new since its last read. The scanner remembers what it has raised for a security, so the
 * order of the scans within a test matters.
 */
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
    // The minute must fit the time: 10:30 is minute 630, so the entry 15 back is the price of
    // 10:15.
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
    // Both sides hold volume, so a price at the limit counts as reached and not as sealed unless a
    // test empties a side.
    record.book.bid.volumes[0] = 10;
    record.book.ask.volumes[0] = 10;
    return record;
}

/// The alarms of one test, and what it has read of them.
struct Watch {
    /// What the record raises, as an update a second after the test's last: the price of 15 minutes ago stays that
    /// of the same minute, whatever ran before.
    std::vector<std::int32_t> Raised(KrvDynamicData_Packet record)
    {
        // The record is a copy, so a caller can pass the same one again. The count of seconds
        // moves the time on, and must stay below 60 to remain in minute 10:30.
        record.time += ++seconds;
        alarms.Scan(0, "SZ", std::span(&record, 1));
        std::vector<std::int32_t> kinds;
        for (const VQSystemAlarm_Result& alarm : alarms.Since(seen))
            kinds.push_back(alarm.kind);
        return kinds;
    }

    ServerAlarms alarms;
    // Since moves this past what it returns; -1 means that nothing has been read yet.
    std::int64_t seen = -1;
    int seconds = 0;
};

TEST(ServerAlarms, AFastRiseIsRaisedOnceUntilItFallsBack)
{
    Watch watch;
    EXPECT_TRUE(watch.Raised(Share(103500, 1000)).empty()) << "exactly 3.5 % is no rise";
    auto rise = Share(103600, 2000);
    rise.time -= 1;
    // Scanned directly, because Raised returns the kinds alone and would drop the value, market
    // and flags checked below.
    watch.alarms.Scan(0, "SZ", std::span(&rise, 1));
    const auto raised = watch.alarms.Since(watch.seen);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].kind, ServerAlarm::FastRise);
    EXPECT_EQ(raised[0].value, 359);
    EXPECT_EQ(raised[0].market.view(), "SZ");
    EXPECT_EQ(raised[0].flags & VQSystemAlarm_Result::kAbovePreviousClose, VQSystemAlarm_Result::kAbovePreviousClose);
    // Still 3.7 % up, so it is not raised again. The fall to 1.0 % arms the alarm anew, and 3.8 %
    // then raises it a second time.
    EXPECT_TRUE(watch.Raised(Share(103700, 3000)).empty());
    EXPECT_TRUE(watch.Raised(Share(101000, 4000)).empty());
    EXPECT_EQ(watch.Raised(Share(103800, 5000)), std::vector<std::int32_t>{ServerAlarm::FastRise});
}

TEST(ServerAlarms, ASealedLimitIsRaisedOnceAndItsOpeningFollows)
{
    Watch watch;
    auto sealed = Share(110000, 1000);
    // With no price of 15 minutes ago, the 10 % up to the limit does not raise a fast rise as
    // well.
    sealed.periods.ago[15].level = 0;
    sealed.book.ask = {};
    EXPECT_EQ(watch.Raised(sealed), std::vector<std::int32_t>{ServerAlarm::SealedUp});
    sealed.volume = 2000;
    EXPECT_TRUE(watch.Raised(sealed).empty());
    sealed.volume = 3000;
    sealed.book.ask.volumes[0] = 50;
    EXPECT_EQ(watch.Raised(sealed), std::vector<std::int32_t>{ServerAlarm::UpperLimitOpened});

    auto down = Share(90000, 1000);
    down.periods.ago[15].level = 0;
    EXPECT_EQ(watch.Raised(down), std::vector<std::int32_t>{ServerAlarm::ReachedLowerLimit});
}

TEST(ServerAlarms, ALargeOrderSkipsTheLargeAmountButNotAFastMove)
{
    Watch watch;
    auto order = Share(103600, 500000);
    order.lastVolume = 300000;
    EXPECT_EQ(watch.Raised(order), (std::vector<std::int32_t>{ServerAlarm::LargeOrder, ServerAlarm::FastRise}));
}

TEST(ServerAlarms, TheRingKeepsTheNewestAndReportsEachAlarmOnce)
{
    ServerAlarms alarms;
    for (int number = 0; number < 1230; ++number)
        alarms.Add({.kind = 1, .time = number});
    std::int64_t seen = -1;
    auto all = alarms.Since(seen);
    ASSERT_EQ(all.size(), ServerAlarms::kCapacity);
    // 1230 alarms in a ring of 500 leave those numbered 730 to 1229.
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

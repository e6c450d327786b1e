#include "charts/analysis/api/TickStream.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

VQTickData_Packet Tick(int seconds, std::int32_t price)
{
    return {.timeWord = static_cast<std::uint32_t>(seconds), .price = price, .volume = 100.0 * seconds};
}

std::vector<VQTickData_Packet> Ticks(int count, std::int32_t price)
{
    std::vector<VQTickData_Packet> ticks;
    for (int i = 0; i < count; ++i)
        ticks.push_back(Tick(34200 + i, price));
    return ticks;
}

class TickStreamOfAWindow : public test::UiTest {
protected:
    /// The quote as the server counts its streams: the trades are the longer of the two.
    void Hold(std::vector<VQTickData_Packet> ticks, std::vector<VQTickData_Packet> matches)
    {
        feed.ticks = std::move(ticks);
        feed.matches = std::move(matches);
        quote.tickCount = static_cast<int>(feed.ticks.size());
        quote.matchCount = static_cast<int>(std::max(feed.ticks.size(), feed.matches.size()));
    }

    void Follow() { stream.Follow(Host().GetSafeHwnd(), quote, kind); }

    /// An answer to the stream's request, or to another one of the window.
    const quotes::AnswerNotice& Answer(int first, bool ofTheStream = true)
    {
        notice.first = first;
        notice.request = ofTheStream ? static_cast<int>(feed.requests.size()) : 99;
        return notice;
    }

    test::DetailFeed& feed = test::DetailFeed::Install();
    stock_hq quote{.position = 12, .code = "600000", .market = "SH"};
    TickStream::Kind kind = TickStream::Kind::Ticks;
    TickStream stream;
    quotes::AnswerNotice notice;
};

TEST_F(TickStreamOfAWindow, CopiesOnlyWhatIsNewOfEitherStream)
{
    for (const TickStream::Kind followed : {TickStream::Kind::Ticks, TickStream::Kind::Matches}) {
        kind = followed;
        Hold(Ticks(3, 1000), Ticks(5, 2000));
        Follow();
        const int wholeReads = feed.wholeReads;
        EXPECT_EQ(wholeReads, 1);
        auto ticks = Ticks(3, 1000), matches = Ticks(5, 2000);
        for (int added = 0; added < 50; ++added) {
            ticks.push_back(Tick(40000 + added, 1000));
            matches.push_back(Tick(40000 + added, 2000));
            Hold(ticks, matches);
            Follow();
        }
        EXPECT_EQ(feed.wholeReads, wholeReads) << "a longer day is read window by window";
        const auto& expected = followed == TickStream::Kind::Matches ? matches : ticks;
        ASSERT_EQ(stream.Ticks().size(), expected.size());
        EXPECT_EQ(stream.Ticks().back().timeWord, expected.back().timeWord);
        EXPECT_EQ(stream.Ticks().back().price, expected.back().price);
        stream.Close();
        feed.wholeReads = 0;
    }
}

TEST_F(TickStreamOfAWindow, ReadsADayWholeAgainIntoTheRoomThatItHas)
{
    // A liquid day is a block that the allocator maps on its own, and unmaps as it is freed: each takes the lock of
    // the address space, which another thread's page fault in a mapped file can hold for a second.
    Hold(Ticks(4000, 1000), {});
    Follow();
    const VQTickData_Packet* room = stream.Ticks().data();
    EXPECT_TRUE(stream.OnNotice(quotes::DATA_NOTIFY_RELOAD, nullptr));
    Follow();
    EXPECT_EQ(stream.Ticks().data(), room) << "a reload";
    quote.position = 13;
    Hold(Ticks(3000, 2000), {});
    Follow();
    EXPECT_EQ(stream.Ticks().data(), room) << "another security";
    ASSERT_EQ(stream.Ticks().size(), 3000u);
    EXPECT_EQ(stream.Ticks().back().price, 2000);
    EXPECT_EQ(feed.wholeReads, 3);
}

TEST_F(TickStreamOfAWindow, ReadsTheTradesWholeOnceTheyOvertakeTheTicks)
{
    kind = TickStream::Kind::Matches;
    Hold(Ticks(4, 1000), Ticks(2, 2000));
    Follow();
    ASSERT_EQ(stream.Ticks().size(), 4u);
    EXPECT_EQ(stream.Ticks().front().price, 1000) << "the ticks stand in for the trades";

    Hold(Ticks(5, 1000), Ticks(9, 2000));
    Follow();
    ASSERT_EQ(stream.Ticks().size(), 9u);
    for (const VQTickData_Packet& trade : stream.Ticks())
        EXPECT_EQ(trade.price, 2000) << "no tick is left among the trades";
    EXPECT_EQ(feed.wholeReads, 2);
}

TEST_F(TickStreamOfAWindow, ReadsAgainOnlyWhatAnAnswerFilledIn)
{
    kind = TickStream::Kind::Matches;
    auto matches = Ticks(20, 2000);
    Hold({}, matches);
    Follow();
    ASSERT_EQ(feed.wholeReads, 1);

    // The live day's next piece.
    matches.push_back(Tick(40000, 2100));
    Hold({}, matches);
    EXPECT_TRUE(stream.OnNotice(quotes::FEED_NOTICE_PARTIAL, &Answer(20)));
    Follow();
    EXPECT_EQ(feed.wholeReads, 1);
    ASSERT_EQ(stream.Ticks().size(), 21u);
    EXPECT_EQ(stream.Ticks().back().price, 2100);

    // A download of the morning, which puts right what was read.
    matches[3].price = 1900;
    Hold({}, matches);
    EXPECT_TRUE(stream.OnNotice(quotes::FEED_NOTICE_DONE, &Answer(0)));
    Follow();
    EXPECT_EQ(feed.wholeReads, 2);
    EXPECT_EQ(stream.Ticks()[3].price, 1900);

    // The answers that come for a change of the quote alone, and those of the window's other requests.
    matches.push_back(Tick(40001, 2200));
    Hold({}, matches);
    EXPECT_TRUE(stream.OnNotice(quotes::FEED_NOTICE_DONE, &Answer(21)));
    EXPECT_TRUE(stream.OnNotice(quotes::FEED_NOTICE_PARTIAL, &Answer(0, false)));
    Follow();
    EXPECT_EQ(feed.wholeReads, 2);
    ASSERT_EQ(stream.Ticks().size(), 22u);
    EXPECT_EQ(stream.Ticks().back().price, 2200);

    // A notice that tells of no answer.
    EXPECT_TRUE(stream.OnNotice(quotes::FEED_NOTICE_DONE, nullptr));
    Follow();
    EXPECT_EQ(feed.wholeReads, 3);
}

// A window never waits for the disk: while the pages of a stream would have to come back from it, the window keeps
// what it held of the security and shows none of another's, and once told that the stream is in memory it reads it.
TEST_F(TickStreamOfAWindow, ReadsNothingThatWouldWaitForTheDiskUntilTold)
{
    const auto read = [&] {
        const TickStream::Reading reading = stream.Follow(Host().GetSafeHwnd(), quote, kind);
        return std::pair(std::vector(reading.ticks.begin(), reading.ticks.end()), reading.whole);
    };
    const auto prices = [](std::span<const VQTickData_Packet> ticks) {
        std::vector<std::int32_t> shown;
        for (const VQTickData_Packet& tick : ticks)
            shown.push_back(tick.price);
        return shown;
    };
    Hold(Ticks(5, 1000), {});
    read();
    quotes::AnswerNotice inMemory{.code = quote.code, .market = quote.market, .request = quotes::kNoRequest};
    EXPECT_FALSE(stream.OnNotice(quotes::FEED_NOTICE_TODAY_STREAMS, &inMemory)) << "nothing waits";

    // More of the same day, on disk: nothing is read, and what was held stays.
    auto ticks = Ticks(5, 1000);
    ticks.push_back(Tick(40000, 1100));
    Hold(ticks, {});
    feed.onDisk = true;
    EXPECT_TRUE(read().first.empty());
    EXPECT_THAT(prices(stream.Ticks()), testing::ElementsAre(1000, 1000, 1000, 1000, 1000));
    feed.onDisk = false;
    EXPECT_TRUE(stream.OnNotice(quotes::FEED_NOTICE_TODAY_STREAMS, &inMemory));
    EXPECT_THAT(prices(read().first), testing::ElementsAre(1100));

    // Another security on disk: the window is given none of the one before, and reads the new one once told.
    const int wholeReads = feed.wholeReads;
    quote.position = 13;
    quote.code = "600004";
    Hold(Ticks(3, 2000), {});
    feed.onDisk = true;
    const auto [meanwhile, whole] = read();
    EXPECT_TRUE(meanwhile.empty());
    EXPECT_TRUE(whole) << "what was shown of the security before is void";
    EXPECT_TRUE(read().first.empty());
    EXPECT_EQ(feed.wholeReads, wholeReads);
    EXPECT_FALSE(stream.OnNotice(quotes::FEED_NOTICE_TODAY_STREAMS, &inMemory)) << "of the security before";
    inMemory.code = quote.code;
    EXPECT_TRUE(stream.OnNotice(quotes::FEED_NOTICE_TODAY_STREAMS, &inMemory));
    feed.onDisk = false;
    const auto [told, wholeOnceTold] = read();
    EXPECT_TRUE(wholeOnceTold);
    EXPECT_THAT(prices(told), testing::ElementsAre(2000, 2000, 2000));
    EXPECT_FALSE(stream.OnNotice(quotes::FEED_NOTICE_TODAY_STREAMS, &inMemory)) << "read already";
}

}  // namespace
}  // namespace tt::charts

/*
 * Checks that clients which hold the same state are served from one encoded push, and when a
 * client may join, is dropped or leaves. Each test trades on the server's engine, brings a client
 * level through its own send cache, joins it to a group, and then publishes. Joining comes after
 * the client's own push because a cache that lags behind the group is refused.
 */
#include "quotes/feedwire/api/SharedPushes.h"
#include "TwoEngines.h"
#include "quotes/feedwire/api/Level2Decoder.h"

namespace tt::feed {
namespace {

class SharedPushesTest : public TwoEngines {
protected:
    static constexpr unsigned Sections = Send::Usual | Send::LevelCounts;

    SharedPushesTest() : TwoEngines(2)
    {
        // The group must send the same sections that PushOwn sends, as Join compares what a
        // client's cache already holds with what the group has sent.
        form.send[Market::SH] = Sections;
        late.SetDataLevel(Market::SH, 2);
        // The table is made from the server's, so that a position means the same security in both
        // engines.
        late.ApplyCodeTable(Market::SH, server.MakeCodeTable(Market::SH));
    }

    /// A session's own push: everything that is due, decoded by its client.
    static void PushOwn(CVQSendCache& cache, CVQLevel2Decoder& to, PositionForm form = PositionForm::Compact)
    {
        // The passes repeat until a whole one finds nothing due, which leaves the cache level with
        // the server.
        for (bool found = true; found;) {
            found = false;
            for (const StockPosition position : kPositions) {
                ByteWriter block;
                if (cache.CompressStockData(position, Sections, false, block) > 0) {
                    EXPECT_EQ(to.DecodeRecordBlock(block.View(), form), block.Size());
                    found = true;
                }
            }
        }
    }

    void Trade(std::int32_t price)
    {
        // The volume follows from the price, so it differs between trades: 101000 gives 100 + 200
        // = 300, and 99900 gives 100.
        for (const StockPosition position : {Stock, Index, Option})
            server.OnProcessorKrvDynamicData(position, NextTrade(position, price, 100 + price % 900));
    }

    /// A client's end: it decodes every push that it is handed, and notes where the bytes were.
    struct Receiver {
        CVQLevel2Decoder& decoder;
        bool keepsUp = true;
        std::vector<const std::uint8_t*> handed;

        SharedPushes::Deliver Deliver()
        {
            // The callback keeps a pointer to this receiver, so the receiver must stay in place
            // and outlive its membership. The tests declare it before the handle that Join
            // returns.
            return [this](const std::shared_ptr<const Bytes>& answers) {
                // The address is noted, not the content, to tell one shared buffer from two equal
                // copies.
                handed.push_back(answers->data());
                PacketSplitter splitter;
                splitter.Append(*answers);
                while (const auto packet = splitter.Next()) {
                    EXPECT_EQ(packet->head.type, TELEPACKET_MARKET_STATISTICS);
                    decoder.DecodePush(packet->body);
                }
                // False tells the group that this client lags, though the push has been decoded by
                // then.
                return keepsUp;
            };
        }
    };

    static constexpr std::array kPositions{MakePosition(Market::SH, 1), Stock, Index, Option};
    PushForm form{.request = {.requestId = 100, .type = TELEPACKET_MARKET_STATISTICS, .argument = 2},
                  .markets = MarketBit(Market::SH),
                  .positions = PositionForm::Compact};
    SharedPushes groups{server};
    // Declared ahead of the second decoder, which is built on it.
    CVQTradeData late{DataPath("late")};
    CVQLevel2Decoder first{client, ~0u, 0}, second{late, ~0u, 0};
    CVQSendCache firstHeld{server, 0, PositionForm::Compact}, secondHeld{server, 0, PositionForm::Compact};
};

TEST_F(SharedPushesTest, ClientsThatHoldTheSameAreHandedTheSameBytes)
{
    Trade(101000);
    PushOwn(firstHeld, first);
    PushOwn(secondHeld, second);
    Receiver one{first}, two{second};
    const auto joined = groups.Join(form, firstHeld, kPositions, 1, one.Deliver());
    const auto also = groups.Join(form, secondHeld, kPositions, 1, two.Deliver());
    ASSERT_TRUE(joined && also);
    EXPECT_EQ(groups.Groups(), 1u);

    for (const std::int32_t price : {101100, 99900, 110000}) {
        Trade(price);
        groups.Publish(price);
        for (const StockPosition position : {Stock, Index, Option}) {
            ExpectSame(position);
            EXPECT_EQ(Figures(*late.GetDynRecord(position)), Figures(*server.GetDynRecord(position)));
        }
    }
    EXPECT_EQ(one.handed, two.handed);
    EXPECT_EQ(one.handed.size(), 3u);
    // Nothing new, nothing handed.
    groups.Publish(5);
    EXPECT_EQ(one.handed.size(), 3u);
}

TEST_F(SharedPushesTest, AClientBehindItsGroupIsRefusedAndOneThatLagsDropped)
{
    Trade(101000);
    PushOwn(firstHeld, first);
    Receiver one{first}, two{second};
    const auto joined = groups.Join(form, firstHeld, kPositions, 1, one.Deliver());
    ASSERT_TRUE(joined);
    // The second client has not been sent the trade.
    EXPECT_FALSE(groups.Join(form, secondHeld, kPositions, 1, two.Deliver()));
    // Another form is a group of its own.
    PushForm plain = form;
    plain.positions = PositionForm::Plain;
    CVQSendCache plainHeld{server, 0, PositionForm::Plain};
    CVQLevel2Decoder plainDecoder{late, ~0u, 0};
    PushOwn(plainHeld, plainDecoder, PositionForm::Plain);
    // The first cache is level with the server, but it was made for compact positions, so it
    // cannot join under the plain form.
    EXPECT_FALSE(groups.Join(plain, firstHeld, kPositions, 1, two.Deliver()));

    one.keepsUp = false;
    Trade(101100);
    groups.Publish(2);
    EXPECT_TRUE(joined->Dropped());
    // The push that got the client dropped still reached it, so its engine has the trade at 101100
    // but is never handed the one at 101200.
    ExpectSame(Stock);
    Trade(101200);
    groups.Publish(3);
    EXPECT_EQ(one.handed.size(), 1u);
    EXPECT_EQ(groups.Groups(), 0u);
}

TEST_F(SharedPushesTest, TheGroupGoesWithItsLastMember)
{
    Trade(101000);
    PushOwn(firstHeld, first);
    Receiver one{first};
    auto joined = groups.Join(form, firstHeld, kPositions, 1, one.Deliver());
    ASSERT_TRUE(joined);
    // The handle is the membership: letting go of it removes the group at once, without waiting
    // for the next Publish.
    joined.reset();
    EXPECT_EQ(groups.Groups(), 0u);
    Trade(101100);
    groups.Publish(2);
    EXPECT_TRUE(one.handed.empty());
}

}  // namespace
}  // namespace tt::feed

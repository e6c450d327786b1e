#include "TwoEngines.h"
#include "quotes/feedwire/api/Level1Blocks.h"

namespace tt::feed {
namespace {

class Level1 : public TwoEngines {
protected:
    Level1() : TwoEngines(0) {}

    Bytes Next(StockPosition position, const Level1Options& options = {})
    {
        ByteWriter out;
        CompressDynQuoteRecord(server, position, sent[position], options, out);
        return out.Take();
    }

    void Send(StockPosition position)
    {
        for (Bytes block; !(block = Next(position)).empty();)
            ASSERT_EQ(DecodeDynRecordBlock(client, block, MarketOf(position)).length, block.size());
    }

    std::map<StockPosition, SentQuote> sent;
};

TEST_F(Level1, AChangeByHand)
{
    server.OnProcessorKrvDynamicData(Stock, NextTrade(Stock, 101000, 500));
    Send(Stock);
    const auto change = server.ChangeLevel1Record(Stock);
    VQHQDynamic_Packet& record = *change;
    record.timeWord = 0x8600;
    record.last = 101100;
    record.high = 101300;
    record.volumeLow = 12000;
    record.upperLimit = 101200;
    // hundreds | 1011 | fields 2 and 5 | +2, thousands in one byte | time | 12 | second part: field 5, +1
    const Bytes block = {19, 2, 0, 0x70, 0xF3, 3, 0x24, 0, 0, 0, 0, 0x2C, 0, 0x86, 0, 0, 12, 0x04, 0x10};
    EXPECT_EQ(Next(Stock), block);
    EXPECT_EQ(DecodeDynRecordBlock(client, block, Market::SH).content, DecodedBlock::Content::Quote);
    const auto got = *client.GetDynRecord(Stock);
    EXPECT_EQ(std::tuple(got.last, got.high, got.volume, got.upperLimit), std::tuple(101100, 101300, 12000, 101200));

    record.timeWord += 1;
    EXPECT_EQ(Next(Stock, {.quotesOnly = true}), Bytes{}) << "the time alone is not sent";
}

TEST_F(Level1, EveryKindOfSecurityStaysInStep)
{
    for (const std::int32_t price : {101000, 101100, 99900, 110000}) {
        for (const StockPosition position : {Stock, Index, HongKong, Option}) {
            KrvDynamicData_Packet quote = NextTrade(position, price, 300 + price % 700);
            if (position == Option)
                quote.book = {.settlement = price, .openInterest = price / 7, .ask = {{price}, {4}}};
            quote.book.bid.orders = {0, 1, 200, price / 100};
            quote.breadth = {
                .advancers = 7, .unweightedChange = -price / 1000, .leaders = {{{Market::SH, "600000", price / 1000}}}};
            server.OnProcessorKrvDynamicData(position, quote);
            Send(position);
            ExpectSame(position);
        }
        EXPECT_EQ(client.GetDynRecord(HongKong)->book.bid.orders, server.GetDynRecord(HongKong)->book.bid.orders);
        EXPECT_EQ(client.GetDynRecord(Option)->book.openInterest, price / 7);
        const IndexBreadth breadth = client.GetDynRecord(Index)->breadth;
        EXPECT_EQ(std::tuple(breadth.unweightedChange, breadth.leaders[0].code.str(), breadth.leaders[0].change),
                  std::tuple(-price / 1000, "600000", price / 1000));
    }
}

TEST_F(Level1, StatisticsAndTheSummary)
{
    server.OnProcessorKrvDynamicData(Stock, NextTrade(Stock, 101000, 500));
    const auto change = server.ChangeStaRecord(Stock);
    VQHQStatistic_Packet& statistics = *change;
    statistics.history = {.streak = -3, .high = {105000, 107000}, .buyShare = {5100}, .averageVolume = {900, 800}};
    statistics.periods.ago[2] = statistics.periods.ago[5] = {1007, 3, 0, 1};
    Send(Stock);
    const VQHQStatistic_Packet& got = client.GetStaDataPacket(Market::SH)[IndexOf(Stock)];
    EXPECT_TRUE(std::ranges::equal(BytesOf(got.history), BytesOf(statistics.history)));
    EXPECT_EQ(std::pair(got.periods.ago[5].level, got.periods.ago[5].volume), std::pair(1007, 3));

    server.UpdateMarketSummary(Market::SH);
    VQIndexSumRecord_Packet sentSummary;
    ByteWriter out;
    CompressDynQuoteRecord(server, Market::SH, sentSummary, out);
    EXPECT_EQ(DecodeDynRecordBlock(client, out.View(), Market::SH).content, DecodedBlock::Content::Summary);
    EXPECT_EQ(client.GetDynSumPacket(Market::SH)->entries, sentSummary.entries);
}

TEST_F(Level1, BadBlocks)
{
    EXPECT_EQ(DecodeDynRecordBlock(client, Bytes{6, 5, 0, 5, 1, 0}, Market::SH).content,
              DecodedBlock::Content::Nothing);
    // An index block of 21 bytes whose first leader is an entry of `entryLength` bytes at the place `place`.
    const auto withLeader = [](std::uint8_t entryLength, std::uint8_t place) {
        return Bytes{21, 3, 0, 0xF0, 1, 0, 0, 0, 0, 4, 0, 0, 1, 0, 0, 0, entryLength, 1, 0, place, 0x13};
    };
    constexpr std::uint8_t InTable = 0x8A, AfterTheLast = 0x8D;
    EXPECT_EQ(DecodeDynRecordBlock(client, withLeader(21, InTable), Market::SH).length, 0u) << "longer than its block";
    EXPECT_EQ(DecodeDynRecordBlock(client, withLeader(5, InTable), Market::SH).length, 21u);
    EXPECT_EQ(DecodeDynRecordBlock(client, withLeader(5, AfterTheLast), Market::SH).length, 0u);
}

}  // namespace
}  // namespace tt::feed

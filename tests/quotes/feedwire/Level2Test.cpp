/*
 * Carries quotes from one engine to another over the wire format and compares the two. A test
 * changes the server engine, the send cache turns what has changed into bytes, and a decoder, or a
 * direct save for tick streams, applies them to the client engine. The cache remembers what it has
 * sent, so the blocks it gives depend on the calls before, and clearing its markers makes it start
 * over. Some cases pin bytes worked out by hand; others cover round trips, refused input, relayed
 * streams, alarms and snapshot records, which are read without the cache.
 */
#include "TwoEngines.h"
#include "quotes/feedwire/api/Level2Decoder.h"
#include "quotes/feedwire/api/SendCache.h"
#include "quotes/feedwire/api/Snapshot.h"

namespace tt::feed {
namespace {

using enum PositionForm;

// The base class brings the two engines. The cache here reads the server and the decoder writes
// the client, so a change reaches the client when a test carries a block from one to the other,
// and a test can stop between any two steps.
class Level2 : public TwoEngines {
protected:
    Level2() : TwoEngines(2) {}

    // Returns a reference into the engine's own table, not a copy. A test may take it once and go
    // on reading it after later blocks have been decoded, as the tests with a local named got do.
    static const KrvDynamicData_Packet& Live(const CVQTradeData& engine, StockPosition position)
    {
        return engine.GetDynDataL2Packet(MarketOf(position))[IndexOf(position)];
    }

    // Asks the cache for one block of the kinds named in the send mask. An empty result means that
    // nothing of those kinds is due. Each call moves the cache's markers, so calling it twice does
    // not give the same block twice.
    static Bytes Next(CVQSendCache& cache, StockPosition position, unsigned send)
    {
        ByteWriter out;
        cache.CompressStockData(position, send, false, out);
        return out.Take();
    }

    /// Sends all that is due, and returns the number of blocks.
    static int Send(CVQSendCache& cache, CVQLevel2Decoder& to, StockPosition position, PositionForm form)
    {
        int blocks = 0;
        // The loop ends when the cache has nothing left, which relies on each block being marked
        // as sent when it is made. The decoder must consume each block to its last byte; a shorter
        // count would mean that the two sides disagree about its layout.
        for (Bytes block; !(block = Next(cache, position, Send::Usual | Send::LevelCounts | Send::Sessions)).empty();
             ++blocks)
            EXPECT_EQ(to.DecodeRecordBlock(block, form), block.size());
        return blocks;
    }

    // Position form and version must agree on both sides. This cache writes compact positions in
    // version 0, so tests that call this decoder directly pass Compact, and the decoder is built
    // with version 0 too.
    CVQSendCache cache{server, 0, Compact};
    CVQLevel2Decoder decoder{client, ~0u, 0};
};

TEST_F(Level2, AQuoteRecordByHand)
{
    // The record is written through this handle, so it stays in scope beside the reference taken
    // from it.
    const auto change = server.ChangeDynRecord(Stock);
    KrvDynamicData_Packet& record = *change;
    record.time = 34203;
    record.last = 103000;
    record.volume = 1500;
    record.previousClose = 100000;
    record.status = TradeStatus::Sell;
    // Full, in hundreds, groups | time 0x859B | 10 bytes, sold, groups A and B | masks | 1030, 15 hundreds, 1000
    const Bytes first = {1, 2, 0, 0x38, 0x8B, 0x59, 0x08, 9, 0x4C, 0x90, 0x80, 0x26, 0x20, 0x4F, 0x28, 0x1F};
    EXPECT_EQ(Next(cache, Stock, Send::Record), first);
    // The second block carries differences, not values. The price falls from 103000 to 100000,
    // which is 30 hundreds down, and the last byte, 0x9E, is 30 with the top bit set. Volume and
    // previous close did not change and are left out, so the block takes 9 bytes where the first
    // took 16.
    record.time -= 2;
    record.last -= 3000;
    const Bytes second = {1, 2, 0, 0x28, 0x22, 4, 0x48, 0x80, 0x9E};
    EXPECT_EQ(Next(cache, Stock, Send::Record), second);
    // Nothing has changed since the second block, so none is due.
    EXPECT_EQ(Next(cache, Stock, Send::Record), Bytes{});

    EXPECT_EQ(decoder.DecodeRecordBlock(first, Compact), first.size());
    EXPECT_EQ(decoder.DecodeRecordBlock(second, Compact), second.size());
    // Volume and previous close came in the first block alone; finding them here shows that the
    // second left them in place.
    const KrvDynamicData_Packet& got = Live(client, Stock);
    EXPECT_EQ(std::tuple(got.time, got.last, got.volume, got.previousClose), std::tuple(34201, 100000, 1500, 100000));
}

TEST_F(Level2, EveryVersionAndFormKeepsTheClientInStep)
{
    for (const int version : {0, 1}) {
        for (const PositionForm form : {Plain, Compact}) {
            // Writer and reader are new for each pairing, but the engines carry over, so the
            // client still holds the last quotes of the pairing before. The first block of a new
            // writer must therefore stand on its own.
            CVQSendCache writer(server, version, form);
            CVQLevel2Decoder reader(client, ~0u, version);
            for (const std::int32_t price : {101000, 101100, 99900, 110000}) {
                for (const StockPosition position : {Stock, Index, Option}) {
                    KrvDynamicData_Packet quote = NextTrade(position, price, 300 + price % 700);
                    // The third price also steps the time back by ten seconds, so a negative time
                    // difference has to survive the trip as well as a falling price.
                    quote.time -= price == 99900 ? 10 : 0;
                    // One value, 1010 for the price 101000, goes into a field of the order book
                    // and one of the index breadth. Every position gets both, and the checks below
                    // look at the book for the stock and at the breadth for the index.
                    quote.book.bid.orders[4] = quote.breadth.advancers = price / 100;
                    server.OnProcessorKrvDynamicData(position, quote);
                    Send(writer, reader, position, form);
                    ExpectSame(position);
                }
                EXPECT_EQ(Live(client, Stock).book.bid.orders[4], price / 100);
                EXPECT_EQ(Live(client, Index).breadth.advancers, price / 100);
            }
        }
    }
}

TEST_F(Level2, SecondaryBlocksGoOnceEach)
{
    server.OnProcessorKrvDynamicData(Option, NextTrade(Option, 101000, 5));
    const auto change = server.ChangeDynRecord(Option);
    KrvDynamicData_Packet& record = *change;
    {
        // The trade has woken the packer, which reads the record under the engine's lock.
        const auto writing = server.Lock();
        record.extended[11] = -9;
        record.contract = {.tradeCode = "510050C2601M03000", .strike = 30000};
        // Two sessions in minutes of the day: 570 to 690 is 9:30 to 11:30, and 780 to 900 is 13:00
        // to 15:00. The starts come first, then the ends.
        record.sessions = {2, 1, {570, 780}, {690, 900}};
        record.periods.ago[5] = {100500, 7, 8, 9};
        record.text = "停牌一小时";
        record.textVersion = 1;
        record.history.allTimeHigh = 123400;
        server.ChangeExRecord(Option)->value = 77;
    }
    // Clearing the markers makes the cache treat the whole record as unsent, so the count below
    // does not depend on what was marked before the fields were filled in.
    cache.ResetSentMarkers({});

    EXPECT_EQ(Send(cache, decoder, Option, Compact), 5 + kHistoryStatisticsParts);
    const KrvDynamicData_Packet& got = Live(client, Option);
    EXPECT_EQ(got.extended, record.extended);
    EXPECT_EQ(got.contract.tradeCode, record.contract.tradeCode);
    EXPECT_EQ(got.sessions, record.sessions);
    EXPECT_EQ(std::pair(got.periods.ago[5].level, got.periods.ago[5].trades), std::pair(100500, 9));
    EXPECT_EQ(got.text, record.text);
    EXPECT_EQ(got.history.allTimeHigh, 123400);
    EXPECT_EQ(client.GetExDataPacket(Market::SH)[IndexOf(Option)].value, 77);

    // The client keeps its values while the cache starts over. Extended values travel as amounts
    // to add, so if the full record did not clear the old ones first, the -9 above would become
    // -18.
    cache.ResetSentMarkers({});
    Send(cache, decoder, Option, Compact);
    ExpectSame(Option);
    EXPECT_EQ(got.extended, record.extended) << "a restart must not add the values twice";
}

// A relay has a security's quote before its own server has sent it the N-day statistics and the contract terms: its
// clients have been sent none of them by then, and are sent them once they have come, and then no more.
TEST_F(Level2, StatisticsAndTermsThatCameAfterTheyWentGoAgain)
{
    server.OnProcessorKrvDynamicData(Option, NextTrade(Option, 101000, 5));
    Send(cache, decoder, Option, Compact);
    const KrvDynamicData_Packet& got = Live(client, Option);
    // The later checks mean something only if the client has no statistics at this point, so the
    // test stops here if it has.
    ASSERT_EQ(got.history.high.back(), 0);
    {
        // The inner scope ends the record handle first and the lock after it, so both are gone
        // before the cache reads the record below.
        const auto writing = server.Lock();
        const auto record = server.ChangeDynRecord(Option);
        record->history.high.back() = 175000;
        record->history.low.back() = 118600;
        record->contract = {.tradeCode = "510050C2601M03000", .strike = 30000};
    }
    // One block brings the contract terms, and the N-day statistics take their fixed number of
    // parts. The quote itself did not change and adds none.
    EXPECT_EQ(Send(cache, decoder, Option, Compact), 1 + kHistoryStatisticsParts);
    EXPECT_EQ(std::pair(got.history.high.back(), got.history.low.back()), std::pair(175000, 118600));
    EXPECT_EQ(got.contract.strike, 30000);
    EXPECT_EQ(Send(cache, decoder, Option, Compact), 0) << "what the client holds goes no more";
}

TEST_F(Level2, ExtendedValuesOfAQuoteUpdateReachTheClientAndLastThroughTrades)
{
    KrvDynamicData_Packet quote = NextTrade(Stock, 101000, 500);
    quote.extended[HkStatistic::StreetVolume] = 4'200'000;
    quote.extended[HkStatistic::CallLevel] = 95500;
    server.OnProcessorKrvDynamicData(Stock, quote);
    EXPECT_EQ(Live(server, Stock).extended, quote.extended) << "the engine keeps what the update brings";
    Send(cache, decoder, Stock, Compact);
    EXPECT_EQ(Live(client, Stock).extended, quote.extended);

    // These updates carry no extended values. An empty set means no news and must not wipe what
    // the engine and the client hold from the first update.
    for (const std::int32_t price : {101100, 100900}) {
        server.OnProcessorKrvDynamicData(Stock, NextTrade(Stock, price, 300));
        Send(cache, decoder, Stock, Compact);
    }
    EXPECT_EQ(Live(client, Stock).extended, quote.extended) << "trades without extended values leave them";

    // A client that starts again gets a full record and the values once, not added to those it held.
    cache.ResetSentMarkers({});
    Send(cache, decoder, Stock, Compact);
    EXPECT_EQ(Live(client, Stock).extended, quote.extended);
}

TEST_F(Level2, PeriodShortsLastUntilTheyChangeAndAFullRecordStartsThemAfresh)
{
    const MinuteOptions periods;
    // The cache and the decoder must be given the same periods before the first block, since both
    // sides go by them when the period values are written and read.
    cache.ResetSentMarkers(periods);
    decoder.SetPeriods(periods);
    // Makes one trade, sets the named minutes on the server's record, sends, and compares the
    // whole array. Comparing all of it shows that minutes which were not named have kept their
    // values on the client too.
    const auto trade = [&](std::int32_t price, std::initializer_list<std::pair<int, std::int16_t>> shorts) {
        server.OnProcessorKrvDynamicData(Stock, NextTrade(Stock, price, 500));
        for (const auto& [minutes, value] : shorts)
            server.ChangeDynRecord(Stock)->periodShorts[minutes] = value;
        Send(cache, decoder, Stock, Compact);
        EXPECT_EQ(Live(client, Stock).periodShorts, Live(server, Stock).periodShorts) << price;
    };
    // Minute 10 goes from -3 to 4 in the second step while minute 5 is not set again, and the
    // third step sets nothing. The client must follow the change and hold the rest.
    trade(101000, {{5, 12}, {10, -3}});
    trade(101100, {{10, 4}});
    trade(101200, {});

    CVQLevel2Decoder afresh(client, ~0u, 0);
    afresh.SetPeriods(periods);
    // The client engine still holds the values for minutes 5 and 10, while the server now has
    // minute 60 alone. A full record that merely added its values would leave the old ones behind,
    // and the comparison would fail.
    cache.ResetSentMarkers(periods);
    {
        const auto record = server.ChangeDynRecord(Stock);
        record->periodShorts = {};
        record->periodShorts[60] = 7;
    }
    Send(cache, afresh, Stock, Compact);
    EXPECT_EQ(Live(client, Stock).periodShorts, Live(server, Stock).periodShorts);
}

TEST_F(Level2, TheMarketSummary)
{
    // The reference points into the server's own summary, so writing through it is enough for the
    // cache to see the change.
    VQIndexSumRecord_Packet& summary = *server.GetDynSumPacket(Market::SH);
    summary.time = 0x8600;
    summary.entries[0] = {16, {5, 2, 0}, 3000};
    const Bytes block = Next(cache, MakePosition(Market::SH, 1), Send::Record);
    // The block is 14 bytes long and says so in its fifth byte. The time 0x8600 follows, low byte
    // first, as 0 and 0x86.
    EXPECT_EQ(block, (Bytes{1, 1, 0, 0x10, 14, 0, 0x86, 0, 1, 16, 5, 2, 0x60, 0x63}));
    decoder.DecodeRecordBlock(block, Compact);
    summary.time += 3;
    // One count rises, another falls and the amount drops from 3000 to 2000, so the second block
    // needs differences of both signs.
    summary.entries[0] = {16, {4, 3, 0}, 2000};
    Send(cache, decoder, MakePosition(Market::SH, 1), Compact);
    EXPECT_EQ(client.GetDynSumPacket(Market::SH)->entries, summary.entries);
}

TEST_F(Level2, OddAndBadBlocks)
{
    // The decoder returns how many bytes it took, and 0 means that it refused the block. That lets
    // a caller tell a block it can step over from one after which it has lost its place.
    EXPECT_EQ(decoder.DecodeRecordBlock(Bytes{1, 5, 0, 0x10, 0}, Compact), 0u) << "one past the table";
    EXPECT_EQ(decoder.DecodeRecordBlock(Bytes{24, 2, 0, 0x10, 0}, Compact), 0u);
    // Eight of the nine bytes are taken; the last one is left for whatever comes next.
    EXPECT_EQ(decoder.DecodeRecordBlock(Bytes{1, 2, 0, 0xE0, 6, 0, 9, 9, 9}, Compact), 8u);
    EXPECT_EQ(decoder.DecodeRecordBlock(Bytes{1, 2, 0, 0xF0, 1}, Compact), 0u);

    // 10:00-11:30, then 11:00-12:00
    EXPECT_EQ(
        decoder.DecodeRecordBlock(Bytes{1, 2, 0, 0xF8, 15, 0, 2, 1, 0x46, 0x31, 0x11, 0x32, 0x10, 0x30, 0x12}, Compact),
        15u);
    // The block was consumed in full, 15 bytes, yet its sessions were not stored: the second
    // begins at 11:00, before the first has ended at 11:30.
    EXPECT_EQ(Live(client, Stock).sessions.count, 0);

    server.OnProcessorKrvDynamicData(Stock, NextTrade(Stock, 101000, 500));
    const Bytes whole = Next(cache, Stock, Send::Usual);
    // Tries every proper prefix, from no bytes to all but one. Each must be refused whole, so that
    // no part of the record is applied before the rest is known to be there.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(decoder.DecodeRecordBlock(ByteView(whole).first(length), Compact), 0u);
    EXPECT_EQ(Live(client, Stock).last, 0) << "a block that is cut short changes nothing";
}

TEST_F(Level2, Queues)
{
    ByteWriter empty;
    // With true, a block is written even though neither queue has data. Both calls append to one
    // writer, so the eight bytes of the first come before the fourteen of the second, each opening
    // with the position 1, 2, 0.
    cache.EncodeAB200(Stock, true, empty);
    cache.EncodeOrderQueue(Stock, true, empty);
    EXPECT_EQ(empty.Take(), (Bytes{1, 2, 0, 0x13, 2, 0, 2, 0, 1, 2, 0, 0x13, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0}));

    server.OnWriteKrvDynOrderQueueDataAB50(Stock, {{34203, 101000, 2, {100, 2500}}, {34203, 100900, 1, {300}}});
    ByteWriter best;
    cache.EncodeOrderQueue(Stock, false, best);
    EXPECT_EQ(decoder.DecodeAB50Block(best.View(), Compact), best.Size());
    EXPECT_EQ(Live(client, Stock).queues.ask, Live(server, Stock).queues.ask);
    // With false, the queue is written when it has news. It has just been sent, so this adds
    // nothing to the writer.
    EXPECT_EQ(cache.EncodeOrderQueue(Stock, false, best), 0u);

    // Levels follow one another in a flat list, and each ends in as many sizes as its fourth
    // number says: one for the price 101000, two for 101100.
    const KrvDynamicData_AB200data deep{{34206, 101000, 1, 1, 100, 34206, 101100, 60, 2, 200, 1300},
                                        {34206, 100900, 1, 1, 900}};
    server.SetVQStockDynData_AB200(Stock, deep);
    ByteWriter levels;
    cache.EncodeAB200(Stock, false, levels);
    EXPECT_EQ(decoder.DecodeAB200Block(levels.View(), Compact), levels.Size());
    EXPECT_EQ(client.GetVQStockDynData_AB200(Stock).ask, deep.ask);
}

TEST_F(Level2, HongKongBlocks)
{
    server.SetStockLinkedCode(HongKong, {"HK00700"});
    server._PutDynHKData(HongKong, {{.bid = {0, 1, {0x4123}}}});
    ByteWriter out;
    cache.MarkStockSent(HongKong, out);
    cache.EncodeQueues(HongKong, out);
    // Both calls append to the writer already filled. They must add nothing, or the byte
    // comparison that follows would see more than the first round.
    EXPECT_EQ(cache.MarkStockSent(HongKong, out) + cache.EncodeQueues(HongKong, out), 0u);
    // The linked codes take five bytes: a two-byte count and three bytes for the code, where 700
    // is 0x2BC and goes as 0xBC, 2. The broker queue follows: its mask 0xC0 names both sides, the
    // ask side has none, and the bid side has the one entry 0x4123, low byte first.
    EXPECT_EQ(ToBytes(out.View()), (Bytes{1, 0, 0xBC, 2, 0, 0xC0, 0, 1, 0x23, 0x41}));
    EXPECT_EQ(decoder.DecodeLinkedCodes(HongKong, out.View()), 5u);
    EXPECT_EQ(client.GetStockLinkedCode(HongKong).at(0), "HK00700");
    // A relay's own server may send it more of them after the client had the first.
    server.SetStockLinkedCode(HongKong, {"HK00700", "HK10001"});
    ByteWriter later;
    // The whole list goes again, not just the new code: a two-byte count and two codes of three
    // bytes make 8.
    ASSERT_EQ(cache.MarkStockSent(HongKong, later), 8u);
    EXPECT_EQ(cache.MarkStockSent(HongKong, later), 0u);
    EXPECT_EQ(decoder.DecodeLinkedCodes(HongKong, later.View()), 8u);
    EXPECT_EQ(client.GetStockLinkedCode(HongKong).size(), 2u);

    // The ask side alone, naming more brokers than a side holds: the entries beyond the last one held are not read.
    constexpr std::uint8_t AskSideOnly = 0x80;  // the mask's first item
    Bytes overlong = {AskSideOnly, 90};
    // Ninety entries of two bytes need 180, and 198 follow the count, so the data is not short.
    // The limit that applies is the 40 entries a side holds: one byte of mask, one of count and 80
    // of entries make the 82 expected below.
    overlong.resize(200, 7);
    EXPECT_EQ(decoder.DecodeBrokerQueue(HongKong, overlong), 82u);
    EXPECT_EQ(Live(client, HongKong).brokerQueue.ask.count, 40);
}

TEST_F(Level2, AStreamGoesInWholeRecordsFromWhereTheClientStands)
{
    for (int n = 1; n <= 50; ++n)
        server.OnProcessorKrvDynamicData(Stock, NextTrade(Stock, 101000 + 100 * (n % 3), 100 * n));
    // The mark claims a place in the stream although the test has given the client no ticks. The
    // pieces must still join into the complete stream, as the last comparison requires.
    StreamMark held{7, 1};
    int pieces = 0;
    // The piece is empty before the first round, so the count of pieces forces that round. Each
    // call moves the mark on, and the next piece starts where the last one ended.
    for (StreamPiece piece; pieces == 0 || !piece.IsLast(); ++pieces) {
        ByteWriter out;
        piece = cache.EncodeTicks(StreamKind::Ticks, Stock, held, 400, out);
        // Saving succeeds when the piece fits what the client holds. Stopping at a failure also
        // keeps the loop from going on with a gap in the stream.
        ASSERT_TRUE(client.SaveDynVQTickData(StreamKind::Ticks, Stock, piece.start, piece.size.records, out.View()));
    }
    EXPECT_GT(pieces, 2);
    EXPECT_EQ(client.GetVQDynStream(StreamKind::Ticks, Stock).bytes,
              server.GetVQDynStream(StreamKind::Ticks, Stock).bytes);
}

TEST_F(Level2, ARelayServesAStreamOnlyAsFarAsItsServerSentIt)
{
    // The relay's server holds the day from its first trade; the relay joined later, and derives ticks of its own from
    // the quotes until the server's stream comes and replaces them.
    for (int n = 1; n <= 30; ++n)
        server.OnProcessorKrvDynamicData(Stock, NextTrade(Stock, 101000 + 100 * (n % 3), 100 * n));
    // Taken before the ticks are deleted, because it plays the part of the stream that the relay's
    // server sends later.
    const PackedStream sent = server.GetVQDynStream(StreamKind::Ticks, Stock);
    server.DeleteVQDynTickData(StreamKind::Ticks, Stock);
    const auto trade = [&] { server.OnProcessorKrvDynamicData(Stock, NextTrade(Stock, 102000, 300)); };
    trade();
    trade();
    ASSERT_EQ(server.GetVQDynStream(StreamKind::Ticks, Stock).records, 2);

    // Reads the same engine as the fixture's cache. The two differ in the mode set on the next
    // line, so different answers below come from that mode.
    CVQSendCache relay{server, 0, Compact};
    relay.ServeReceivedStreamsOnly();
    // Offers one piece from the mark onward, saves it on the client if it has records, and returns
    // their number. Zero is a valid answer and leaves the client untouched.
    const auto serve = [&](CVQSendCache& from, StreamMark& held) {
        ByteWriter out;
        const StreamPiece piece = from.EncodeTicks(StreamKind::Ticks, Stock, held, 1 << 16, out);
        if (piece.size.records > 0) {
            EXPECT_TRUE(
                client.SaveDynVQTickData(StreamKind::Ticks, Stock, piece.start, piece.size.records, out.View()));
        }
        return piece.size.records;
    };
    StreamMark origin, held;
    EXPECT_EQ(serve(cache, origin), 2) << "a server serves what it derived";
    // Takes away what the first cache delivered, so that the relay's stream meets an empty client
    // and its own mark.
    client.DeleteVQDynTickData(StreamKind::Ticks, Stock);
    EXPECT_EQ(serve(relay, held), 0);

    // The received stream starts at the beginning and takes the place of the two derived ticks.
    // The trade after it adds a derived tick at its end, which the relay must hold back.
    ASSERT_TRUE(server.SaveDynVQTickData(StreamKind::Ticks, Stock, {}, sent.records, sent.bytes));
    trade();
    EXPECT_EQ(serve(relay, held), sent.records);
    EXPECT_EQ(client.GetVQDynStream(StreamKind::Ticks, Stock).bytes, sent.bytes);
    EXPECT_EQ(relay.ServedMark(StreamKind::Ticks, Stock).records, sent.records) << "the newest is the relay's own";
}

TEST_F(Level2, AlarmsFireOncePerEvent)
{
    KrvDynamicData_Packet record = NextTrade(Stock, 100000, 500);
    record.high = record.upperLimit;
    record.periods.minute = record.time / 60;
    record.periods.ago[2].level = 1000;
    // The threshold field is an integer, but this alarm reads it as a percentage in floating
    // point, so the bits of 3.0f are stored in it. The alarms at the end of the test use plain
    // integers.
    const SysAlarmParameter threePercent{.active = 1, .threshold = std::bit_cast<std::int32_t>(3.0f)};
    SysAlarmState state;
    SysAlarmResult result;
    // Captures record, result and state by reference: edits to the record between calls are seen,
    // and the state carries over from one call, and one alarm type, to the next.
    const auto fires = [&](SysAlarmType type) {
        return EvaluateSysAlarmLevel2("SH", record, &result, threePercent, type, state);
    };
    // 102500 is too low and 103000 is enough. 104000 stays silent because the alarm has already
    // fired, 102000 arms it again, and 103500 fires it a second time.
    for (const auto& [price, expected] :
         {std::pair{102500, false}, {103000, true}, {104000, false}, {102000, false}, {103500, true}}) {
        record.last = price;
        EXPECT_EQ(fires(SysAlarmType::FastRise), expected) << price;
    }

    record.last = record.upperLimit;
    record.book.ask = {};
    // The return value says that the condition holds, the code says that it is new. A stock that
    // stays sealed returns true twice but reports SealedUp once.
    for (const auto code : {SysAlarmResult::SealedUp, SysAlarmResult::None}) {
        EXPECT_TRUE(fires(SysAlarmType::SealedUp));
        EXPECT_EQ(result.code, code);
    }
    // An offer at the limit ends the seal. Here the function returns false while the code carries
    // the event, so a caller has to read both.
    record.book.ask.volumes[0] = 100;
    EXPECT_FALSE(fires(SysAlarmType::UpperSealOpened));
    EXPECT_EQ(result.code, SysAlarmResult::UpperSealOpened);

    server.OnProcessorKrvDynamicData(Stock, NextTrade(Stock, 100000, 50000));
    const SysAlarmParameter alarms[] = {{.active = 1, .threshold = 501}, {.active = 1, .threshold = 50}};
    EXPECT_EQ(cache.ComputeSystemAlarms(1, alarms, Stock), SysAlarmType::LargeAmount);
    EXPECT_EQ(cache.ComputeSystemAlarms(1, alarms, Stock), std::nullopt);
}

TEST_F(Level2, ASnapshotRecordByHand)
{
    // Each section begins with its own length, which counts itself: 13, 15, 8 and 9. With the six
    // bytes of the head that makes 51, and five zeros bring the record to the 56 given in its
    // head.
    const Bytes bytes = {2, 0, 56, 0, 0xC0, 0x80,
                         // static: a name and the lot size
                         13, 0x88, '6', '0' | 0x80, 0x90, 2, 0, 0x82, 'P', 'F', 0xE4, 0, 0,
                         // quote: time 32, previous close 100000, last +1000, lower limit 11000 below, four totals
                         15, 0, 0, 0x84, 0x20, 1, 0x6C, 12, 0x61, 0x6B, 1, 5, 6, 7, 8,
                         // book: three levels, of which the first and third ask
                         8, 0, 3, 0xA0, 0x41, 9, 0x42, 4,
                         // ask queue: two orders
                         9, 0, 2, 1, 0x60, 2, 3, 0x81, 0, 0, 0, 0, 0, 0};
    const auto snapshot = DecodeSnapshotRecord(client, Market::SH, bytes);
    ASSERT_TRUE(snapshot);
    const KrvDynamicData_Packet& record = snapshot->record;
    EXPECT_EQ(std::tuple(snapshot->length, record.code.str(), record.name.str(), record.lotSize),
              std::tuple(56u, "60", "PF", 100));
    // The last price is the previous close plus 1000, 101000, and the lower limit is 11000 below
    // that, 90000.
    EXPECT_EQ(std::tuple(record.time, record.last, record.lowerLimit, record.sellVolume),
              std::tuple(32, 101000, 90000, 8));
    // The second level has no ask, so it must read as 0 and not repeat a neighbour's price.
    EXPECT_THAT(std::span(record.book.ask.prices).first(3), testing::ElementsAre(101100, 0, 101300));
    EXPECT_EQ(record.queues.ask, (OrderQueue{33, 101000, 2, {3, 2}}));
    // The byte cut off is a zero at the end, but the head still claims 56 bytes, so the record is
    // refused.
    EXPECT_FALSE(DecodeSnapshotRecord(client, Market::SH, ByteView(bytes).first(bytes.size() - 1)));
}

TEST_F(Level2, ASnapshotRecordReadsBackAsItWasWritten)
{
    KrvDynamicData_Packet stock{.code = "600001", .name = "浦发", .type = 0x10, .lotSize = 100, .decimals = 2};
    stock.identity = {1, 0x20003, 4, 5, static_cast<std::uint32_t>(-6)};
    stock.tradingPhase = 'T';
    stock.codeTexts[0] = {'A', 'B', 0, 0};
    stock.text = "停牌";
    stock.textVersion = 3;
    stock.sessions = {.count = 2, .market = 1, .starts = {570, 780}, .ends = {690, 900}};
    stock.time = 34200;
    stock.previousClose = 100000;
    stock.last = 101000;
    stock.high = 102000;
    stock.lowerLimit = 90000;
    stock.trades = 77;
    // Larger than 32 bits can hold, so a narrowed total would not compare equal.
    stock.volume = 5'000'000'000;
    stock.sellVolume = 8;
    stock.extension[2] = -44;
    stock.lastStep = {.timeWord = 34199, .price = 100900, .volume = 300, .direction = 1};
    for (int level = 0; level < kBookLevels; ++level) {
        const auto n = static_cast<std::size_t>(level);
        stock.book.ask.prices[n] = 101100 + 100 * level;
        stock.book.ask.volumes[n] = 1'000'000'007LL * (level + 1);
        stock.book.ask.orders[n] = 1000 + level;
        // Leaves a hole in the middle of the bid side. The levels after it must keep their places
        // and prices.
        stock.book.bid.prices[n] = level == 3 ? 0 : 100900 - 100 * level;
        stock.book.bid.volumes[n] = level == 3 ? 0 : 200 + level;
    }
    stock.book.ask.averagePrice = 105432;
    stock.book.bid.totalVolume = 123456789;
    // The queue counts 60 orders but lists fifty sizes, so the count must travel by itself and not
    // be derived from the list.
    stock.queues.ask = {.time = 34190, .price = 101100, .orderCount = 60};
    std::ranges::fill(stock.queues.ask.volumes, 9);  // fifty, all of them
    stock.queues.bid = {.time = 34100, .price = 100900, .orderCount = 2, .volumes = {5, 3}};
    KrvDynamicData_AB200data deep;
    deep.ask[0] = 11;
    deep.ask[1] = 12;
    deep.bid[0] = 13;

    KrvDynamicData_Packet index{.code = "000001", .name = "上证指数", .type = 0x01};
    index.time = 34200;
    index.last = 32000000;
    index.breadth = {.members = 1800, .advancers = 900, .decliners = 800, .advancersAmount = 77, .averagePrice = 99};
    index.breadth.leaders[0] = {1, FixedText<7>("600000"), 995};

    using Case = std::pair<KrvDynamicData_Packet, const KrvDynamicData_AB200data*>;
    // The stock has deep queues and a book, the index has breadth and a null pointer for the
    // queues. Both go through the same checks, so parts that a record lacks must read back as
    // empty.
    for (const auto& [record, queues] : {Case{stock, &deep}, Case{index, nullptr}}) {
        const Bytes bytes = EncodeSnapshotRecord(7, record, queues);
        const auto read = DecodeSnapshotRecord(client, Market::SH, bytes);
        ASSERT_TRUE(read) << record.code.str();
        EXPECT_EQ(read->length, bytes.size());
        EXPECT_EQ(read->index, 7);
        const KrvDynamicData_Packet& got = read->record;
        EXPECT_EQ(std::tuple(got.code.str(), got.name.str(), got.type, got.lotSize, got.decimals, got.identity),
                  std::tuple(record.code.str(), record.name.str(), record.type, record.lotSize, record.decimals,
                             record.identity));
        EXPECT_EQ(
            std::tuple(got.tradingPhase, got.codeTexts, got.text.str(), got.textVersion, got.sessions),
            std::tuple(record.tradingPhase, record.codeTexts, record.text.str(), record.textVersion, record.sessions));
        EXPECT_EQ(std::tuple(got.time, got.previousClose, got.last, got.high, got.lowerLimit, got.trades, got.volume,
                             got.sellVolume),
                  std::tuple(record.time, record.previousClose, record.last, record.high, record.lowerLimit,
                             record.trades, record.volume, record.sellVolume));
        EXPECT_EQ(got.book, record.book);
        EXPECT_EQ(got.breadth, record.breadth);
        EXPECT_EQ(got.queues.ask, record.queues.ask);
        EXPECT_EQ(got.queues.bid, record.queues.bid);
        EXPECT_EQ(
            std::tuple(got.lastStep.timeWord, got.lastStep.price, got.lastStep.volume, got.extension[2]),
            std::tuple(record.lastStep.timeWord, record.lastStep.price, record.lastStep.volume, record.extension[2]));
    }
    const auto read = DecodeSnapshotRecord(client, Market::SH, EncodeSnapshotRecord(7, stock, &deep));
    // The third size was not set and must read as zero, which shows where the list ends.
    EXPECT_EQ(std::vector(read->deepQueues.ask.begin(), read->deepQueues.ask.begin() + 3),
              (std::vector<std::int32_t>{11, 12, 0}));
    EXPECT_EQ(read->deepQueues.bid[0], 13);
}

TEST_F(Level2, TheRankingsOfASnapshotGoInRecordsOfIndexZeroWithinTheirLength)
{
    std::vector<KrvLevel2DynStatData_Head> heads;
    for (const RankingKind kind : {RankingKind::Orders, RankingKind::Cancels, RankingKind::TotalCancels})
        for (const char side : {'A', 'B'})
            heads.push_back({Market::SH, kind, side});
    // The number n makes each ranking's quantities its own: the first ends at 1019, the sixth at
    // 6019. A ranking stored under the wrong head would show in the check at the end.
    for (std::int64_t n = 1; const auto& head : heads) {
        std::vector<RankedOrder> orders;
        for (int line = 0; line < 20; ++line)
            orders.push_back({.code = "600000", .price = 100000 + 10 * line, .quantity = n * 1000 + line});
        ++n;
        server.SetLevel2Ranking({head, 34200, orders});
    }
    // Too long for any record: it is left out, and the others still go.
    const KrvLevel2DynStatData_Head huge{Market::SH, RankingKind::Orders, 'A', SecurityType::BShare};
    server.SetLevel2Ranking({huge, 34200, std::vector<RankedOrder>(5000, {.code = "900901"})});

    const Bytes statistics = server.CompressSnapshotMarketStaticsData(Market::SH);
    constexpr std::size_t kLongest = 512;
    const std::vector<Bytes> records = EncodeStatisticsRecords(statistics, kLongest);
    ASSERT_GT(records.size(), 1u) << "the rankings do not fit one record of that length";
    for (const Bytes& record : records) {
        EXPECT_LE(record.size(), kLongest);
        // Decoding also stores the rankings in the client engine, which is where the checks after
        // the loop find them.
        const auto read = DecodeSnapshotRecord(client, Market::SH, record);
        ASSERT_TRUE(read);
        EXPECT_EQ(std::tuple(read->index, read->length), std::tuple(0, record.size()));
    }
    for (std::int64_t n = 1; const auto& head : heads)
        EXPECT_EQ(client.GetLevel2Ranking(head).orders.at(19).quantity, n++ * 1000 + 19);
    EXPECT_TRUE(client.GetLevel2Ranking(huge).orders.empty());
    EXPECT_TRUE(EncodeStatisticsRecords({}, kLongest).empty());
}

}  // namespace
}  // namespace tt::feed

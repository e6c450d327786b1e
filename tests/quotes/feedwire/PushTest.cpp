// What a whole market's pushes leave in a client's engine, record by record and tick by tick, so that a change to
// the decoding or to the applying of a push that alters any value applied shows.

#include "quotes/feedwire/api/Level2Decoder.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/SendCache.h"

#include <gmock/gmock.h>
#include <ranges>

namespace tt::feed {
namespace {

constexpr int Securities = 48;
constexpr int Rounds = 24;

/// FNV-1a over values that have no padding, and over the bits of floating point ones.
class Digest {
public:
    template <class... Values>
    void Add(const Values&... values)
    {
        (AddOne(values), ...);
    }
    std::uint64_t Value() const { return m_value; }

private:
    template <class T>
    void AddOne(const T& value)
    {
        if constexpr (std::is_floating_point_v<T>) {
            AddOne(std::bit_cast<std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            AddOne(std::string_view(value).size());
            AddBytes(std::string_view(value).data(), std::string_view(value).size());
        } else if constexpr (std::ranges::range<T>) {
            for (const auto& each : value)
                AddOne(each);
        } else {
            static_assert(std::has_unique_object_representations_v<T>, "a value with padding");
            AddBytes(&value, sizeof value);
        }
    }
    void AddBytes(const void* bytes, std::size_t size)
    {
        for (const auto byte : std::span(static_cast<const std::uint8_t*>(bytes), size))
            m_value = (m_value ^ byte) * 0x100000001B3;
    }

    std::uint64_t m_value = 0xCBF29CE484222325;
};

void Add(Digest& digest, const IndexBreadth& b)
{
    digest.Add(b.members, b.advancers, b.decliners, b.unchanged, b.advancersAmount, b.declinersAmount,
               b.unweightedChange, b.averagePrice, b.previousAveragePrice);
    for (const auto& movers : {b.leaders, b.laggers})
        for (const IndexMover& mover : movers)
            digest.Add(mover.market, mover.code.view(), mover.change);
}

/// Every field that a quote block or its applying can change.
void Add(Digest& digest, const KrvDynamicData_Packet& r)
{
    digest.Add(r.streams, r.decoderFlags, r.updateCounter, r.decimals, r.status, r.tradingPhase, r.date, r.time,
               r.sessions, r.previousClose, r.open, r.high, r.low, r.last, r.upperLimit, r.lowerLimit, r.trades,
               r.volume, r.amount, r.buyVolume, r.sellVolume, r.lastVolume, r.previousTickPrice, r.largestTrade,
               r.indexByte, r.volumeRatioBase, r.extension, r.tradeFigures, r.extended, r.largeTradeCount,
               r.lastInterestChange, r.trendBits, r.book, r.askChanges, r.bidChanges, r.periods.minute, r.periods.mode,
               r.periods.ago, r.periodShorts);
    Add(digest, r.breadth);
}

void Add(Digest& digest, const VQTickData_Packet& t)
{
    digest.Add(t.timeWord, t.price, t.volume, t.amount, t.trades, t.kind, t.open, t.high, t.low, t.buyVolume,
               t.sellVolume, t.lastVolume, t.average, t.buyShare, t.book, t.extension, t.underlyingPrice);
    Add(digest, t.breadth);
}

void Add(Digest& digest, const VQOneMinuteData& m)
{
    digest.Add(m.minute, m.open, m.high, m.low, m.close, m.volume, m.amount, m.buyVolume, m.trades, m.openInterest,
               m.orderRatio, m.advancers, m.decliners, m.extra);
}

/// A small generator of its own, so that the market moves alike on every system.
class Moves {
public:
    int Next(int below)
    {
        m_state = m_state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((m_state >> 33) % static_cast<std::uint64_t>(below));
    }

private:
    std::uint64_t m_state = 20260105;
};

/// Shares, indexes, options, a future and bonds of one market, at data level 2: lots of 100, 1 and 10.
Level2CodeTable MarketOf(const CVQTradeData& engine)
{
    struct Kind {
        std::uint32_t type;
        std::int32_t lot;
    };
    constexpr Kind Kinds[] = {{SecurityType::AShare, 100},        {SecurityType::Index, 100},
                              {SecurityType::StockCall, 1},       {SecurityType::IndexFuture, 100},
                              {SecurityType::Etf, 100},           {SecurityType::GrowthBoard, 100},
                              {SecurityType::ConvertibleBond, 10}};
    Level2CodeTable table{.date = 20260105, .kind = 5, .sessions = engine.MarketSet(Market::SH).sessions};
    for (int n = 0; n < Securities; ++n) {
        const Kind kind = Kinds[n % std::size(Kinds)];
        table.codes.push_back({.code = std::to_string(600000 + n),
                               .type = kind.type,
                               .decimals = static_cast<std::uint8_t>(kind.type == SecurityType::StockCall ? 4 : 2),
                               .lotSize = kind.lot,
                               .previousClose = 100000});
    }
    return table;
}

/// One more state of a security on the server: trades or none, a book that moves by levels, now and then one that
/// thins out or a total that the server corrects.
void Move(KrvDynamicData_Packet& r, Moves& moves, int round)
{
    const bool index = IsIndex(r.type);
    r.date = 20260105;
    r.time = 34200 + 7 * round + moves.Next(5) - (round % 11 == 10 ? 9 : 0);
    r.previousClose = 100000;
    r.upperLimit = 110000;
    r.lowerLimit = 90000;
    if (moves.Next(5) > 0) {
        r.last = std::clamp(r.last == 0 ? 100000 : r.last + 100 * (moves.Next(7) - 3), 90000, 110000);
        r.open = r.open == 0 ? r.last : r.open;
        r.high = std::max(r.high, r.last);
        r.low = r.low == 0 ? r.last : std::min(r.low, r.last);
        const std::int32_t traded = 100 * (1 + moves.Next(40)) + (moves.Next(4) == 0 ? 37 : 0);
        r.lastVolume = traded;
        r.volume += traded;
        r.amount += std::int64_t{traded} * r.last / kPriceScale;
        ++r.trades;
        // Some servers tell the sides, others leave them to the client.
        if (moves.Next(3) == 0) {
            r.buyVolume += traded / 3;
            r.sellVolume += traded - traded / 3;
        }
    }
    r.status = static_cast<std::uint8_t>(moves.Next(3) == 0 ? TradeStatus::Sell : TradeStatus::Buy);
    r.extension[1] = round % 4 == 0 ? r.extension[1] + 17 : r.extension[1];
    r.book.openInterest = ClassOf(r.type) == SecurityClass::Future ? 5000 + 13 * round : 0;
    if (index) {
        r.breadth.advancers = 100 + moves.Next(50);
        r.breadth.decliners = 100 + moves.Next(50);
        r.breadth.averagePrice = r.last / 3;
        return;
    }
    const int levels = moves.Next(6) == 0 ? 3 : 5 + 5 * (round % 3 == 0);
    const std::int32_t step = r.decimals == 4 ? 10 : 100;
    for (int level = 0; level < kBookLevels; ++level) {
        const bool shown = level < levels;
        r.book.ask.prices[level] = shown ? r.last + step * (level + moves.Next(2)) : 0;
        r.book.bid.prices[level] = shown ? r.last - step * (level + 1) : 0;
        r.book.ask.volumes[level] = shown ? 100 * (1 + moves.Next(90)) : 0;
        r.book.bid.volumes[level] = shown ? 100 * (1 + moves.Next(90)) + (level == 2 ? 50 : 0) : 0;
        r.book.ask.orders[level] = shown ? 1 + moves.Next(30) : 0;
        r.book.bid.orders[level] = shown ? 1 + moves.Next(30) : 0;
    }
    r.book.ask.totalVolume += moves.Next(1000);
    r.book.bid.averagePrice = r.last - 250;
}

/// The push of every security's blocks that are due, as a server sends it.
Bytes NextPush(CVQTradeData& server, CVQSendCache& cache, Moves& moves, int round)
{
    constexpr unsigned Sections = Send::Record | Send::Book | Send::LevelCounts;
    ByteWriter blocks;
    int count = 0;
    const auto lock = server.Lock();
    for (int index = kFirstStockIndex; index < kFirstStockIndex + Securities; ++index) {
        const auto record = server.ChangeDynRecord(MakePosition(Market::SH, index));
        Move(*record, moves, round);
        // Now and then the server sends the whole record again.
        count +=
            cache.CompressStockData(MakePosition(Market::SH, index), Sections, (index + round) % 9 == 0, blocks) > 0;
    }
    return MakeBody(PushHead{.longCodes = 1, .count = static_cast<std::uint16_t>(count)}, blocks.View());
}

/// The digest of what the client held after each push, and of its ticks, trades and minutes at the end.
std::uint64_t DigestOfPushes(int version)
{
    CVQTradeData server{DataPath("server")}, client{DataPath("client")};
    for (CVQTradeData* engine : {&server, &client}) {
        engine->SetDataLevel(Market::SH, 2);
        engine->ApplyCodeTable(Market::SH, MarketOf(*engine));
    }
    CVQSendCache cache(server, version, PositionForm::Compact);
    CVQLevel2Decoder decoder(client, MarketBit(Market::SH), version);
    Moves moves;
    Digest digest;
    const auto positions = std::views::iota(kFirstStockIndex, kFirstStockIndex + Securities) |
                           std::views::transform([](int index) { return MakePosition(Market::SH, index); });
    for (int round = 0; round < Rounds; ++round) {
        const Bytes push = NextPush(server, cache, moves, round);
        EXPECT_EQ(decoder.DecodePush(push), ReadHeaded<PushHead>(push)->head.count);
        for (const StockPosition position : positions)
            Add(digest, *client.GetDynRecord(position));
    }
    for (const StockPosition position : positions) {
        for (const auto& ticks : {client.GetVQDynTickData(position), client.GetVQDynMatchData(position)}) {
            digest.Add(ticks.size());
            for (const VQTickData_Packet& tick : ticks)
                Add(digest, tick);
        }
        for (const VQOneMinuteData& minute : client.GetVQDynMinuteData(position))
            Add(digest, minute);
    }
    return digest.Value();
}

TEST(Push, EveryValueThatPushesApplyIsAsItWas)
{
    // Taken from the decoder and the engine as they were when their push path was made faster; a change of the
    // value means that some field, tick or minute is no longer what it was.
    // Version 1 sends each book whole, the others as changes.
    EXPECT_EQ(DigestOfPushes(0), 6007650956820531646u);
    EXPECT_EQ(DigestOfPushes(1), 6007650956820531646u);
}

}  // namespace
}  // namespace tt::feed

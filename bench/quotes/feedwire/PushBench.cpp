#include "harness/Bench.h"
#include "quotes/feedwire/api/Level2Decoder.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/SendCache.h"

namespace tt::feed {
namespace {

constexpr int Securities = 5000;
constexpr int Pushes = 40;

void OpenMarket(CVQTradeData& engine)
{
    Level2CodeTable table{.date = 20260105, .kind = 5, .sessions = engine.MarketSet(Market::SH).sessions};
    for (int n = 0; n < Securities; ++n)
        table.codes.push_back({.code = std::to_string(600000 + n),
                               .type = SecurityType::AShare,
                               .decimals = 2,
                               .lotSize = 100,
                               .previousClose = 100000});
    engine.SetDataLevel(Market::SH, 1);
    engine.ApplyCodeTable(Market::SH, table);
}

/// Every security trades and its book moves.
Bytes NextPush(CVQTradeData& server, CVQSendCache& cache, int round)
{
    ByteWriter blocks;
    for (int index = kFirstStockIndex; index < kFirstStockIndex + Securities; ++index) {
        KrvDynamicData_Packet& record = server.GetDynDataL2Packet(Market::SH)[index];
        record.time = 34200 + 3 * round;
        record.last = record.open = record.high = record.low = 100000 + 100 * ((round + index) % 3);
        record.buyVolume = record.volume += record.lastVolume = 100 * (1 + (round * index) % 50);
        record.amount += record.lastVolume * 10;
        for (int level = 0; level < 5; ++level) {
            record.book.ask.prices[level] = record.last + 100 * level;
            record.book.bid.prices[level] = record.last - 100 * (level + 1);
            record.book.ask.volumes[level] = record.book.bid.volumes[level] = 100 * (1 + (round + level) % 9);
        }
        cache.CompressStockData(MakePosition(Market::SH, index), Send::Record | Send::Book, false, blocks);
    }
    return MakeBody(PushHead{.longCodes = 1, .count = Securities}, blocks.View());
}

const bench::Benchmark push("feed-push", [] {
    CVQTradeData server, client;
    OpenMarket(server);
    OpenMarket(client);
    CVQSendCache cache(server, 1, PositionForm::Compact);
    CVQLevel2Decoder decoder(client, MarketBit(Market::SH), 1);

    // A push can be applied only once, so each is timed by itself, and so is each round of the floor.
    const auto once = [](auto work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    // Copied aside, so that the client keeps only what the pushes told it.
    const auto from = server.GetDynDataL2Packet(Market::SH);
    std::vector<KrvDynamicData_Packet> to(from.size());
    bench::Measurement result{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int round = 0; round < Pushes; ++round) {
        const Bytes body = NextPush(server, cache, round);
        result.ours = std::min(result.ours, once([&] { bench::Keep(decoder.DecodePush(body)); }));
        result.floor = std::min(result.floor, once([&] {
                                    for (std::size_t index = 0; index < from.size(); ++index)
                                        bench::Keep(std::memcpy(&to[index], &from[index], sizeof from[index]));
                                }));
    }
    return result;
});

}  // namespace
}  // namespace tt::feed

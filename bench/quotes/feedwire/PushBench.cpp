#include "BusyMarket.h"
#include "harness/Bench.h"
#include "quotes/feedwire/api/Level2Decoder.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/SendCache.h"

namespace tt::feed {
namespace {

constexpr int Securities = 5000;
constexpr int Pushes = 40;

/// Every security trades and its book moves.
Bytes NextPush(CVQTradeData& server, CVQSendCache& cache, int round)
{
    ByteWriter blocks;
    for (int index = kFirstStockIndex; index < kFirstStockIndex + Securities; ++index) {
        bench::TradeOnce(server.GetDynDataL2Packet(Market::SH)[index], index, round);
        cache.CompressStockData(MakePosition(Market::SH, index), Send::Record | Send::Book, false, blocks);
    }
    return MakeBody(PushHead{.longCodes = 1, .count = Securities}, blocks.View());
}

const bench::Benchmark push("feed-push", [] {
    CVQTradeData server, client;
    bench::OpenBusyMarket(server, Securities, 1);
    bench::OpenBusyMarket(client, Securities, 1);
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

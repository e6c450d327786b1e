// One relay passes a push of every security on to a hundred terminals.

#include "../../net/RawLink.h"
#include "../feedwire/BusyMarket.h"
#include "base/Format.h"
#include "harness/Bench.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/SendCache.h"
#include "quotes/hub/api/RelayRegistry.h"
#include "quotes/hub/service/relay/RelaySession.h"

#include <QCoreApplication>
#include <poll.h>

#include <cstdio>
#include <ctime>

namespace tt::quotes {
namespace {

using namespace feed;

constexpr int kSecurities = 5000;
constexpr int kClients = 100;
constexpr int kPushes = 5;
/// What the relay's sessions send of a Level-2 market whose statistics they have.
constexpr unsigned kSections = Send::Usual | Send::LevelCounts;

/// Lets everyone in.
class OpenRegistry : public CVQResource {
public:
    CommandValue ResourceData(const ResourceCommand& command) override
    {
        return command.id == 310 ? registry::Accepted : 0;
    }
};

/// Every security trades and its book moves, as one push from upstream would have it.
void Trade(CVQTradeData& engine, int round)
{
    const auto lock = engine.Lock();
    for (int index = kFirstStockIndex; index < kFirstStockIndex + kSecurities; ++index)
        bench::TradeOnce(engine.GetDynDataL2Packet(Market::SH)[index], index, round);
}

/// Every block that is due of the market, the record and what follows it of each share: the whole of one push.
int EncodePush(CVQSendCache& cache, ByteWriter& blocks)
{
    int count = 0;
    for (int index = 1; index < kFirstStockIndex + kSecurities; ++index)
        while (cache.CompressStockData(MakePosition(Market::SH, index), kSections, false, blocks) > 0)
            ++count;
    return count;
}

/// A terminal's end of a link: it counts the blocks of the pushes that reach it.
struct Terminal {
    bench::RawSocket socket;
    PacketSplitter splitter;
    int blocks = 0;

    /// Takes what has come; true once a whole push of so many blocks is there.
    bool Read(int pushed)
    {
        std::uint8_t buffer[1 << 16];
        splitter.Append({buffer, socket.Read(buffer, sizeof buffer)});
        while (const auto packet = splitter.Next())
            if (packet->head.type == TELEPACKET_MARKET_STATISTICS)
                blocks += ReadRecord<PushHead>(packet->body).count;
        return blocks >= pushed;
    }
};

/// Waits until every terminal has a whole push; the longest wait, in microseconds.
double ReceiveAll(std::vector<Terminal>& terminals, std::chrono::steady_clock::time_point sent, int pushed)
{
    std::vector<pollfd> waiting;
    for (Terminal& terminal : terminals) {
        terminal.blocks = 0;
        waiting.push_back({terminal.socket.Handle(), POLLIN, 0});
    }
    double longest = 0;
    for (int left = kClients; left > 0;) {
        ::poll(waiting.data(), waiting.size(), 1000);
        for (std::size_t n = 0; n < waiting.size(); ++n) {
            if (waiting[n].fd < 0 || !(waiting[n].revents & POLLIN) || !terminals[n].Read(pushed))
                continue;
            const auto waited = std::chrono::steady_clock::now() - sent;
            longest = std::max(longest, std::chrono::duration<double, std::micro>(waited).count());
            waiting[n].fd = -1;
            --left;
        }
    }
    return longest;
}

/// Reads until nothing has come for a while: what a round leaves, such as a session's catching up before it shares
/// an encoding, must not count in the next.
void WaitForQuiet(std::vector<Terminal>& terminals)
{
    constexpr int kQuietMilliseconds = 300;
    std::vector<pollfd> waiting;
    for (Terminal& terminal : terminals)
        waiting.push_back({terminal.socket.Handle(), POLLIN, 0});
    while (::poll(waiting.data(), waiting.size(), kQuietMilliseconds) > 0)
        for (std::size_t n = 0; n < waiting.size(); ++n)
            if (waiting[n].revents & POLLIN)
                terminals[n].Read(0);
}

/// Microseconds of processor time that the whole process has used: the relay's workers, the socket thread and the
/// terminals' reading alike.
double ProcessorTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

Bytes Request(MessageType type, ByteView body = {}, std::uint32_t argument = 0)
{
    return MakePacket({.requestId = 100, .type = type, .argument = argument}, body);
}

const bench::Benchmark fanout("relay-fanout", [] {
    int noArguments = 0;
    QCoreApplication application(noArguments, nullptr);
    RegistVQExtResource({4600, std::string(registry::kResource), "", RuntimeClassOf<OpenRegistry>()});
    CVQTradeData engine;
    bench::OpenBusyMarket(engine, kSecurities, 2);
    std::atomic<std::uint32_t> updates = 0;
    auto shared = std::make_shared<RelayShared>();
    shared->updates = &updates;
    const RelayPusher pusher(engine, *shared);

    const unsigned short port = [] { return bench::RawSocket().Listen(); }();
    CVZNetWorkServer::CreateServer(port, "bench", [&] {
        return std::make_unique<CVQNetFrameProcessor_HQServer>(engine, MarketBit(Market::SH), shared);
    });
    std::vector<Terminal> terminals(kClients);
    const TerminalLogin login{.user = "bench", .protocol = 8, .version = {6, 0, 0, 0}};
    for (Terminal& terminal : terminals) {
        terminal.socket.Connect(port);
        terminal.socket.Write(Request(TELEPACKET_LOGIN_RESULT, BytesOf(login)));
        terminal.socket.Write(Request(TELEPACKET_LEVEL2_RESYNC, BytesOf(MinuteOptions{})));
        terminal.socket.Write(Request(TELEPACKET_MARKET_STATISTICS, Bytes{0}, MarketBit(Market::SH)));
    }
    ReceiveAll(terminals, std::chrono::steady_clock::now(), kSecurities);

    // Ours: the relay's sessions, which come to share one encoding once their terminals hold the same. The cost is
    // the processor time of the whole process from the relay's receipt of a push: the relay's threads and the
    // terminals' reading alike. How many blocks make the push, a cache that follows the terminals tells.
    CVQSendCache terminalsHold(engine, CVQNetFrameProcessor_HQServer::kDecoderVersion, PositionForm::Compact);
    const auto pushed = [&] {
        ByteWriter blocks;
        const auto lock = engine.Lock();
        return EncodePush(terminalsHold, blocks);
    };
    pushed();
    double ours = std::numeric_limits<double>::max(), longest = 0;
    for (int round = 1; round <= kPushes; ++round) {
        WaitForQuiet(terminals);
        Trade(engine, round);
        const int blocks = pushed();
        const auto start = std::chrono::steady_clock::now();
        const double used = ProcessorTime();
        ++updates;
        longest = std::max(longest, ReceiveAll(terminals, start, blocks));
        ours = std::min(ours, (ProcessorTime() - used) / kClients);
    }
    CVZNetWorkServer::DestroyServer(port);

    // The floor: the same push encoded once, and its bytes written to as many sockets.
    bench::RawSocket listener;
    const unsigned short floorPort = listener.Listen();
    std::vector<Terminal> readers(kClients);
    std::vector<bench::RawSocket> writers;
    for (Terminal& reader : readers) {
        reader.socket.Connect(floorPort);
        writers.push_back(listener.Accept());
    }
    CVQSendCache cache(engine, CVQNetFrameProcessor_HQServer::kDecoderVersion, PositionForm::Compact);
    {
        ByteWriter unsent;
        const auto lock = engine.Lock();
        EncodePush(cache, unsent);
    }
    double floor = std::numeric_limits<double>::max();
    for (int round = kPushes + 1; round <= 2 * kPushes; ++round) {
        Trade(engine, round);
        const auto start = std::chrono::steady_clock::now();
        const double used = ProcessorTime();
        ByteWriter blocks;
        int count = 0;
        {
            const auto lock = engine.Lock();
            count = EncodePush(cache, blocks);
        }
        const Bytes push =
            MakePacket({.type = TELEPACKET_MARKET_STATISTICS},
                       MakeBody(PushHead{.longCodes = 1, .count = static_cast<std::uint16_t>(count)}, blocks.View()));
        std::jthread writer([&] {
            for (bench::RawSocket& socket : writers)
                socket.Write(push);
        });
        ReceiveAll(readers, start, count);
        writer.join();
        floor = std::min(floor, (ProcessorTime() - used) / kClients);
    }
    std::printf("relay-fanout: longest delay from the relay's receipt to a terminal's %.1f ms\n", longest / 1000);
    return bench::Measurement{ours, floor};
});

}  // namespace
}  // namespace tt::quotes

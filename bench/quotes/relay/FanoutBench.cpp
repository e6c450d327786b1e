// One relay passes a push of every security on to a hundred terminals, also while idle links come and go.

#include "../feedwire/BusyMarket.h"
#include "base/Format.h"
#include "harness/Bench.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/SendCache.h"
#include "quotes/hub/api/RelayRegistry.h"
#include "quotes/hub/service/relay/RelaySession.h"
#include "support/net/RawPeer.h"

#include <QCoreApplication>
#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace tt::quotes {
namespace {

using namespace feed;

constexpr int kSecurities = 5000;
constexpr int kClients = 100;
constexpr int kPushes = 5;
/// Links that come, say nothing and go while the terminals take their pushes, from so many addresses.
constexpr int kIdleLinks = 2000, kIdleAddresses = 40;
/// A terminal that has not had the whole of a push by then has lost its quotes.
constexpr auto kMostDelay = std::chrono::seconds(10);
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
    for (int index = kFirstStockIndex; index < kFirstStockIndex + kSecurities; ++index) {
        const auto record = engine.ChangeDynRecord(MakePosition(Market::SH, index));
        bench::TradeOnce(*record, index, round);
    }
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

Bytes Request(MessageType type, ByteView body = {}, std::uint32_t argument = 0)
{
    return MakePacket({.requestId = 100, .type = type, .argument = argument}, body);
}

/// The loopback address of terminal `number`: each comes from a computer of its own, away from the idle links', as the
/// relay lets only so many links of one address in each second.
std::uint32_t TerminalAddress(std::size_t number)
{
    return INADDR_LOOPBACK + 256 + static_cast<std::uint32_t>(number);
}

/// A terminal's end of a link: it counts the blocks of the pushes that reach it.
struct Terminal {
    test::RawPeer socket;
    PacketSplitter splitter;
    int blocks = 0;

    /// Takes what has come; true once a whole push of so many blocks is there.
    bool Read(int pushed)
    {
        std::uint8_t buffer[1 << 16];
        const std::size_t read = socket.ReadSome(buffer, sizeof buffer);
        if (read == 0)
            throw std::runtime_error("the relay has ended a terminal's link");
        splitter.Append({buffer, read});
        while (const auto packet = splitter.Next())
            if (packet->head.type == TELEPACKET_MARKET_STATISTICS)
                blocks += ReadRecord<PushHead>(packet->body).count;
        return blocks >= pushed;
    }

    /// Logs in from `address` and asks for the market's pushes, and waits until the relay has let it in: the relay
    /// takes only so many links from one address at a time before their logins.
    void LogIn(unsigned short port, std::uint32_t address)
    {
        const TerminalLogin login{.user = "bench", .protocol = 8, .version = {6, 0, 0, 0}};
        socket = test::RawPeer::From(address);
        socket.Connect(port);
        socket.Write(Request(TELEPACKET_LOGIN_RESULT, BytesOf(login)));
        for (bool answered = false; !answered;) {
            std::uint8_t buffer[1 << 12];
            const std::size_t read = socket.ReadSome(buffer, sizeof buffer);
            if (read == 0)
                throw std::runtime_error("the relay has ended a terminal's link before its login");
            splitter.Append({buffer, read});
            while (const auto packet = splitter.Next())
                answered = answered || packet->head.type == TELEPACKET_LOGIN_RESULT;
        }
        socket.Write(Request(TELEPACKET_LEVEL2_RESYNC, BytesOf(MinuteOptions{})));
        socket.Write(Request(TELEPACKET_MARKET_STATISTICS, Bytes{0}, MarketBit(Market::SH)));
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
        if (std::chrono::steady_clock::now() - sent > kMostDelay)
            throw std::runtime_error("a terminal has not had the whole push");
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

/// What one push costs: processor time per terminal and the longest delay until a terminal has all of it, in
/// microseconds.
struct Round {
    double processor = 0;
    double delay = 0;
};

/// Every block of the push that the share's changes make, against what the terminals hold.
int PushedBlocks(CVQTradeData& engine, CVQSendCache& terminalsHold)
{
    ByteWriter blocks;
    const auto lock = engine.Lock();
    return EncodePush(terminalsHold, blocks);
}

/// A relay of the busy market on a port of this computer, taken as the service takes it, with a hundred terminals
/// that have logged in and hold the whole market.
class RelayWithTerminals {
public:
    explicit RelayWithTerminals(CVQTradeData& engine) : m_engine(engine)
    {
        static std::once_flag registered;
        std::call_once(registered, [] {
            RegistVQExtResource({4600, std::string(registry::kResource), "", RuntimeClassOf<OpenRegistry>()});
        });
        m_shared->updates = &m_updates;
        m_pusher.emplace(m_engine, *m_shared);
        CVZNetWorkServer::CreateServer(
            port, "bench",
            [this] {
                return std::make_unique<CVQNetFrameProcessor_HQServer>(m_engine, MarketBit(Market::SH), m_shared);
            },
            CVQNetFrameProcessor_HQServer::PortOptions());
        for (std::size_t number = 0; number < m_terminals.size(); ++number)
            m_terminals[number].LogIn(port, TerminalAddress(number));
        ReceiveAll(m_terminals, std::chrono::steady_clock::now(), kSecurities);
        PushedBlocks(m_engine, m_terminalsHold);
    }
    ~RelayWithTerminals() { CVZNetWorkServer::DestroyServer(port); }
    RelayWithTerminals(const RelayWithTerminals&) = delete;
    RelayWithTerminals& operator=(const RelayWithTerminals&) = delete;

    /// The relay's sessions, which come to share one encoding once their terminals hold the same. The cost is the
    /// processor time of the whole process from the relay's receipt of a push: the relay's threads and the
    /// terminals' reading alike. How many blocks make the push, a cache that follows the terminals tells.
    Round Push(int round)
    {
        WaitForQuiet(m_terminals);
        Trade(m_engine, round);
        const int blocks = PushedBlocks(m_engine, m_terminalsHold);
        const auto start = std::chrono::steady_clock::now();
        const double used = ProcessorTime();
        ++m_updates;
        const double delay = ReceiveAll(m_terminals, start, blocks);
        return {(ProcessorTime() - used) / kClients, delay};
    }

    const unsigned short port = test::FreePort();

private:
    CVQTradeData& m_engine;
    std::atomic<std::uint32_t> m_updates = 0;
    std::shared_ptr<RelayShared> m_shared = std::make_shared<RelayShared>();
    std::optional<RelayPusher> m_pusher;
    CVQSendCache m_terminalsHold{m_engine, CVQNetFrameProcessor_HQServer::kDecoderVersion, PositionForm::Compact};
    std::vector<Terminal> m_terminals = std::vector<Terminal>(kClients);
};

/// The floor: the same push encoded once, and its bytes written to as many sockets.
class PlainFanout {
public:
    explicit PlainFanout(CVQTradeData& engine) : m_engine(engine)
    {
        const unsigned short port = m_listener.Listen();
        for (std::size_t number = 0; number < m_readers.size(); ++number) {
            m_readers[number].socket = test::RawPeer::From(TerminalAddress(number));
            m_readers[number].socket.Connect(port);
            m_writers.push_back(*m_listener.Accept());
        }
        ByteWriter unsent;
        const auto lock = m_engine.Lock();
        EncodePush(m_cache, unsent);
    }

    Round Push(int round)
    {
        Trade(m_engine, round);
        const auto start = std::chrono::steady_clock::now();
        const double used = ProcessorTime();
        ByteWriter blocks;
        int count = 0;
        {
            const auto lock = m_engine.Lock();
            count = EncodePush(m_cache, blocks);
        }
        const Bytes push =
            MakePacket({.type = TELEPACKET_MARKET_STATISTICS},
                       MakeBody(PushHead{.longCodes = 1, .count = static_cast<std::uint16_t>(count)}, blocks.View()));
        std::jthread writer([&] {
            for (test::RawPeer& socket : m_writers)
                socket.Write(push);
        });
        const double delay = ReceiveAll(m_readers, start, count);
        writer.join();
        return {(ProcessorTime() - used) / kClients, delay};
    }

private:
    CVQTradeData& m_engine;
    test::RawPeer m_listener;
    std::vector<Terminal> m_readers = std::vector<Terminal>(kClients);
    std::vector<test::RawPeer> m_writers;
    CVQSendCache m_cache{m_engine, CVQNetFrameProcessor_HQServer::kDecoderVersion, PositionForm::Compact};
};

/// How many more files the process may open, once its limit is as high as it may go.
int FreeFiles()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
    std::error_code error;
    const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd", error), {});
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20) - static_cast<rlim_t>(open));
}

/// Links that say nothing, opened about one a millisecond from several addresses of this computer and dropped on
/// this side once the relay has ended them, until so many have come and gone.
class IdleLinks {
public:
    IdleLinks(unsigned short port, int count)
        : m_thread([this, port, count](std::stop_token stop) { Run(stop, port, count); })
    {
    }

    bool Done() const { return m_done; }
    int Opened() const { return m_opened; }
    int EndedByTheRelay() const { return m_ended; }

private:
    /// Files kept for the relay's end of the links and everything else of the process.
    static constexpr int kSpareFiles = 600;

    static int Open(unsigned short port, int number)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in from{
            .sin_family = AF_INET,
            .sin_port = 0,
            .sin_addr = {htonl(INADDR_LOOPBACK + 1 + static_cast<std::uint32_t>(number % kIdleAddresses))},
            .sin_zero = {}};
        const sockaddr_in to{
            .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    void Run(std::stop_token stop, unsigned short port, int count)
    {
        const int mostOpen = std::max(FreeFiles() - kSpareFiles, 1);
        std::vector<pollfd> open;
        for (int tried = 0; !stop.stop_requested() && (tried < count || !open.empty());) {
            if (tried < count && std::ssize(open) < mostOpen) {
                if (const int fd = Open(port, tried++); fd >= 0) {
                    open.push_back({.fd = fd, .events = POLLIN, .revents = 0});
                    ++m_opened;
                }
            }
            ::poll(open.data(), open.size(), 1);
            // A link that the relay ends reads as nothing, or as reset.
            std::erase_if(open, [this](const pollfd& link) {
                char bytes[256];
                const ssize_t got = link.revents != 0 ? ::recv(link.fd, bytes, sizeof bytes, MSG_DONTWAIT) : 1;
                if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)))
                    return false;
                ::close(link.fd);
                ++m_ended;
                return true;
            });
        }
        for (const pollfd& link : open)
            ::close(link.fd);
        m_done = true;
    }

    std::atomic<int> m_opened = 0, m_ended = 0;
    std::atomic<bool> m_done = false;
    std::jthread m_thread;
};

double Median(std::vector<double> values)
{
    std::ranges::nth_element(values, values.begin() + std::ssize(values) / 2);
    return values[values.size() / 2];
}

const bench::Benchmark fanout("relay-fanout", [] {
    int noArguments = 0;
    QCoreApplication application(noArguments, nullptr);
    CVQTradeData engine;
    bench::OpenBusyMarket(engine, kSecurities, 2);
    double ours = std::numeric_limits<double>::max(), longest = 0;
    {
        RelayWithTerminals relay(engine);
        for (int round = 1; round <= kPushes; ++round) {
            const Round pushed = relay.Push(round);
            ours = std::min(ours, pushed.processor);
            longest = std::max(longest, pushed.delay);
        }
    }
    PlainFanout plain(engine);
    double floor = std::numeric_limits<double>::max();
    for (int round = kPushes + 1; round <= 2 * kPushes; ++round)
        floor = std::min(floor, plain.Push(round).processor);
    std::printf("relay-fanout: longest delay from the relay's receipt to a terminal's %.1f ms\n", longest / 1000);
    return bench::Measurement{ours, floor};
});

// The terminals keep their quotes while links that never log in come and go: what counts is how long a push takes
// to reach the last terminal, the middle of the rounds against the plain writes' middle.
const bench::Benchmark idleLinks("relay-idle-links", [] {
    int noArguments = 0;
    QCoreApplication application(noArguments, nullptr);
    CVQTradeData engine;
    bench::OpenBusyMarket(engine, kSecurities, 2);
    std::vector<double> delays;
    int opened = 0, ended = 0;
    {
        RelayWithTerminals relay(engine);
        const IdleLinks idle(relay.port, kIdleLinks);
        for (int round = 1; round <= kPushes || !idle.Done(); ++round)
            delays.push_back(relay.Push(round).delay);
        opened = idle.Opened();
        ended = idle.EndedByTheRelay();
    }
    PlainFanout plain(engine);
    std::vector<double> floors;
    for (int round = static_cast<int>(delays.size()) + 1; std::ssize(floors) < kPushes; ++round)
        floors.push_back(plain.Push(round).delay);
    std::printf("relay-idle-links: %d idle links came and the relay ended %d, while %zu pushes reached all %d "
                "terminals; the longest delay %.1f ms\n",
                opened, ended, delays.size(), kClients, std::ranges::max(delays) / 1000);
    return bench::Measurement{Median(delays), Median(floors)};
});

}  // namespace
}  // namespace tt::quotes

#include "frameworkapi/net/VZNetWork.h"
#include "base/Format.h"
#include "frameworkapi/login/LoginFrame.h"
#include "frameworkapi/net/NetFrameProcessor.h"
#include "support/net/RawPeer.h"
#include "support/ui/UiTest.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace tt {
namespace {

using namespace std::chrono_literals;

/// Waits for what another thread brings, for at most five seconds.
template <class Predicate>
bool Eventually(Predicate&& predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

/// A plain socket, for the other end of the links and the proxies.
struct RawSocket {
    int fd = -1;

    RawSocket() : fd(::socket(AF_INET, SOCK_STREAM, 0)) {}
    explicit RawSocket(int fd) : fd(fd) {}
    /// A socket whose link comes from that address of this computer, such as "127.0.0.2".
    explicit RawSocket(const char* from) : RawSocket()
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {inet_addr(from)}};
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    RawSocket(RawSocket&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    ~RawSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }

    static sockaddr_in Loopback(unsigned short port)
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        return address;
    }
    bool Connect(unsigned short port)
    {
        const sockaddr_in address = Loopback(port);
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    /// Listens on a free port of this computer and gives it.
    unsigned short Listen()
    {
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), size);
        ::listen(fd, 16);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }
    std::string Read(std::size_t count)
    {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            const ssize_t read = ::recv(fd, bytes.data() + got, count - got, 0);
            if (read <= 0)
                return bytes.substr(0, got);
            got += static_cast<std::size_t>(read);
        }
        return bytes;
    }
    void Write(std::string_view bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    /// Whether the other end ends the link within that time, sending nothing.
    bool Ends(std::chrono::milliseconds within = 5s)
    {
        pollfd waiting{fd, POLLIN, 0};
        char byte = 0;
        return ::poll(&waiting, 1, static_cast<int>(within.count())) == 1 && ::recv(fd, &byte, 1, 0) <= 0;
    }
};

using test::FreePort;

/// What the accepted links of a test saw.
struct Seen {
    std::mutex mutex;
    std::string received;
    std::atomic<int> polls = 0, closes = 0;
};

/// Echoes what it gets, unless told to keep quiet, and counts.
class EchoLink : public CVZNetWorkServer {
public:
    explicit EchoLink(Seen& seen, bool echoes = true) : m_seen(seen), m_echoes(echoes) {}

private:
    void OnReceive(const void* data, int length) override
    {
        {
            const std::lock_guard lock(m_seen.mutex);
            m_seen.received.append(static_cast<const char*>(data), length);
        }
        AddLinkCount(1, length);
        if (m_echoes)
            Send(data, length);
    }
    bool OnClose() override
    {
        ++m_seen.closes;
        return true;
    }
    void OnPoll() override
    {
        ++m_seen.polls;
        SetLinkText(1, "polled");
    }

    Seen& m_seen;
    bool m_echoes;
};

class TestClient : public CVZNetWorkClient {
public:
    ~TestClient() override { EndCallbacks(); }

    std::atomic<int> connects = 0, failures = 0, closes = 0;

    std::string Received()
    {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }
    bool Ended() const { return connects + failures > 0; }

protected:
    void OnConnect(bool ok) override { ++(ok ? connects : failures); }
    void OnClose() override { ++closes; }
    void OnReceive(const void* data, int length) override
    {
        const std::lock_guard lock(m_mutex);
        m_received.append(static_cast<const char*>(data), length);
    }

private:
    std::mutex m_mutex;
    std::string m_received;
};

class NetWorkTest : public test::UiTest {
protected:
    NetWorkTest() { CVZNetWorkClient::Init(); }
    ~NetWorkTest() override
    {
        CVZNetWorkServer::DestroyServer(port);
        CVZNetWorkClient::UnInit();
    }

    bool Listen(VZServerOptions options = {})
    {
        return CVZNetWorkServer::CreateServer(
            port, "internal", [this] { return std::make_unique<EchoLink>(seen); }, options);
    }
    std::vector<VZLinkInfo> Accepted() const
    {
        auto links = CVZNetWorkServer::Links();
        std::erase_if(links, [this](const VZLinkInfo& link) { return link.port != port; });
        return links;
    }

    unsigned short port = FreePort();
    Seen seen;
};

TEST_F(NetWorkTest, ManyLinksEchoUnderIdsOfTheirOwn)
{
    ASSERT_TRUE(Listen());
    EXPECT_FALSE(Listen()) << "the port is taken";
    constexpr int kLinks = 60;
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int index = 0; index < kLinks; ++index) {
        clients.push_back(std::make_unique<TestClient>());
        ASSERT_TRUE(clients.back()->Connect("127.0.0.1", port));
    }
    ASSERT_TRUE(
        Eventually([&] { return std::ranges::all_of(clients, [](auto& client) { return client->connects == 1; }); }));
    for (int index = 0; index < kLinks; ++index) {
        const std::string text = Format("link %d;", index);
        EXPECT_EQ(clients[index]->Send(text.data(), std::ssize(text)), std::ssize(text));
    }
    ASSERT_TRUE(Eventually([&] {
        for (int index = 0; index < kLinks; ++index) {
            if (clients[index]->Received() != Format("link %d;", index))
                return false;
        }
        return true;
    }));

    const auto links = CVZNetWorkServer::Links();
    EXPECT_EQ(Accepted().size(), std::size_t{kLinks});
    std::set<std::int64_t> ids;
    for (const VZLinkInfo& link : links)
        ids.insert(link.id);
    EXPECT_EQ(ids.size(), links.size());
    EXPECT_EQ(links.size(), std::size_t{2 * kLinks});
    for (const VZLinkInfo& link : Accepted()) {
        EXPECT_EQ(link.serverName, "internal");
        EXPECT_EQ(link.received, link.sent);
        EXPECT_EQ(link.counts.at(1), link.received);
        EXPECT_THAT(link.peer, testing::StartsWith("127.0.0.1:"));
    }
}

/// Sends bytes that every link shares between two messages of its own, whenever its client speaks.
class SharingLink : public CVZNetWorkServer {
public:
    explicit SharingLink(const VZSharedBytes& shared) : m_shared(shared) {}

private:
    void OnReceive(const void* /*data*/, int /*length*/) override
    {
        Send("<", 1);
        Send(m_shared);
        Send(">", 1);
    }

    VZSharedBytes m_shared;
};

TEST_F(NetWorkTest, SharedBytesReachEveryLinkInTheirPlace)
{
    std::string large(200000, '\0');
    for (std::size_t n = 0; n < large.size(); ++n)
        large[n] = static_cast<char>('a' + n % 26);
    const VZSharedBytes shared(large.data(), static_cast<int>(large.size()));
    ASSERT_TRUE(CVZNetWorkServer::CreateServer(port, "shared", [&] { return std::make_unique<SharingLink>(shared); }));
    std::array<RawSocket, 3> clients;
    for (RawSocket& client : clients) {
        ASSERT_TRUE(client.Connect(port));
        client.Write("?");
    }
    for (RawSocket& client : clients)
        EXPECT_EQ(client.Read(large.size() + 2), "<" + large + ">");
}

TEST_F(NetWorkTest, LinksBeyondTheLimitAreClosed)
{
    ASSERT_TRUE(Listen({.maxLinks = 3}));
    std::vector<std::unique_ptr<TestClient>> clients(5);
    for (auto& client : clients) {
        client = std::make_unique<TestClient>();
        client->Connect("127.0.0.1", port);
    }
    ASSERT_TRUE(Eventually(
        [&] { return std::ranges::count_if(clients, [](auto& client) { return client->closes == 1; }) == 2; }));
    EXPECT_EQ(Accepted().size(), 3u);
}

/// Lets itself in when its client says "in", as a session does once its client has logged in.
class GateLink : public CVZNetWorkServer {
    void OnReceive(const void* data, int length) override
    {
        if (std::string_view(static_cast<const char*>(data), length) == "in") {
            Admit();
            SetLinkText(1, "in");
        }
    }
};

class GatedPort : public NetWorkTest {
protected:
    bool Listen(VZServerOptions options)
    {
        return CVZNetWorkServer::CreateServer(
            port, "gated", [] { return std::make_unique<GateLink>(); }, options);
    }
    /// A link from that address, let in or left to wait; once the port has taken it.
    RawSocket Open(const char* from, bool letIn = false)
    {
        // The port's newest link, and whether it is in.
        const auto newest = [this] {
            std::pair<std::int64_t, bool> found{0, false};
            for (const VZLinkInfo& link : Accepted())
                found = std::max(found, std::pair(link.id, link.texts.contains(1)));
            return found;
        };
        const std::int64_t before = newest().first;
        RawSocket link(from);
        EXPECT_TRUE(link.Connect(port));
        if (letIn)
            link.Write("in");
        EXPECT_TRUE(Eventually([&] { return newest().first > before && newest().second == letIn; }));
        return link;
    }
};

TEST_F(GatedPort, ALinkThatIsNotLetInInTimeIsClosed)
{
    ASSERT_TRUE(Listen({.admitMilliseconds = 100}));
    RawSocket silent("127.0.0.1"), speaking("127.0.0.1");
    ASSERT_TRUE(silent.Connect(port));
    ASSERT_TRUE(speaking.Connect(port));
    speaking.Write("in");
    EXPECT_TRUE(silent.Ends());
    EXPECT_FALSE(speaking.Ends(300ms));
    EXPECT_EQ(Accepted().size(), 1u);
}

TEST_F(GatedPort, LinksThatWaitGiveWayLongestWaitingFirstOfTheirAddressThenOfAll)
{
    ASSERT_TRUE(Listen({.maxLinks = 10, .admitMilliseconds = 60000, .maxWaiting = 3, .maxWaitingPerAddress = 2}));
    RawSocket first = Open("127.0.0.2"), second = Open("127.0.0.2"), third = Open("127.0.0.2");
    EXPECT_TRUE(first.Ends()) << "one address has two waiting at most";
    RawSocket other = Open("127.0.0.3");
    EXPECT_FALSE(second.Ends(50ms));
    RawSocket another = Open("127.0.0.3");
    EXPECT_TRUE(second.Ends()) << "three wait at most";
    for (RawSocket* staying : {&third, &other, &another})
        EXPECT_FALSE(staying->Ends(50ms));
}

TEST_F(GatedPort, ALinkThatWaitsAloneOutlastsAddressesThatEachKeepSeveralWaiting)
{
    // A flood from many addresses, each under its own limit, fills the places of all.
    ASSERT_TRUE(Listen({.maxLinks = 10, .admitMilliseconds = 60000, .maxWaiting = 4, .maxWaitingPerAddress = 3}));
    RawSocket alone = Open("127.0.0.1");
    RawSocket first = Open("127.0.0.2"), second = Open("127.0.0.3"), third = Open("127.0.0.3");
    RawSocket fourth = Open("127.0.0.2");
    EXPECT_TRUE(second.Ends()) << "of the addresses with most waiting, the link that has waited longest goes";
    RawSocket fifth = Open("127.0.0.4");
    EXPECT_TRUE(first.Ends());
    for (RawSocket* staying : {&alone, &third, &fourth, &fifth})
        EXPECT_FALSE(staying->Ends(50ms));
}

TEST_F(GatedPort, AFullPortClosesALinkThatWaitsButNeverOneLetIn)
{
    ASSERT_TRUE(Listen({.maxLinks = 3, .admitMilliseconds = 60000}));
    RawSocket in = Open("127.0.0.1", true), alsoIn = Open("127.0.0.1", true), waiting = Open("127.0.0.2");
    RawSocket newcomer = Open("127.0.0.3", true);
    EXPECT_TRUE(waiting.Ends()) << "it gives way to the newcomer";
    RawSocket refused("127.0.0.4");
    ASSERT_TRUE(refused.Connect(port));
    EXPECT_TRUE(refused.Ends()) << "the port is full of links that are in";
    for (RawSocket* staying : {&in, &alsoIn, &newcomer})
        EXPECT_FALSE(staying->Ends(50ms));
}

TEST_F(GatedPort, AnAddressThatConnectsTooFastIsTurnedAwayUntilItHasSlowedDown)
{
    ASSERT_TRUE(Listen({.admitMilliseconds = 60000, .maxWaitingPerAddress = 100, .connectsPerSecondPerAddress = 5}));
    std::vector<RawSocket> burst;
    for (int n = 0; n < 8; ++n) {
        burst.emplace_back("127.0.0.2");
        ASSERT_TRUE(burst.back().Connect(port));
    }
    for (std::size_t n = 0; n < burst.size(); ++n)
        EXPECT_EQ(burst[n].Ends(n < 5 ? 50ms : 1000ms), n >= 5) << "a burst of five comes in, the rest not: " << n;
    EXPECT_EQ(std::ranges::count(Accepted(), port, &VZLinkInfo::port), 5);
    RawSocket other = Open("127.0.0.3");
    EXPECT_FALSE(other.Ends(50ms)) << "another address is let in meanwhile";
    std::this_thread::sleep_for(1s);
    RawSocket later = Open("127.0.0.2");
    EXPECT_FALSE(later.Ends(50ms)) << "having slowed down, it is let in again";
}

TEST_F(NetWorkTest, ADroppedLinkLeavesTheListAndPollsStop)
{
    ASSERT_TRUE(Listen({.pollMilliseconds = 5}));
    TestClient staying, leaving;
    staying.Connect("127.0.0.1", port);
    leaving.Connect("127.0.0.1", port);
    ASSERT_TRUE(Eventually([&] { return Accepted().size() == 2 && seen.polls > 10; }));
    EXPECT_EQ(Accepted()[0].texts.at(1), "polled");

    EXPECT_TRUE(leaving.Disconnect());
    // Each end hears of the close on a strand of its own, in either order.
    ASSERT_TRUE(Eventually([&] { return seen.closes == 1 && Accepted().size() == 1 && leaving.closes == 1; }));
    EXPECT_FALSE(leaving.IsConnected());
    EXPECT_EQ(leaving.Send("x", 1), 0);
    EXPECT_TRUE(staying.IsConnected());

    EXPECT_TRUE(CVZNetWorkServer::DestroyServer(port));
    EXPECT_FALSE(CVZNetWorkServer::DestroyServer(port));
    ASSERT_TRUE(Eventually([&] { return staying.closes == 1 && seen.closes == 2; }));
    const int polls = seen.polls;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(seen.polls, polls);
}

TEST_F(NetWorkTest, AClientThatEndsItsUseEndsNoLinkOfAnother)
{
    // The fixture's user holds a client link, and the relay an upload link that it dialled.
    ASSERT_TRUE(Listen());
    TestClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    const VZNetWorkUse relay;
    Seen uploadSeen;
    const std::int64_t upload =
        CVZNetWorkServer::CreateLink("127.0.0.1", port, std::make_unique<EchoLink>(uploadSeen, false));
    ASSERT_NE(upload, 0);
    ASSERT_TRUE(Eventually([&] { return client.IsConnected() && Accepted().size() == 2; }));

    // A third user, such as the strategy server's link, comes and goes.
    ASSERT_TRUE(CVZNetWorkClient::Init());
    ASSERT_TRUE(CVZNetWorkClient::UnInit());

    EXPECT_EQ(client.Send("client", 6), 6);
    EXPECT_EQ(CVZNetWorkServer::SendData(upload, "upload", 6), 6);
    EXPECT_TRUE(Eventually([&] { return client.Received() == "client"; }));
    EXPECT_TRUE(Eventually([&] {
        const std::lock_guard lock(uploadSeen.mutex);
        return uploadSeen.received == "upload";
    }));
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(client.closes, 0);
    EXPECT_EQ(uploadSeen.closes, 0);

    // Its object counts on `uploadSeen` until it has closed.
    EXPECT_TRUE(CVZNetWorkServer::DestroyServer(port));
    EXPECT_TRUE(Eventually([&] { return uploadSeen.closes == 1; }));
}

/// Takes its time over what it receives, as a session does under load, and tells when it is deleted.
class SlowLink : public CVZNetWorkServer {
public:
    SlowLink(std::atomic<bool>& receiving, std::atomic<bool>& deleted) : m_receiving(receiving), m_deleted(deleted) {}
    ~SlowLink() override { m_deleted = true; }

private:
    void OnReceive(const void*, int) override
    {
        m_receiving = true;
        std::this_thread::sleep_for(200ms);
    }

    std::atomic<bool>& m_receiving;
    std::atomic<bool>& m_deleted;
};

TEST_F(NetWorkTest, AServerIsDestroyedOnceItsLinksAreDeleted)
{
    // Its owner frees what the links use once the server is gone.
    std::atomic<bool> receiving = false, deleted = false;
    ASSERT_TRUE(CVZNetWorkServer::CreateServer(port, "internal",
                                               [&] { return std::make_unique<SlowLink>(receiving, deleted); }));
    TestClient client;
    client.Connect("127.0.0.1", port);
    ASSERT_TRUE(Eventually([&] { return client.IsConnected(); }));
    client.Send("x", 1);
    ASSERT_TRUE(Eventually([&] { return receiving.load(); }));

    EXPECT_TRUE(CVZNetWorkServer::DestroyServer(port));
    EXPECT_TRUE(deleted);
}

TEST_F(NetWorkTest, BytesThatTheOtherEndDoesNotReadAreCountedAsBuffered)
{
    ASSERT_TRUE(Listen());
    RawSocket reader;
    ASSERT_TRUE(reader.Connect(port));
    ASSERT_TRUE(Eventually([&] { return Accepted().size() == 1; }));
    const std::int64_t id = Accepted()[0].id;
    const std::string block(64 << 10, 'b');
    constexpr int kBlocks = 400;
    for (int index = 0; index < kBlocks; ++index)
        ASSERT_EQ(CVZNetWorkServer::SendData(id, block.data(), std::ssize(block)), std::ssize(block));
    ASSERT_TRUE(Eventually([&] { return Accepted()[0].buffered > 0; }));

    EXPECT_EQ(reader.Read(block.size() * kBlocks).size(), block.size() * kBlocks);
    ASSERT_TRUE(Eventually([&] { return Accepted()[0].buffered == 0; }));
    // The reader may hold the last bytes before the socket's thread has counted them as written.
    EXPECT_TRUE(Eventually([&] { return Accepted()[0].sent == std::int64_t{kBlocks} * std::ssize(block); }))
        << Accepted()[0].sent;
    EXPECT_EQ(CVZNetWorkServer::SendData(id + 1000, "x", 1), 0);

    // The link that this thread sent to last is refused too once it has ended.
    ASSERT_EQ(CVZNetWorkServer::SendData(id, "x", 1), 1);
    ::close(std::exchange(reader.fd, -1));
    ASSERT_TRUE(Eventually([&] { return Accepted().empty(); }));
    EXPECT_EQ(CVZNetWorkServer::SendData(id, "x", 1), 0);
}

/// A link that takes its route name from its first bytes.
class NamedLink : public CVZNetWorkServer {
    void OnReceive(const void* data, int length) override
    {
        SetRouteName({static_cast<const char*>(data), static_cast<std::size_t>(length)});
    }
};

TEST_F(NetWorkTest, ARouteNameReachesItsLink)
{
    ASSERT_TRUE(CVZNetWorkServer::CreateServer<NamedLink>(port, "bus"));
    TestClient east, west;
    east.Connect("127.0.0.1", port);
    west.Connect("127.0.0.1", port);
    ASSERT_TRUE(Eventually([&] { return east.connects + west.connects == 2; }));
    east.Send("east", 4);
    west.Send("west", 4);
    ASSERT_TRUE(Eventually([&] {
        return std::ranges::count_if(Accepted(), [](const VZLinkInfo& link) { return !link.route.empty(); }) == 2;
    }));
    EXPECT_EQ(CVZNetWorkServer::SendToRoute("west", "to west", 7), 7);
    EXPECT_EQ(CVZNetWorkServer::SendToRoute("north", "lost", 4), 0);
    ASSERT_TRUE(Eventually([&] { return west.Received() == "to west"; }));
    EXPECT_EQ(east.Received(), "");
}

/// A client whose first delivery waits until it is let go, as an owner busy with a long job.
class StalledClient : public TestClient {
public:
    ~StalledClient() override { EndCallbacks(); }

    void LetGo()
    {
        const std::lock_guard lock(m_gateLock);
        m_open = true;
        m_opened.notify_all();
    }
    std::atomic<bool> stalled = false;

private:
    void OnReceive(const void* data, int length) override
    {
        std::unique_lock lock(m_gateLock);
        stalled = true;
        m_opened.wait(lock, [this] { return m_open; });
        lock.unlock();
        TestClient::OnReceive(data, length);
    }

    std::mutex m_gateLock;
    std::condition_variable m_opened;
    bool m_open = false;
};

TEST_F(NetWorkTest, AnOwnerThatLagsFarBehindGetsTheWholeStreamInOrderOnceItCatchesUp)
{
    // Far more than the transport holds for an owner that does not take its bytes: it stops reading, and reads again
    // once the owner has caught up.
    RawSocket listener;
    const unsigned short serverPort = listener.Listen();
    StalledClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", serverPort));
    RawSocket server(::accept(listener.fd, nullptr, nullptr));
    ASSERT_TRUE(Eventually([&] { return client.connects == 1; }));
    std::string stream(24 << 20, '\0');
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<char>(i * 13 + i / 4093);
    std::jthread writer([&] { server.Write(stream); });
    ASSERT_TRUE(Eventually([&] { return client.stalled.load(); }));
    std::this_thread::sleep_for(200ms);
    client.LetGo();
    const bool whole = Eventually([&] { return client.Received().size() == stream.size(); });
    if (!whole)
        ::shutdown(server.fd, SHUT_RDWR);
    writer.join();
    ASSERT_TRUE(whole) << client.Received().size() << " of " << stream.size();
    EXPECT_TRUE(client.Received() == stream);
}

TEST_F(NetWorkTest, ARefusedConnectReportsFailure)
{
    TestClient client;
    EXPECT_EQ(client.GetPeerIp(), nullptr);
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    ASSERT_TRUE(Eventually([&] { return client.Ended(); }));
    EXPECT_EQ(client.failures, 1);
    EXPECT_EQ(client.closes, 0);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_STREQ(client.GetPeerIp(), "127.0.0.1");
    EXPECT_EQ(client.GetPeerPort(), port);
    EXPECT_FALSE(client.Connect("", port));
    EXPECT_FALSE(client.Connect("127.0.0.1", port, VZProxyKind::Socks4, "127.0.0.1", 1080, "", ""));
}

/// A proxy of one link: it answers the handshake, connects to the target and carries the bytes both ways.
class TinyProxy {
public:
    using Handshake = std::function<unsigned short(RawSocket&, std::string& user)>;

    explicit TinyProxy(Handshake handshake)
        : port(m_listener.Listen()), m_thread([this, handshake](std::stop_token stop) { Serve(stop, handshake); })
    {
    }

private:
    RawSocket m_listener;

public:
    const unsigned short port;
    std::string user;  ///< as the client gave it
    std::atomic<bool> used = false;

private:
    void Serve(std::stop_token stop, const Handshake& handshake)
    {
        pollfd waiting{m_listener.fd, POLLIN, 0};
        while (!stop.stop_requested() && ::poll(&waiting, 1, 20) == 0) {
        }
        if (stop.stop_requested())
            return;
        RawSocket client(::accept(m_listener.fd, nullptr, nullptr));
        const unsigned short target = handshake(client, user);
        RawSocket upstream;
        if (target == 0 || !upstream.Connect(target))
            return;
        used = true;
        pollfd ends[] = {{client.fd, POLLIN, 0}, {upstream.fd, POLLIN, 0}};
        char buffer[4096];
        while (!stop.stop_requested()) {
            if (::poll(ends, 2, 20) <= 0)
                continue;
            for (int side = 0; side < 2; ++side) {
                if (!(ends[side].revents & (POLLIN | POLLHUP)))
                    continue;
                const ssize_t read = ::recv(ends[side].fd, buffer, sizeof buffer, 0);
                if (read <= 0)
                    return;
                ::send(ends[1 - side].fd, buffer, static_cast<std::size_t>(read), MSG_NOSIGNAL);
            }
        }
    }

    std::jthread m_thread;
};

/// SOCKS 5 with a user name and password, to an IPv4 address.
unsigned short Socks5(RawSocket& client, std::string& user)
{
    const std::string greeting = client.Read(2);
    client.Read(static_cast<unsigned char>(greeting[1]));
    client.Write({"\x05\x02", 2});
    const std::string head = client.Read(2);
    user = client.Read(static_cast<unsigned char>(head[1]));
    const std::string password = client.Read(static_cast<unsigned char>(client.Read(1)[0]));
    client.Write(password == "secret" ? std::string_view("\x01\x00", 2) : std::string_view("\x01\x01", 2));
    if (password != "secret")
        return 0;
    const std::string request = client.Read(4);
    if (request[3] != 1)
        return 0;
    client.Read(4);
    const std::string port = client.Read(2);
    client.Write({"\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10});
    return static_cast<unsigned short>(static_cast<unsigned char>(port[0]) << 8 | static_cast<unsigned char>(port[1]));
}

/// An HTTP proxy's CONNECT.
unsigned short HttpConnect(RawSocket& client, std::string&)
{
    std::string request;
    while (!request.ends_with("\r\n\r\n")) {
        const std::string next = client.Read(1);
        if (next.empty())
            return 0;
        request += next;
    }
    const auto colon = request.find(':', request.find(' '));
    client.Write("HTTP/1.1 200 Connection established\r\n\r\n");
    return static_cast<unsigned short>(std::stoi(request.substr(colon + 1)));
}

TEST_F(NetWorkTest, AClientConnectsThroughAProxy)
{
    ASSERT_TRUE(Listen());
    for (const auto& [kind, handshake] : {std::pair{VZProxyKind::Socks5, &Socks5}, {VZProxyKind::Http, &HttpConnect}}) {
        TinyProxy proxy(handshake);
        TestClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", port, kind, "127.0.0.1", proxy.port, "trader", "secret"));
        ASSERT_TRUE(Eventually([&] { return client.Ended(); }));
        ASSERT_EQ(client.connects, 1) << static_cast<int>(kind);
        client.Send("through", 7);
        ASSERT_TRUE(Eventually([&] { return client.Received() == "through"; }));
        EXPECT_TRUE(proxy.used);
        if (kind == VZProxyKind::Socks5) {
            EXPECT_EQ(proxy.user, "trader");
        }
    }
}

TEST_F(NetWorkTest, AProxyThatRefusesTheLoginFailsTheConnect)
{
    ASSERT_TRUE(Listen());
    TinyProxy proxy(&Socks5);
    TestClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", port, VZProxyKind::Socks5, "127.0.0.1", proxy.port, "trader", "wrong"));
    ASSERT_TRUE(Eventually([&] { return client.Ended(); }));
    EXPECT_EQ(client.failures, 1);
    EXPECT_TRUE(Accepted().empty());
}

/// SOCKS 4: what the client asked for, granted for the addresses of 10.0.0.0/8 and the names that end in ".cn", which
/// it reaches at this computer's port.
struct Socks4Asked {
    std::string address;  ///< the four bytes, dotted; 0.0.0.1 when a name follows
    std::string user, name;
};

/// Written on the proxy's thread and read on the test's, which only the sockets order: the thread checker cannot see
/// that.
std::mutex socks4Lock;
Socks4Asked socks4Asked;

Socks4Asked Socks4AskedNow()
{
    const std::lock_guard lock(socks4Lock);
    return socks4Asked;
}

unsigned short Socks4(RawSocket& client, std::string&)
{
    const std::string head = client.Read(8);
    const auto readText = [&] {
        std::string text;
        for (std::string next = client.Read(1); !next.empty() && next[0] != 0; next = client.Read(1))
            text += next;
        return text;
    };
    if (head.size() < 8 || head[0] != 4 || head[1] != 1)
        return 0;
    const auto byte = [&](int at) { return static_cast<unsigned char>(head[at]); };
    Socks4Asked asked{.address = Format("%d.%d.%d.%d", byte(4), byte(5), byte(6), byte(7))};
    asked.user = readText();
    asked.name = asked.address == "0.0.0.1" ? readText() : "";
    const bool granted = byte(4) == 10 || asked.name.ends_with(".cn");
    {
        const std::lock_guard lock(socks4Lock);
        socks4Asked = asked;
    }
    client.Write(granted ? std::string_view("\x00\x5a\x00\x00\x00\x00\x00\x00", 8)
                         : std::string_view("\x00\x5b\x00\x00\x00\x00\x00\x00", 8));
    return granted ? static_cast<unsigned short>(byte(2) << 8 | byte(3)) : 0;
}

/// A link of the windows' kind, which tells what came.
class WindowLink : public CVQNetFrameProcessor {
public:
    int connects = 0;
    std::string received;

private:
    void OnConnected() override { ++connects; }
    void OnReceiveData(ByteView bytes) override { received += TextOf(bytes); }
};

TEST_F(NetWorkTest, TheLinksOfTheWindowsGoThroughTheUsersSocks4Proxy)
{
    ASSERT_TRUE(Listen());
    struct Case {
        std::string host;
        std::string_view address, name;
        bool granted;
    };
    for (const Case& test :
         {Case{"10.1.2.3", "10.1.2.3", "", true}, Case{"quotes.example.cn", "0.0.0.1", "quotes.example.cn", true},
          Case{"192.0.2.9", "192.0.2.9", "", false}}) {
        TinyProxy proxy(&Socks4);
        // As the login dialog sets it: "SOCK 4" asks for no password.
        SetProxyParament(
            {.inUse = true, .type = ProxyType::Socks4, .host = "127.0.0.1", .port = proxy.port, .user = "trader"});
        {
            const std::lock_guard lock(socks4Lock);
            socks4Asked = {};
        }
        const auto link = CVQNetFrameProcessor::CreateClientNetFrameProcessor<WindowLink>({test.host, port});
        if (!test.granted) {
            EXPECT_TRUE(WaitUntil([&] { return link->GetLinkingStatus() == LinkStatus::Failed; })) << test.host;
            EXPECT_EQ(link->connects, 0);
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return link->connects == 1; })) << test.host;
        link->Send(Bytes{'t', 'h', 'r', 'o', 'u', 'g', 'h'});
        EXPECT_TRUE(WaitUntil([&] { return link->received == "through"; })) << test.host;
        const Socks4Asked asked = Socks4AskedNow();
        EXPECT_EQ(asked.address, test.address);
        EXPECT_EQ(asked.name, test.name);
        EXPECT_EQ(asked.user, "trader");
    }
    SetProxyParament({});
}

TEST_F(NetWorkTest, AWindowLinkTakesAFloodInTurnsAndWhatFollowsItAsItWas)
{
    // Several turns of the most that one reads, then less than one: no turn gives more or less than came.
    ASSERT_TRUE(Listen());
    const auto link = CVQNetFrameProcessor::CreateClientNetFrameProcessor<WindowLink>({"127.0.0.1", port});
    ASSERT_TRUE(WaitUntil([&] { return link->connects == 1; }));
    Bytes flood(700 << 10);
    for (std::size_t i = 0; i < flood.size(); ++i)
        flood[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    const Bytes tail{'e', 'n', 'd'};
    link->Send(flood);
    ASSERT_TRUE(WaitUntil([&] { return link->received.size() >= flood.size(); }));
    link->Send(tail);
    ASSERT_TRUE(WaitUntil([&] { return link->received.size() >= flood.size() + tail.size(); }));
    EXPECT_EQ(link->received, std::string(TextOf(flood)) + "end");
}

}  // namespace
}  // namespace tt

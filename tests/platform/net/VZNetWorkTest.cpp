// The transport's links: echoes, shared bytes, limits, ends, owners that lag, proxies and the windows' links.

#include "NetWorkTest.h"
#include "base/Format.h"
#include "frameworkapi/login/LoginFrame.h"
#include "frameworkapi/net/NetFrameProcessor.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <set>

namespace tt::nettest {
namespace {

TEST_F(NetWorkTest, ManyLinksEchoUnderIdsOfTheirOwn)
{
    ASSERT_TRUE(Listen());
    EXPECT_FALSE(Listen()) << "the port is taken";
    constexpr int kLinks = 60;
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int index = 0; index < kLinks; ++index) {
        clients.push_back(std::make_unique<TestClient>());
        // A true result means only that the attempt has begun. Its outcome comes later through
        // OnConnect, so the test waits for the counters before it sends.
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

    // Both ends live in this process, so the list holds 60 accepted links and 60 client links, 120
    // in all. Accepted() keeps those whose port is the fixture's.
    const auto links = CVZNetWorkServer::Links();
    EXPECT_EQ(Accepted().size(), std::size_t{kLinks});
    std::set<std::int64_t> ids;
    for (const VZLinkInfo& link : links)
        ids.insert(link.id);
    EXPECT_EQ(ids.size(), links.size());
    EXPECT_EQ(links.size(), std::size_t{2 * kLinks});
    for (const VZLinkInfo& link : Accepted()) {
        EXPECT_EQ(link.serverName, "internal");
        // An echo link sends back what it gets and adds the same length to count 1, so the three
        // figures agree: for "link 7;" they are all 7.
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
        // The three sends must leave in call order. If the shared block took a path of its own
        // past the queue, a bracket would turn up on the wrong side of it.
        Send("<", 1);
        Send(m_shared);
        Send(">", 1);
    }

    VZSharedBytes m_shared;
};

TEST_F(NetWorkTest, SharedBytesReachEveryLinkInTheirPlace)
{
    // The block is large enough to need many writes, and its letters run in a cycle of 26 (byte 27
    // is 'b'), so pieces out of place show in the comparison.
    std::string large(200000, '\0');
    for (std::size_t n = 0; n < large.size(); ++n)
        large[n] = static_cast<char>('a' + n % 26);
    const VZSharedBytes shared(large.data(), static_cast<int>(large.size()));
    ASSERT_TRUE(CVZNetWorkServer::CreateServer(port, "shared", [&] { return std::make_unique<SharingLink>(shared); }));
    std::array<RawPeer, 3> clients;
    for (RawPeer& client : clients) {
        ASSERT_TRUE(client.Connect(port));
        // A single byte cannot be split over two deliveries, so each link answers exactly once.
        client.Write("?");
    }
    for (RawPeer& client : clients)
        EXPECT_EQ(client.ReadText(large.size() + 2), "<" + large + ">");
}

TEST_F(NetWorkTest, LinksBeyondTheLimitAreClosed)
{
    ASSERT_TRUE(Listen({.maxLinks = 3}));
    std::vector<std::unique_ptr<TestClient>> clients(5);
    for (auto& client : clients) {
        client = std::make_unique<TestClient>();
        client->Connect("127.0.0.1", port);
    }
    // The excess links are seen as closed, not as failed connects. Which two of the five they are
    // is left open, so the test counts them.
    ASSERT_TRUE(Eventually(
        [&] { return std::ranges::count_if(clients, [](auto& client) { return client->closes == 1; }) == 2; }));
    EXPECT_EQ(Accepted().size(), 3u);
}

TEST_F(NetWorkTest, ADroppedLinkLeavesTheListAndPollsStop)
{
    ASSERT_TRUE(Listen({.pollMilliseconds = 5}));
    TestClient staying, leaving;
    staying.Connect("127.0.0.1", port);
    leaving.Connect("127.0.0.1", port);
    // The poll counter is the sum over both links.
    ASSERT_TRUE(Eventually([&] { return Accepted().size() == 2 && seen.polls > 10; }));
    EXPECT_EQ(Accepted()[0].texts.at(1), "polled");

    EXPECT_TRUE(leaving.Disconnect());
    // Each end hears of the close on a strand of its own, in either order.
    ASSERT_TRUE(Eventually([&] { return seen.closes == 1 && Accepted().size() == 1 && leaving.closes == 1; }));
    EXPECT_FALSE(leaving.IsConnected());
    // A send on an ended link takes nothing and returns 0.
    EXPECT_EQ(leaving.Send("x", 1), 0);
    EXPECT_TRUE(staying.IsConnected());

    // The first call finds the server and ends its remaining link; the second finds nothing on the
    // port and returns false.
    EXPECT_TRUE(CVZNetWorkServer::DestroyServer(port));
    EXPECT_FALSE(CVZNetWorkServer::DestroyServer(port));
    ASSERT_TRUE(Eventually([&] { return staying.closes == 1 && seen.closes == 2; }));
    // Read after the server is gone, then compared 30 ms later. That is six poll intervals of 5
    // ms, so a timer still running would raise the count.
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
    // This link must not echo. Its other end is the fixture's echo link, and two echoing ends
    // would send the same bytes back and forth without end. As it is, "upload" goes out, comes
    // back once and stays in uploadSeen.
    const std::int64_t upload =
        CVZNetWorkServer::CreateLink("127.0.0.1", port, std::make_unique<EchoLink>(uploadSeen, false));
    ASSERT_NE(upload, 0);
    // The server accepts both the client's link and the dialled one, hence two.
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
    // The dialled link closes because its accepted end went with the server. Without this wait the
    // link could still write to uploadSeen after the test's scope has destroyed it.
    EXPECT_TRUE(Eventually([&] { return uploadSeen.closes == 1; }));
}

/// Takes its time over what it receives, as a session does under load, and tells when it is deleted.
class SlowLink : public CVZNetWorkServer {
public:
    // Both flags belong to the test and are held by reference, so they must outlive the link.
    SlowLink(std::atomic<bool>& receiving, std::atomic<bool>& deleted) : m_receiving(receiving), m_deleted(deleted) {}
    ~SlowLink() override { m_deleted = true; }

private:
    void OnReceive(const void*, int) override
    {
        // Set before the sleep, so that the test can act while this callback is still running.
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
    // From here the link is inside its 200 ms callback, so DestroyServer meets a link that is in
    // use.
    ASSERT_TRUE(Eventually([&] { return receiving.load(); }));

    EXPECT_TRUE(CVZNetWorkServer::DestroyServer(port));
    // Checked at once, without Eventually: the deletion has to be complete when DestroyServer
    // returns, and waiting here would hide one that comes late.
    EXPECT_TRUE(deleted);
}

TEST_F(NetWorkTest, BytesThatTheOtherEndDoesNotReadAreCountedAsBuffered)
{
    ASSERT_TRUE(Listen());
    RawPeer reader;
    ASSERT_TRUE(reader.Connect(port));
    ASSERT_TRUE(Eventually([&] { return Accepted().size() == 1; }));
    const std::int64_t id = Accepted()[0].id;
    // 400 blocks of 64 KiB make 26,214,400 bytes, meant to be more than the sockets' own buffers
    // take while the reader reads nothing, so that a rest stays queued in the transport.
    const std::string block(64 << 10, 'b');
    constexpr int kBlocks = 400;
    // Each send must accept its whole block though nobody reads: it queues the bytes instead of
    // waiting for the other end.
    for (int index = 0; index < kBlocks; ++index)
        ASSERT_EQ(CVZNetWorkServer::SendData(id, block.data(), std::ssize(block)), std::ssize(block));
    ASSERT_TRUE(Eventually([&] { return Accepted()[0].buffered > 0; }));

    EXPECT_EQ(reader.ReadText(block.size() * kBlocks).size(), block.size() * kBlocks);
    ASSERT_TRUE(Eventually([&] { return Accepted()[0].buffered == 0; }));
    // The reader may hold the last bytes before the socket's thread has counted them as written.
    EXPECT_TRUE(Eventually([&] { return Accepted()[0].sent == std::int64_t{kBlocks} * std::ssize(block); }))
        << Accepted()[0].sent;
    // An id that belongs to no link is refused with 0.
    EXPECT_EQ(CVZNetWorkServer::SendData(id + 1000, "x", 1), 0);

    // The link that this thread sent to last is refused too once it has ended.
    ASSERT_EQ(CVZNetWorkServer::SendData(id, "x", 1), 1);
    reader.Close();
    ASSERT_TRUE(Eventually([&] { return Accepted().empty(); }));
    EXPECT_EQ(CVZNetWorkServer::SendData(id, "x", 1), 0);
}

/// A link that takes its route name from its first bytes.
class NamedLink : public CVZNetWorkServer {
    void OnReceive(const void* data, int length) override
    {
        // The bytes carry no terminating zero, so the length goes with them. A further delivery
        // would replace the name, which is why each client sends its name once, in one short
        // message.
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
    // A client's Send returns before the server has handled the bytes. Until both names are set, a
    // send to a route could find no link.
    ASSERT_TRUE(Eventually([&] {
        return std::ranges::count_if(Accepted(), [](const VZLinkInfo& link) { return !link.route.empty(); }) == 2;
    }));
    // The result is the number of bytes taken: 7 for the link named "west", 0 for a route that
    // nobody has.
    EXPECT_EQ(CVZNetWorkServer::SendToRoute("west", "to west", 7), 7);
    EXPECT_EQ(CVZNetWorkServer::SendToRoute("north", "lost", 4), 0);
    ASSERT_TRUE(Eventually([&] { return west.Received() == "to west"; }));
    EXPECT_EQ(east.Received(), "");
}

/// A client whose first delivery waits until it is let go, as an owner busy with a long job.
class StalledClient : public TestClient {
public:
    // The base class makes this call too, but by then the lock and the condition that OnReceive
    // uses are already destroyed. Callbacks have to end while this class is still whole.
    ~StalledClient() override { EndCallbacks(); }

    void LetGo()
    {
        // The flag changes under the lock, so the waiting thread cannot check it, miss the
        // notification and then sleep on. It stays true, and later deliveries pass straight
        // through.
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
        // The wait gives up the lock, which lets LetGo in. With the predicate, a wake-up without
        // cause does not open the gate, and a gate opened earlier is not waited for.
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
    RawPeer listener;
    const unsigned short serverPort = listener.Listen();
    StalledClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", serverPort));
    // The connect above needs no accept to proceed, since the system queues the connection on the
    // listening socket. This call takes it from there.
    RawPeer server(::accept(listener.Handle(), nullptr, nullptr));
    ASSERT_TRUE(Eventually([&] { return client.connects == 1; }));
    std::string stream(24 << 20, '\0');
    // The first term repeats every 256 bytes; the second shifts it by one every 4093. Byte 0 is 0
    // and byte 4096 is 1, so a lost or swapped block of a round size is noticed.
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<char>(i * 13 + i / 4093);
    // On a thread of its own, because the write of 24 MiB can block while the client has stopped
    // reading, and this thread must go on to open the gate.
    std::jthread writer([&] { server.Write(stream); });
    ASSERT_TRUE(Eventually([&] { return client.stalled.load(); }));
    // Time for the transport to fill what it holds for the owner and stop reading.
    std::this_thread::sleep_for(200ms);
    client.LetGo();
    const bool whole = Eventually([&] { return client.Received().size() == stream.size(); });
    // When the stream did not arrive, the writer may still be blocked. Shutting the socket down
    // makes its write fail, so that the join returns; the assertion therefore comes after both.
    if (!whole)
        ::shutdown(server.Handle(), SHUT_RDWR);
    writer.join();
    ASSERT_TRUE(whole) << client.Received().size() << " of " << stream.size();
    // Compared as a truth value, so that a failure does not print both streams.
    EXPECT_TRUE(client.Received() == stream);
}

TEST_F(NetWorkTest, ARefusedConnectReportsFailure)
{
    TestClient client;
    EXPECT_EQ(client.GetPeerIp(), nullptr);
    // Nobody listens on the port here. The attempt still starts, and the refusal arrives as
    // OnConnect(false), with no OnClose after it.
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    ASSERT_TRUE(Eventually([&] { return client.Ended(); }));
    EXPECT_EQ(client.failures, 1);
    EXPECT_EQ(client.closes, 0);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_STREQ(client.GetPeerIp(), "127.0.0.1");
    EXPECT_EQ(client.GetPeerPort(), port);
    // These two are turned down at once, before any attempt: an empty host, and SOCKS 4, which
    // this client does not take.
    EXPECT_FALSE(client.Connect("", port));
    EXPECT_FALSE(client.Connect("127.0.0.1", port, VZProxyKind::Socks4, "127.0.0.1", 1080, "", ""));
}

/// A proxy of one link: it answers the handshake, connects to the target and carries the bytes both ways.
class TinyProxy {
public:
    using Handshake = std::function<unsigned short(RawPeer&, std::string& user)>;

    // The thread gets its own copy of the handshake, since the parameter is gone when the
    // constructor returns.
    explicit TinyProxy(Handshake handshake)
        : port(m_listener.Listen()), m_thread([this, handshake](std::stop_token stop) { Serve(stop, handshake); })
    {
    }

private:
    // Declared before the port, which is initialised from it.
    RawPeer m_listener;

public:
    const unsigned short port;
    std::string user;  ///< as the client gave it
    std::atomic<bool> used = false;

private:
    void Serve(std::stop_token stop, const Handshake& handshake)
    {
        pollfd waiting{m_listener.Handle(), POLLIN, 0};
        // A result of 0 is a timeout, so a stop request is noticed within about 20 ms. The accept
        // below runs only once something is waiting, as it would block otherwise.
        while (!stop.stop_requested() && ::poll(&waiting, 1, 20) == 0) {
        }
        if (stop.stop_requested())
            return;
        RawPeer client(::accept(m_listener.Handle(), nullptr, nullptr));
        const unsigned short target = handshake(client, user);
        RawPeer upstream;
        // A target of 0 is the handshake's refusal: nothing is dialled and `used` stays false.
        if (target == 0 || !upstream.Connect(target))
            return;
        used = true;
        pollfd ends[] = {{client.Handle(), POLLIN, 0}, {upstream.Handle(), POLLIN, 0}};
        char buffer[4096];
        while (!stop.stop_requested()) {
            if (::poll(ends, 2, 20) <= 0)
                continue;
            for (int side = 0; side < 2; ++side) {
                // A hang-up counts as readable, so that recv reports the end with 0 and the loop
                // finishes.
                if (!(ends[side].revents & (POLLIN | POLLHUP)))
                    continue;
                const ssize_t read = ::recv(ends[side].fd, buffer, sizeof buffer, 0);
                if (read <= 0)
                    return;
                ::send(ends[1 - side].fd, buffer, static_cast<std::size_t>(read), MSG_NOSIGNAL);
            }
        }
    }

    // Declared last: it starts when the other members are ready, and its destructor requests the
    // stop and joins before they are destroyed.
    std::jthread m_thread;
};

/// SOCKS 5 with a user name and password, to an IPv4 address.
unsigned short Socks5(RawPeer& client, std::string& user)
{
    const std::string greeting = client.ReadText(2);
    // The second byte of the greeting tells how many methods follow. They are read and dropped, so
    // that the next read starts at the login.
    client.ReadText(static_cast<unsigned char>(greeting[1]));
    client.Write({"\x05\x02", 2});
    const std::string head = client.ReadText(2);
    user = client.ReadText(static_cast<unsigned char>(head[1]));
    // The inner read takes the length byte, the outer one that many characters.
    const std::string password = client.ReadText(static_cast<unsigned char>(client.ReadText(1)[0]));
    // The lengths are given because the replies hold zero bytes, at which a plain C string would
    // end.
    client.Write(password == "secret" ? std::string_view("\x01\x00", 2) : std::string_view("\x01\x01", 2));
    if (password != "secret")
        return 0;
    const std::string request = client.ReadText(4);
    if (request[3] != 1)
        return 0;
    // The address is dropped: the proxy dials the port on this computer whatever host was asked
    // for.
    client.ReadText(4);
    const std::string port = client.ReadText(2);
    client.Write({"\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10});
    // The high byte comes first: 0x1F and 0x90 give 31 * 256 + 144 = 8080. Without the unsigned
    // casts, bytes from 0x80 up could turn negative.
    return static_cast<unsigned short>(static_cast<unsigned char>(port[0]) << 8 | static_cast<unsigned char>(port[1]));
}

/// An HTTP proxy's CONNECT.
unsigned short HttpConnect(RawPeer& client, std::string&)
{
    std::string request;
    // Read byte by byte, so that nothing after the blank line is taken from the socket; those
    // bytes belong to the tunnel.
    while (!request.ends_with("\r\n\r\n")) {
        const std::string next = client.ReadText(1);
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
        // Waits for either outcome, so that a failed handshake is reported at once and not after
        // the whole wait.
        ASSERT_TRUE(Eventually([&] { return client.Ended(); }));
        ASSERT_EQ(client.connects, 1) << static_cast<int>(kind);
        client.Send("through", 7);
        ASSERT_TRUE(Eventually([&] { return client.Received() == "through"; }));
        // Shows that the echo came by way of the proxy and not over a direct link.
        EXPECT_TRUE(proxy.used);
        // The HTTP handshake does not record the user.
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
    // The refused handshake returns 0, so the proxy does not dial the server and no link is
    // accepted.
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

unsigned short Socks4(RawPeer& client, std::string&)
{
    const std::string head = client.ReadText(8);
    // Reads up to a zero byte, which is taken but not kept, or to the end of the input.
    const auto readText = [&] {
        std::string text;
        for (std::string next = client.ReadText(1); !next.empty() && next[0] != 0; next = client.ReadText(1))
            text += next;
        return text;
    };
    if (head.size() < 8 || head[0] != 4 || head[1] != 1)
        return 0;
    // Unsigned, since a plain char may be signed: 192 would then print as -64.
    const auto byte = [&](int at) { return static_cast<unsigned char>(head[at]); };
    Socks4Asked asked{.address = Format("%d.%d.%d.%d", byte(4), byte(5), byte(6), byte(7))};
    asked.user = readText();
    asked.name = asked.address == "0.0.0.1" ? readText() : "";
    const bool granted = byte(4) == 10 || asked.name.ends_with(".cn");
    {
        // Stored before the answer goes out, so that a client that sees its link granted finds the
        // record complete.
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
        // A new proxy for each case, as one serves a single link.
        TinyProxy proxy(&Socks4);
        // As the login dialog sets it: "SOCK 4" asks for no password.
        SetProxyParament(
            {.inUse = true, .type = ProxyType::Socks4, .host = "127.0.0.1", .port = proxy.port, .user = "trader"});
        {
            // Clears what the case before left, so that an old record cannot satisfy the checks.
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
    // The setting is shared by the program, so it is cleared here: later links would otherwise try
    // a proxy that no longer exists.
    SetProxyParament({});
}

TEST_F(NetWorkTest, AWindowLinkTakesAFloodInTurnsAndWhatFollowsItAsItWas)
{
    // Several turns of the most that one reads, then less than one: no turn gives more or less than came.
    ASSERT_TRUE(Listen());
    const auto link = CVQNetFrameProcessor::CreateClientNetFrameProcessor<WindowLink>({"127.0.0.1", port});
    ASSERT_TRUE(WaitUntil([&] { return link->connects == 1; }));
    // 716,800 bytes, which the server echoes. The i / 251 term keeps the pattern from repeating
    // every 256 bytes: byte 0 is 0, byte 256 is 1.
    Bytes flood(700 << 10);
    for (std::size_t i = 0; i < flood.size(); ++i)
        flood[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    const Bytes tail{'e', 'n', 'd'};
    link->Send(flood);
    // The tail is sent only after the whole flood is back, so that it comes as a short turn of its
    // own. With >=, surplus bytes end the wait and fail the comparison below.
    ASSERT_TRUE(WaitUntil([&] { return link->received.size() >= flood.size(); }));
    link->Send(tail);
    ASSERT_TRUE(WaitUntil([&] { return link->received.size() >= flood.size() + tail.size(); }));
    EXPECT_EQ(link->received, std::string(TextOf(flood)) + "end");
}

}  // namespace
}  // namespace tt::nettest

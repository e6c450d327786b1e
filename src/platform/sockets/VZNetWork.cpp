#include "frameworkapi/net/VZNetWork.h"

#include "platform/sockets/NetWorkers.h"
#include "platform/sockets/Proxies.h"

#include <QHash>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>

namespace tt {

struct VZSharedBytes::Data {
    QByteArray bytes;
};

namespace net {
namespace {

/// While the socket holds this much, messages stay in the queue and count as buffered.
constexpr qint64 kMostUnwritten = 64 << 10;
/// Received bytes not yet handed to the link's owner; beyond this the socket is left to fill and the other end
/// has to wait.
constexpr qint64 kMostUndelivered = 4 << 20;
/// Messages queued one after another share a block up to this size, so that a burst of small messages costs one
/// allocation and one socket write per block.
constexpr qsizetype kBlockBytes = 64 << 10;
/// A connect that has not ended by then has failed.
constexpr int kConnectTimeout = 20000;
constexpr int kCallbackWorkers = 4;

/// The channel of the link that Accept() is making, which the link holds from its first moment: a link may make
/// itself known to other threads in its constructor, which could then reach its channel before Accept() hands it over.
thread_local std::shared_ptr<Channel> t_accepting;

using SteadyTime = std::chrono::steady_clock::time_point;

/// How fast each address opens links: a level that each attempt raises by one and that falls by the pace allowed
/// each second. An address above that pace is turned away until it has slowed down; its level stops at twice the
/// pace, so that one that stops flooding is let in again within a second or two.
class ConnectPace {
public:
    explicit ConnectPace(int perSecond) : m_perSecond(perSecond) {}

    /// Counts an attempt of the address; false when it comes too fast.
    bool Admits(const std::string& address, SteadyTime now)
    {
        Level& level = m_levels[address];
        level.value = std::min(LevelAt(level, now) + 1, 2.0 * m_perSecond);
        level.at = now;
        if (now - m_forgotten > std::chrono::seconds(1))
            Forget(now);
        return level.value <= m_perSecond;
    }

private:
    struct Level {
        double value = 0;
        SteadyTime at = {};
    };

    double LevelAt(const Level& level, SteadyTime now) const
    {
        const std::chrono::duration<double> since = now - level.at;
        return std::max(level.value - since.count() * m_perSecond, 0.0);
    }

    /// The addresses that have slowed down to nothing are no longer kept.
    void Forget(SteadyTime now)
    {
        std::erase_if(m_levels, [&](const auto& entry) { return LevelAt(entry.second, now) <= 0; });
        m_forgotten = now;
    }

    int m_perSecond;
    std::unordered_map<std::string, Level> m_levels;
    SteadyTime m_forgotten = {};
};

/// The bytes of the peer's address of an accepted socket; empty when it has none.
std::string PeerAddressOf(qintptr handle)
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (::getpeername(static_cast<int>(handle), reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return {};
    if (peer.ss_family == AF_INET) {
        const auto& address = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        return {reinterpret_cast<const char*>(&address), sizeof address};
    }
    const auto& address = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    return {reinterpret_cast<const char*>(&address), sizeof address};
}

/// A listener on a thread of its own that turns an address that connects too fast away at once, with a reset, and
/// hands the others on as they come: a flood of connects costs its own thread, never the one that reads and answers
/// the links let in.
class Listener final : public QTcpServer {
public:
    using HandOn = std::function<void(qintptr handle)>;

    Listener(QObject* parent, int connectsPerSecondPerAddress, HandOn handOn)
        : QTcpServer(parent), m_handOn(std::move(handOn))
    {
        if (connectsPerSecondPerAddress > 0)
            m_pace.emplace(connectsPerSecondPerAddress);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        if (!m_pace || m_pace->Admits(PeerAddressOf(handle), std::chrono::steady_clock::now()))
            return m_handOn(handle);
        const linger reset{.l_onoff = 1, .l_linger = 0};
        ::setsockopt(static_cast<int>(handle), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(static_cast<int>(handle));
    }

private:
    HandOn m_handOn;
    std::optional<ConnectPace> m_pace;
};

}  // namespace

struct ProxySetting {
    VZProxyKind kind;
    std::string host;
    unsigned port;
    std::string user;
    std::string password;
};

class Engine;

/// Messages that wait to be written, in blocks of several.
class Unsent {
public:
    void Add(const char* bytes, int length)
    {
        if (m_blocks.empty() || m_blocks.back().shared || m_blocks.back().bytes.size() + length > kBlockBytes) {
            // Reserved whole, so that filling a block never moves what it holds.
            m_blocks.emplace_back();
            m_blocks.back().bytes.reserve(std::max<qsizetype>(kBlockBytes, length));
        }
        m_blocks.back().bytes.append(bytes, length);
        ++m_blocks.back().messages;
        ++m_messages;
    }
    /// A message that other links send too: it keeps a block of its own, which is never appended to, so that the
    /// socket takes the same bytes.
    void AddShared(const QByteArray& bytes)
    {
        m_blocks.push_back({bytes, 1, true});
        ++m_messages;
    }
    bool Empty() const { return m_blocks.empty(); }
    /// Hands the oldest block to the socket.
    void WriteFront(QTcpSocket& socket) { socket.write(TakeFront()); }
    /// The oldest block, for the socket thread to write once it has let go of the link's lock.
    QByteArray TakeFront()
    {
        m_messages -= m_blocks.front().messages;
        QByteArray bytes = std::move(m_blocks.front().bytes);
        m_blocks.pop_front();
        return bytes;
    }
    void Clear()
    {
        m_blocks.clear();
        m_messages = 0;
    }
    int Messages() const { return m_messages; }

private:
    struct Block {
        QByteArray bytes;
        int messages = 0;
        bool shared = false;
    };
    std::deque<Block> m_blocks;
    int m_messages = 0;
};

/// One link, between its socket on the socket thread and its owner's callbacks on the workers.
struct Channel : std::enable_shared_from_this<Channel> {
    /// A link whose socket lives on `sockets`: the listeners' thread for an accepted link, the clients' for a client.
    Channel(Engine& engine, SocketThread& sockets, int port, std::string serverName);

    // Owned by the transport for an accepted link, or the caller's object for a client link.
    std::unique_ptr<CVZNetWorkServer> accepted;
    CVZNetWorkClient* client = nullptr;

    Engine& engine;
    const std::int64_t id;
    const int port;
    const std::string serverName;
    SocketThread& sockets;           ///< the thread of its socket
    std::shared_ptr<Strand> data;    ///< received bytes, polls and the end, in order
    std::shared_ptr<Strand> events;  ///< a client's connect outcome, which may wait for bytes

    // The socket thread's.
    QPointer<QTcpSocket> socket;
    /// Set by the socket thread while the owner lags too far behind for it to read more; a delivery that brings the
    /// owner back within bounds then has it read again, and only then does it wake the socket thread.
    std::atomic<bool> readHeld = false;
    // Of an accepted link, set before it is registered: where it comes from, and by when its owner is to let it in.
    QHostAddress peerAddress;
    std::chrono::steady_clock::time_point admitBy;

    /// Set by the owner's `Admit`, from any thread; a link of a port that lets each in as it comes starts so.
    std::atomic<bool> admitted = true;

    mutable std::mutex mutex;
    std::condition_variable ownerFree;
    std::vector<std::thread::id> runners;  ///< the threads in a callback of this link
    Unsent unsent;
    bool open = false;  ///< takes bytes to send
    bool connected = false;
    sockaddr_in peer{};
    sockaddr_in own{};  ///< this end's address
    int handle = -1;
    std::string route;
    std::map<int, std::string> texts;
    std::map<int, std::int64_t> counts;

    std::atomic<bool> flushPosted = false, pollPending = false;
    std::atomic<std::int64_t> received = 0, sent = 0, undelivered = 0;

    /// Queues bytes for an open link; with `onceConnected`, as a client's Send, only once its connect has succeeded.
    int Queue(const void* bytes, int length, bool onceConnected = false);
    int QueueShared(const VZSharedBytes& shared);
    /// Has the socket thread write what is queued.
    void PostFlush();
    void Close();
    bool IsOpen() const;
    VZLinkInfo Info() const;

    // On the socket thread.
    void Attach(QTcpSocket* socket);
    /// Whether its socket is up and nobody has ended it.
    bool IsLive() const { return socket && socket->state() == QAbstractSocket::ConnectedState; }
    /// Connects a new socket: the outcome goes to `outcome`, and `whenUp` runs once it is up. One that fails, or has
    /// no answer in time, ends the link.
    void Dial(const QString& host, unsigned port, const QNetworkProxy& through, std::shared_ptr<Strand> outcome,
              std::function<void(QTcpSocket&)> whenUp = {});
    /// Keeps what the link's owner may ask of a connected socket.
    void Linked(const QTcpSocket& socket);
    void Flush();
    void Read();
    void Ended();

    // On the workers: each runs the owner's callback unless the owner has gone. The callback is handed the owner as
    // it was when the callback began: a client that is being destroyed clears `client` while the callback runs.
    void DeliverBytes(const QByteArray& bytes);
    void DeliverConnect(bool ok);
    void DeliverEnd();
    void DeliverPoll();
    template <class Callback>
    void WithOwner(Callback&& callback);
    /// Makes the client's destructor wait for a running callback, unless it runs inside one.
    void ReleaseClient();
    /// Deletes the link object of an accepted or dialled link, after its last callback.
    void EndLink();
};

/// The threads and tables of the transport, started on first use.
class Engine {
public:
    static Engine& Get();
    /// At the end of the process, the threads stop before the tables that they use go.
    ~Engine();

    void Retain();
    void Release();
    bool Running() const { return m_sockets != nullptr; }
    /// The thread of the links that the listeners accept.
    SocketThread& Sockets() { return *m_sockets; }
    /// The thread of the listeners, which accept links and turn away those that come too fast.
    SocketThread& Listeners() { return *m_listeners; }
    /// The thread of the client links. Apart from the listeners', so that the two ends of a link within the process,
    /// and a client's and a server's traffic, are read and written side by side.
    SocketThread& ClientSockets() { return *m_clientSockets; }
    CallbackPool& Callbacks() { return *m_callbacks; }
    std::int64_t NextId() { return ++m_lastId; }

    void Register(const std::shared_ptr<Channel>& channel);
    void Unregister(std::int64_t id);
    std::shared_ptr<Channel> Find(std::int64_t id);
    std::shared_ptr<Channel> FindRoute(std::string_view route);
    std::vector<std::shared_ptr<Channel>> Channels(std::function<bool(const Channel&)> which = {});
    /// Counts the objects of the links accepted on a port, which outlive their place in the table until their last
    /// callback has run.
    void LinkMade(int port);
    void LinkDeleted(int port);

    bool Listen(unsigned short port, std::string_view name, CVZNetWorkServer::Factory makeLink,
                VZServerOptions options);
    bool StopListening(unsigned short port);
    std::int64_t Dial(const QString& host, unsigned port, std::unique_ptr<CVZNetWorkServer> link,
                      VZServerOptions options);

private:
    struct Server;
    /// On the sockets' thread: makes the link of a connection that the listener let through.
    void Accept(Server& server, qintptr handle);
    /// Makes room for a new link from `peer`, closing a link that waits where need be; false when the port is full of
    /// links that have been let in.
    bool MakeRoom(const Server& server, const QHostAddress& peer);
    /// Polls the port's links, and closes those that have waited too long to be let in.
    void PollLinks(const Server& server);
    /// Joins the threads, unless this runs on one of them: they then stay for the next user.
    void StopThreads(std::unique_lock<std::mutex> lock);

    std::mutex m_mutex;
    int m_users = 0;
    std::unique_ptr<CallbackPool> m_callbacks;
    std::unique_ptr<SocketThread> m_listeners, m_sockets, m_clientSockets;
    std::atomic<std::int64_t> m_lastId = 0;
    std::map<std::int64_t, std::weak_ptr<Channel>> m_channels;
    std::map<unsigned short, Server*> m_servers;  ///< the socket thread's, but for the keys
    std::map<int, int> m_linkObjects;             ///< by port
    std::condition_variable m_linkDeleted;
};

struct Engine::Server {
    std::string name;
    CVZNetWorkServer::Factory makeLink;
    VZServerOptions options;
    Listener* listener = nullptr;
    QTimer* poll = nullptr;
    unsigned short port = 0;
};

Channel::Channel(Engine& engine, SocketThread& sockets, int port, std::string serverName)
    : engine(engine), id(engine.NextId()), port(port), serverName(std::move(serverName)), sockets(sockets),
      data(std::make_shared<Strand>(engine.Callbacks())), events(std::make_shared<Strand>(engine.Callbacks()))
{
}

int Channel::Queue(const void* bytes, int length, bool onceConnected)
{
    if (length <= 0 || !bytes)
        return 0;
    {
        const std::lock_guard lock(mutex);
        if (!open || (onceConnected && !connected))
            return 0;
        unsent.Add(static_cast<const char*>(bytes), length);
    }
    PostFlush();
    return length;
}

int Channel::QueueShared(const VZSharedBytes& shared)
{
    const QByteArray& bytes = shared.m_data->bytes;
    if (bytes.isEmpty())
        return 0;
    {
        const std::lock_guard lock(mutex);
        if (!open)
            return 0;
        unsent.AddShared(bytes);
    }
    PostFlush();
    return static_cast<int>(bytes.size());
}

void Channel::PostFlush()
{
    if (!flushPosted.exchange(true))
        sockets.Post([self = shared_from_this()] { self->Flush(); });
}

void Channel::Close()
{
    sockets.Post([self = shared_from_this()] {
        if (!self->socket)
            return;
        self->Flush();
        {
            const std::lock_guard lock(self->mutex);
            self->open = false;
            // What the socket cannot take yet is still written before it closes.
            while (!self->unsent.Empty())
                self->unsent.WriteFront(*self->socket);
        }
        self->socket->disconnectFromHost();
    });
}

bool Channel::IsOpen() const
{
    const std::lock_guard lock(mutex);
    return open;
}

VZLinkInfo Channel::Info() const
{
    const std::lock_guard lock(mutex);
    char address[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    return {.id = id,
            .port = port,
            .serverName = serverName,
            .peer = std::string(address) + ":" + std::to_string(ntohs(peer.sin_port)),
            .route = route,
            .received = received,
            .sent = sent,
            .buffered = unsent.Messages(),
            .texts = texts,
            .counts = counts};
}

void Channel::Attach(QTcpSocket* newSocket)
{
    socket = newSocket;
    socket->setReadBufferSize(kMostUndelivered);
    // The socket keeps its link alive until it is deleted, which `Ended` or the end of the thread does.
    const auto self = shared_from_this();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [self] { self->Read(); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [self](qint64 bytes) {
        self->sent += bytes;
        self->Flush();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [self] { self->Ended(); });
}

void Channel::Dial(const QString& host, unsigned port, const QNetworkProxy& through, std::shared_ptr<Strand> outcome,
                   std::function<void(QTcpSocket&)> whenUp)
{
    auto* dialing = new QTcpSocket(&sockets.Context());
    dialing->setProxy(through);
    Attach(dialing);
    const auto self = shared_from_this();
    const auto fail = [self, outcome] {
        if (!self->socket || self->socket->state() == QAbstractSocket::ConnectedState)
            return;
        self->socket->abort();
        self->Ended();
        outcome->Post([self] { self->DeliverConnect(false); });
    };
    QObject::connect(dialing, &QTcpSocket::errorOccurred, dialing, fail);
    QTimer::singleShot(kConnectTimeout, dialing, fail);
    QObject::connect(dialing, &QTcpSocket::connected, dialing, [self, dialing, outcome, whenUp] {
        dialing->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        self->Linked(*dialing);
        self->Flush();
        outcome->Post([self] { self->DeliverConnect(true); });
        if (whenUp)
            whenUp(*dialing);
    });
    dialing->connectToHost(host, static_cast<quint16>(port));
}

void Channel::Linked(const QTcpSocket& linked)
{
    const std::lock_guard lock(mutex);
    connected = true;
    handle = static_cast<int>(linked.socketDescriptor());
    bool isIpv4 = false;
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(linked.peerAddress().toIPv4Address(&isIpv4));
    peer.sin_port = htons(linked.peerPort());
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(linked.localAddress().toIPv4Address(&isIpv4));
    own.sin_port = htons(linked.localPort());
}

void Channel::Flush()
{
    flushPosted = false;
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    // One block at a time out of the lock, so that senders on other threads never wait for the socket. Only this
    // thread takes blocks out, so they still reach the socket in the order queued.
    while (true) {
        QByteArray block;
        {
            const std::lock_guard lock(mutex);
            if (unsent.Empty() || socket->bytesToWrite() >= kMostUnwritten)
                return;
            block = unsent.TakeFront();
        }
        socket->write(block);
    }
}

void Channel::Read()
{
    if (!socket)
        return;
    if (undelivered > kMostUndelivered) {
        // Held before the count is looked at again: a delivery that brings it down in between either sees the hold
        // and has this read again, or is seen here.
        readHeld = true;
        if (undelivered > kMostUndelivered)
            return;
    }
    readHeld = false;
    // In one piece of the size that the socket holds: readAll grows its array step by step, copying it each time.
    const QByteArray bytes = socket->read(socket->bytesAvailable());
    if (bytes.isEmpty())
        return;
    received += bytes.size();
    undelivered += bytes.size();
    data->Post([self = shared_from_this(), bytes] { self->DeliverBytes(bytes); });
}

void Channel::Ended()
{
    const bool wasConnected = [this] {
        const std::lock_guard lock(mutex);
        open = false;
        unsent.Clear();
        return std::exchange(connected, false);
    }();
    if (socket)
        socket->deleteLater();
    socket = nullptr;
    engine.Unregister(id);
    if (wasConnected)
        data->Post([self = shared_from_this()] { self->DeliverEnd(); });
}

template <class Callback>
void Channel::WithOwner(Callback&& callback)
{
    CVZNetWorkServer* server = nullptr;
    CVZNetWorkClient* owner = nullptr;
    {
        const std::lock_guard lock(mutex);
        server = accepted.get();
        owner = client;
        if (!server && !owner)
            return;
        runners.push_back(std::this_thread::get_id());
    }
    callback(server, owner);
    const std::lock_guard lock(mutex);
    std::erase(runners, std::this_thread::get_id());
    ownerFree.notify_all();
}

void Channel::DeliverBytes(const QByteArray& bytes)
{
    WithOwner([&](CVZNetWorkServer* server, CVZNetWorkClient* owner) {
        if (server)
            server->OnReceive(bytes.constData(), static_cast<int>(bytes.size()));
        else
            owner->OnReceive(bytes.constData(), static_cast<int>(bytes.size()));
    });
    // Bytes held back in the socket come once the owner has caught up; none come while the engine stops.
    if ((undelivered -= bytes.size()) <= kMostUndelivered && readHeld && engine.Running())
        sockets.Post([self = shared_from_this()] {
            if (self->readHeld)
                self->Read();
        });
}

void Channel::DeliverConnect(bool ok)
{
    bool ours = false;
    WithOwner([&](CVZNetWorkServer* server, CVZNetWorkClient* owner) {
        ours = server != nullptr;
        if (server)
            server->OnConnect(ok);
        else
            owner->OnConnect(ok);
    });
    // A link of ours that did not come up ends here, as an accepted one ends after its close.
    if (!ok && ours)
        EndLink();
}

void Channel::DeliverEnd()
{
    WithOwner([&](CVZNetWorkServer* server, CVZNetWorkClient* owner) {
        if (server)
            server->OnClose();
        else
            owner->OnClose();
    });
    // The accepted link ends here, after its last callback, on its own strand.
    EndLink();
}

void Channel::EndLink()
{
    std::unique_ptr<CVZNetWorkServer> link;
    {
        const std::lock_guard lock(mutex);
        link = std::move(accepted);
    }
    if (link && port != 0) {
        link.reset();
        engine.LinkDeleted(port);
    }
}

void Channel::DeliverPoll()
{
    pollPending = false;
    WithOwner([&](CVZNetWorkServer* server, CVZNetWorkClient*) {
        if (server && IsOpen())
            server->OnPoll();
    });
}

void Channel::ReleaseClient()
{
    std::unique_lock lock(mutex);
    client = nullptr;
    ownerFree.wait(lock, [this] {
        return runners.empty() || (runners.size() == 1 && runners.front() == std::this_thread::get_id());
    });
}

Engine& Engine::Get()
{
    static Engine engine;
    return engine;
}

void Engine::Retain()
{
    const std::lock_guard lock(m_mutex);
    if (m_users++ == 0 && !m_sockets) {
        m_callbacks = std::make_unique<CallbackPool>(kCallbackWorkers);
        m_listeners = std::make_unique<SocketThread>();
        m_sockets = std::make_unique<SocketThread>();
        m_clientSockets = std::make_unique<SocketThread>();
    }
}

Engine::~Engine()
{
    StopThreads(std::unique_lock(m_mutex));
}

void Engine::Release()
{
    std::unique_lock lock(m_mutex);
    if (--m_users > 0)
        return;
    m_users = 0;
    // The client links that remain end with the last user, what they have queued written first. The references are
    // dropped once StopThreads has let go of the lock, since the last one deletes a link's object.
    std::vector<std::shared_ptr<Channel>> links;
    for (const auto& [id, entry] : m_channels) {
        if (auto link = entry.lock())
            links.push_back(std::move(link));
    }
    for (const auto& link : links) {
        if (link->port == 0)
            link->Close();
    }
    StopThreads(std::move(lock));
}

void Engine::StopThreads(std::unique_lock<std::mutex> lock)
{
    if (!m_sockets || m_callbacks->IsWorker() || m_sockets->IsCurrent() || m_clientSockets->IsCurrent() ||
        m_listeners->IsCurrent())
        return;
    std::unique_ptr<SocketThread> listeners = std::move(m_listeners);
    std::unique_ptr<SocketThread> clientSockets = std::move(m_clientSockets);
    std::unique_ptr<SocketThread> sockets = std::move(m_sockets);
    std::unique_ptr<CallbackPool> callbacks = std::move(m_callbacks);
    // Joined outside the lock, which the sockets that end on the way out still take. The listeners go first, as they
    // hand their links to the sockets' thread.
    lock.unlock();
    listeners.reset();
    clientSockets.reset();
    sockets.reset();
    callbacks.reset();
}

void Engine::Register(const std::shared_ptr<Channel>& channel)
{
    const std::lock_guard lock(m_mutex);
    m_channels[channel->id] = channel;
}

void Engine::Unregister(std::int64_t id)
{
    const std::lock_guard lock(m_mutex);
    m_channels.erase(id);
}

void Engine::LinkMade(int port)
{
    const std::lock_guard lock(m_mutex);
    ++m_linkObjects[port];
}

void Engine::LinkDeleted(int port)
{
    {
        const std::lock_guard lock(m_mutex);
        if (--m_linkObjects[port] == 0)
            m_linkObjects.erase(port);
    }
    m_linkDeleted.notify_all();
}

std::shared_ptr<Channel> Engine::Find(std::int64_t id)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_channels.find(id);
    return found == m_channels.end() ? nullptr : found->second.lock();
}

std::shared_ptr<Channel> Engine::FindRoute(std::string_view route)
{
    for (const auto& channel : Channels([route](const Channel& channel) {
             const std::lock_guard lock(channel.mutex);
             return channel.route == route;
         }))
        return channel;
    return nullptr;
}

std::vector<std::shared_ptr<Channel>> Engine::Channels(std::function<bool(const Channel&)> which)
{
    std::vector<std::shared_ptr<Channel>> channels;
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& [id, weak] : m_channels) {
            if (auto channel = weak.lock())
                channels.push_back(std::move(channel));
        }
    }
    if (which)
        std::erase_if(channels, [&](const auto& channel) { return !which(*channel); });
    return channels;
}

bool Engine::Listen(unsigned short port, std::string_view name, CVZNetWorkServer::Factory makeLink,
                    VZServerOptions options)
{
    Retain();
    auto server = std::make_unique<Server>(Server{std::string(name), std::move(makeLink), options});
    server->port = port;
    bool taken = false;
    {
        const std::lock_guard lock(m_mutex);
        taken = m_servers.contains(server->port);
    }
    if (taken) {
        Release();
        return false;
    }
    Server* kept = server.get();
    const bool listening = Listeners().Call<bool>([this, kept] {
        auto* listener = new Listener(
            &Listeners().Context(), kept->options.connectsPerSecondPerAddress,
            [this, kept](qintptr handle) { Sockets().Post([this, kept, handle] { Accept(*kept, handle); }); });
        // A burst of connections, such as every terminal coming back after the server restarted, waits in the
        // system rather than being turned back there to try again a second later.
        listener->setListenBacklogSize(kept->options.maxLinks);
        const QHostAddress address = kept->options.loopbackOnly ? QHostAddress::LocalHost : QHostAddress::Any;
        if (!listener->listen(address, kept->port)) {
            delete listener;
            return false;
        }
        kept->listener = listener;
        return true;
    });
    if (listening) {
        server.release();
        Sockets().Call<bool>([this, kept] {
            kept->poll = new QTimer(&Sockets().Context());
            QObject::connect(kept->poll, &QTimer::timeout, kept->poll, [this, kept] { PollLinks(*kept); });
            kept->poll->start(std::max(kept->options.pollMilliseconds, 1));
            return true;
        });
        const std::lock_guard lock(m_mutex);
        m_servers[kept->port] = kept;
    }
    if (!listening)
        Release();
    return listening;
}

void Engine::PollLinks(const Server& server)
{
    const auto now = std::chrono::steady_clock::now();
    for (const auto& channel : Channels([&server](const Channel& channel) { return channel.port == server.port; })) {
        if (!channel->admitted && channel->IsLive() && now > channel->admitBy) {
            channel->socket->abort();
            continue;
        }
        if (!channel->pollPending.exchange(true))
            channel->data->Post([channel] { channel->DeliverPoll(); });
    }
}

namespace {

/// Of links that wait, in the order of their ids, the one that has waited longest of the address that has most of
/// them waiting: a peer that opens links from many addresses gives way before a terminal that waits alone.
Channel* LongestWaitingOfBusiestAddress(const std::vector<Channel*>& waiting)
{
    QHash<QHostAddress, std::pair<int, Channel*>> byAddress;
    for (Channel* channel : waiting) {
        auto& [count, longest] = byAddress[channel->peerAddress];
        if (count++ == 0)
            longest = channel;
    }
    std::pair<int, Channel*> busiest{0, nullptr};
    // Of addresses with as many waiting, the one whose link has waited longest.
    for (Channel* channel : waiting) {
        if (const auto& address = byAddress[channel->peerAddress]; address.first > busiest.first)
            busiest = address;
    }
    return busiest.second;
}

}  // namespace

// The table is in the order of the ids, so the first link that waits has waited longest.
bool Engine::MakeRoom(const Server& server, const QHostAddress& peer)
{
    const VZServerOptions& options = server.options;
    const auto links =
        Channels([&server](const Channel& channel) { return channel.port == server.port && channel.IsLive(); });
    const bool full = std::ssize(links) >= options.maxLinks;
    if (options.admitMilliseconds <= 0)
        return !full;
    std::vector<Channel*> waiting, waitingThere;
    for (const auto& channel : links) {
        if (channel->admitted)
            continue;
        waiting.push_back(channel.get());
        if (channel->peerAddress == peer)
            waitingThere.push_back(channel.get());
    }
    Channel* givesWay = nullptr;
    if (!waitingThere.empty() && std::ssize(waitingThere) >= std::max(options.maxWaitingPerAddress, 1))
        givesWay = waitingThere.front();
    else if (!waiting.empty() && (full || std::ssize(waiting) >= std::max(options.maxWaiting, 1)))
        givesWay = LongestWaitingOfBusiestAddress(waiting);
    if (!givesWay)
        return !full;
    givesWay->socket->abort();
    return true;
}

void Engine::Accept(Server& server, qintptr handle)
{
    auto* socket = new QTcpSocket(&Sockets().Context());
    if (!socket->setSocketDescriptor(handle)) {
        ::close(static_cast<int>(handle));
        socket->deleteLater();
        return;
    }
    if (!MakeRoom(server, socket->peerAddress())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto channel = std::make_shared<Channel>(*this, Sockets(), server.port, server.name);
    channel->peerAddress = socket->peerAddress();
    channel->admitted = server.options.admitMilliseconds <= 0;
    channel->admitBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(server.options.admitMilliseconds);
    t_accepting = channel;
    channel->accepted = server.makeLink();
    t_accepting.reset();
    if (!channel->accepted->m_channel)
        channel->accepted->m_channel = channel;
    LinkMade(server.port);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    channel->open = true;
    channel->Linked(*socket);
    channel->Attach(socket);
    Register(channel);
    // Bytes that came with the connection are read once the signals are in place.
    channel->Read();
}

std::int64_t Engine::Dial(const QString& host, unsigned port, std::unique_ptr<CVZNetWorkServer> link,
                          VZServerOptions options)
{
    auto channel = std::make_shared<Channel>(*this, ClientSockets(), 0, std::string());
    channel->accepted = std::move(link);
    channel->accepted->m_channel = channel;
    channel->open = true;
    Register(channel);
    // Its connect, bytes and polls come one after the other, as an accepted link's do.
    const QNetworkProxy through = options.proxy ? QtProxy(*options.proxy) : QNetworkProxy(QNetworkProxy::NoProxy);
    channel->sockets.Post([channel, host, port, through, pollMilliseconds = std::max(options.pollMilliseconds, 1)] {
        channel->Dial(host, port, through, channel->data, [channel, pollMilliseconds](QTcpSocket& socket) {
            auto* poll = new QTimer(&socket);
            QObject::connect(poll, &QTimer::timeout, &socket, [channel] {
                if (!channel->pollPending.exchange(true))
                    channel->data->Post([channel] { channel->DeliverPoll(); });
            });
            poll->start(pollMilliseconds);
        });
    });
    return channel->id;
}

bool Engine::StopListening(unsigned short port)
{
    if (!Running())
        return false;
    Server* server = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_servers.find(port);
        if (found == m_servers.end())
            return false;
        server = found->second;
        m_servers.erase(found);
    }
    // The listener hands on no more links once it is gone; those it handed on are made before the server goes.
    Listeners().Call<bool>([server] {
        delete server->listener;
        return true;
    });
    const bool stopped = Sockets().Call<bool>([this, port, server] {
        delete server->poll;
        delete server;
        for (const auto& channel : Channels([port](const Channel& channel) { return channel.port == port; })) {
            if (channel->socket)
                channel->socket->abort();
        }
        return true;
    });
    if (!stopped)
        return false;
    // The owner may free what its links use once this returns. A callback that stops the port cannot wait for
    // the link that it runs for.
    if (!Callbacks().IsWorker()) {
        std::unique_lock lock(m_mutex);
        m_linkDeleted.wait(lock, [this, port] { return !m_linkObjects.contains(port); });
    }
    Release();
    return true;
}

}  // namespace net

using net::Engine;

CVZNetWorkServer::CVZNetWorkServer() : m_channel(std::exchange(net::t_accepting, nullptr)) {}
CVZNetWorkServer::~CVZNetWorkServer() = default;

bool CVZNetWorkServer::CreateServer(unsigned short port, std::string_view name, Factory makeLink,
                                    VZServerOptions options)
{
    return makeLink && Engine::Get().Listen(port, name, std::move(makeLink), options);
}

std::int64_t CVZNetWorkServer::CreateLink(const char* ip, unsigned port, std::unique_ptr<CVZNetWorkServer> link,
                                          VZServerOptions options)
{
    Engine& engine = Engine::Get();
    if (!link || !engine.Running() || !ip || !*ip || port == 0 || port > 65535)
        return 0;
    return engine.Dial(QString::fromUtf8(ip), port, std::move(link), options);
}

bool CVZNetWorkServer::DestroyServer(unsigned short port)
{
    return Engine::Get().StopListening(port);
}

int CVZNetWorkServer::SendData(std::int64_t id, const void* data, int length)
{
    if (!Engine::Get().Running())
        return 0;
    // A thread mostly answers the link that it was just given bytes from: the last link found is kept, so that a
    // burst of answers does not take the table's lock for each. A link that has ended refuses in Queue, as one that
    // is no longer in the table would.
    thread_local std::int64_t lastId = 0;
    thread_local std::weak_ptr<net::Channel> lastFound;
    std::shared_ptr<net::Channel> channel = id == lastId ? lastFound.lock() : nullptr;
    if (!channel) {
        channel = Engine::Get().Find(id);
        lastId = channel ? id : 0;
        lastFound = channel;
    }
    return channel ? channel->Queue(data, length) : 0;
}

int CVZNetWorkServer::SendToRoute(std::string_view route, const void* data, int length)
{
    const auto channel = Engine::Get().Running() && !route.empty() ? Engine::Get().FindRoute(route) : nullptr;
    return channel ? channel->Queue(data, length) : 0;
}

VZSharedBytes::VZSharedBytes(const void* data, int length)
    : m_data(std::make_shared<const Data>(QByteArray(static_cast<const char*>(data), std::max(length, 0))))
{
}

VZSharedBytes::~VZSharedBytes() = default;
VZSharedBytes::VZSharedBytes(const VZSharedBytes&) = default;
VZSharedBytes& VZSharedBytes::operator=(const VZSharedBytes&) = default;

int VZSharedBytes::size() const
{
    return static_cast<int>(m_data->bytes.size());
}

std::vector<VZLinkInfo> CVZNetWorkServer::Links()
{
    std::vector<VZLinkInfo> links;
    for (const auto& channel : Engine::Get().Channels())
        links.push_back(channel->Info());
    return links;
}

std::int64_t CVZNetWorkServer::GetId() const
{
    return m_channel->id;
}

int CVZNetWorkServer::Send(const void* data, int length)
{
    return m_channel->Queue(data, length);
}

int CVZNetWorkServer::Send(const VZSharedBytes& bytes)
{
    return m_channel->QueueShared(bytes);
}

void CVZNetWorkServer::Close()
{
    m_channel->Close();
}

void CVZNetWorkServer::Admit()
{
    m_channel->admitted = true;
}

sockaddr_in CVZNetWorkServer::GetPeerAddr() const
{
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->peer;
}

sockaddr_in CVZNetWorkServer::GetOwnAddr() const
{
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->own;
}

int CVZNetWorkServer::GetSocketHandle() const
{
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->handle;
}

int CVZNetWorkServer::GetBufferDataCount() const
{
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->unsent.Messages();
}

void CVZNetWorkServer::SetRouteName(std::string_view route)
{
    const std::lock_guard lock(m_channel->mutex);
    m_channel->route = route;
}

void CVZNetWorkServer::SetLinkText(int slot, std::string_view text)
{
    const std::lock_guard lock(m_channel->mutex);
    m_channel->texts[slot] = text;
}

void CVZNetWorkServer::AddLinkCount(int slot, std::int64_t amount)
{
    const std::lock_guard lock(m_channel->mutex);
    m_channel->counts[slot] += amount;
}

VZNetWorkUse::VZNetWorkUse()
{
    Engine::Get().Retain();
}

VZNetWorkUse::~VZNetWorkUse()
{
    Engine::Get().Release();
}

CVZNetWorkClient::CVZNetWorkClient() = default;

CVZNetWorkClient::~CVZNetWorkClient()
{
    EndCallbacks();
}

void CVZNetWorkClient::EndCallbacks()
{
    Disconnect();
    if (m_channel)
        m_channel->ReleaseClient();
}

bool CVZNetWorkClient::Init()
{
    Engine::Get().Retain();
    return true;
}

bool CVZNetWorkClient::UnInit()
{
    Engine& engine = Engine::Get();
    if (!engine.Running())
        return false;
    engine.Release();
    return true;
}

bool CVZNetWorkClient::Connect(const char* ip, unsigned port, bool)
{
    return Start(ip, port, nullptr);
}

bool CVZNetWorkClient::Connect(const char* ip, unsigned port, VZProxyKind kind, const char* proxyAddress,
                               unsigned proxyPort, const char* user, const char* password, bool)
{
    if (kind == VZProxyKind::Socks4 || !proxyAddress)
        return false;
    const net::ProxySetting proxy{kind, proxyAddress, proxyPort, user ? user : "", password ? password : ""};
    return Start(ip, port, &proxy);
}

bool CVZNetWorkClient::Start(const char* ip, unsigned port, const net::ProxySetting* proxy)
{
    Engine& engine = Engine::Get();
    if (!engine.Running() || !ip || !*ip || port == 0 || port > 65535)
        return false;
    if (m_channel) {
        const std::lock_guard lock(m_channel->mutex);
        if (m_channel->open)
            return false;
    }
    if (m_channel)
        m_channel->ReleaseClient();
    m_peerIp = ip;
    m_peerPort = port;
    m_channel = std::make_shared<net::Channel>(engine, engine.ClientSockets(), 0, std::string());
    m_channel->client = this;
    m_channel->open = true;
    QNetworkProxy through(QNetworkProxy::NoProxy);
    if (proxy)
        through =
            QNetworkProxy(proxy->kind == VZProxyKind::Http ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy,
                          QString::fromStdString(proxy->host), static_cast<quint16>(proxy->port),
                          QString::fromStdString(proxy->user), QString::fromStdString(proxy->password));
    engine.Register(m_channel);
    m_channel->sockets.Post([channel = m_channel, host = QString::fromStdString(m_peerIp), port, through] {
        channel->Dial(host, port, through, channel->events);
    });
    return true;
}

bool CVZNetWorkClient::IsConnected() const
{
    if (!m_channel)
        return false;
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->connected;
}

int CVZNetWorkClient::Send(const void* data, int length)
{
    return m_channel ? m_channel->Queue(data, length, true) : 0;
}

bool CVZNetWorkClient::Disconnect(bool)
{
    if (!m_channel || !Engine::Get().Running())
        return false;
    {
        const std::lock_guard lock(m_channel->mutex);
        if (!m_channel->open && !m_channel->connected)
            return false;
    }
    m_channel->Close();
    return true;
}

const char* CVZNetWorkClient::GetPeerIp() const
{
    return m_peerIp.empty() ? nullptr : m_peerIp.c_str();
}

unsigned CVZNetWorkClient::GetPeerPort() const
{
    return m_peerPort;
}

sockaddr_in CVZNetWorkClient::GetPeerAddr() const
{
    if (!m_channel)
        return {};
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->peer;
}

sockaddr_in CVZNetWorkClient::GetOwnAddr() const
{
    if (!m_channel)
        return {};
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->own;
}

int CVZNetWorkClient::GetSocketHanle() const
{
    if (!m_channel)
        return -1;
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->handle;
}

}  // namespace tt

// The listeners: each port's own on the listeners' thread, which turns an address that connects too fast away and
// hands the other connections to the sockets' thread, where they become links.

#include "platform/sockets/Channel.h"
#include "platform/sockets/Engine.h"

#include <QTcpServer>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>

namespace tt::net {
namespace {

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

}  // namespace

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

}  // namespace tt::net

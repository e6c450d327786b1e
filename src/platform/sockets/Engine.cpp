// The engine's threads, from the first user to the last, its table of links, and the links that it dials.

#include "platform/sockets/Engine.h"

#include "platform/sockets/Channel.h"
#include "platform/sockets/Proxies.h"

#include <QTimer>

namespace tt::net {
namespace {

constexpr int kCallbackWorkers = 4;

}  // namespace

thread_local std::shared_ptr<Channel> t_accepting;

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
        // A flood of connects keeps the listeners' thread busy, and no other: their names say which is which.
        m_listeners = std::make_unique<SocketThread>("net listeners");
        m_sockets = std::make_unique<SocketThread>("net sockets");
        m_clientSockets = std::make_unique<SocketThread>("net clients");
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

}  // namespace tt::net

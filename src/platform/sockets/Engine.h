#pragma once

// The transport's engine: its threads and its table of links, started with the first user and stopped with the last,
// and the ports it listens on.

#include "frameworkapi/net/VZNetWork.h"
#include "platform/sockets/NetWorkers.h"

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QHostAddress;
class QString;
class QTimer;

namespace tt::net {

struct Channel;
class Listener;

/// The channel of the link that Accept() is making, which the link holds from its first moment: a link may make
/// itself known to other threads in its constructor, which could then reach its channel before Accept() hands it over.
extern thread_local std::shared_ptr<Channel> t_accepting;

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

}  // namespace tt::net

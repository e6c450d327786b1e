// The transport's own classes as their users see them: ports and their links, client links, and the bytes that
// several links send.

#include "frameworkapi/net/VZNetWork.h"

#include "platform/sockets/Channel.h"
#include "platform/sockets/Engine.h"

#include <QNetworkProxy>

namespace tt {
namespace net {

struct ProxySetting {
    VZProxyKind kind;
    std::string host;
    unsigned port;
    std::string user;
    std::string password;
};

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

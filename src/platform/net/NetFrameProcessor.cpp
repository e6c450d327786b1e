#include "frameworkapi/net/NetFrameProcessor.h"

#include "base/Clock.h"
#include "base/Text.h"
#include "frameworkapi/ui/Application.h"
#include "platform/net/Socks4.h"
#include "platform/sockets/Proxies.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace tt {
namespace {

/// So much is handled in one turn, so that a flood leaves time for the windows.
constexpr qint64 kBytesPerTurn = 256 << 10;
/// Beyond this, the other end has to wait.
constexpr qint64 kMostUnread = 8 << 20;
/// While the socket holds this much, messages stay in the queue, where newer ones can replace them.
constexpr qint64 kMostUnwritten = 16 << 10;

}  // namespace

struct CVQNetFrameProcessor::Link {
    struct Message {
        int key;
        Bytes bytes;
    };

    NetAddress address;
    std::unique_ptr<QTcpSocket> socket;
    LinkStatus status = LinkStatus::Linking;
    std::int64_t started = 0;
    std::optional<int> handshake;
    /// Through a SOCKS 4 proxy: the request, sent once the proxy's link is up, and what came of the answer.
    struct Socks4Greeting {
        Bytes request;
        bool sent = false;
        Bytes answer;
    };
    std::optional<Socks4Greeting> socks4;
    bool receiving = false;
    std::atomic<bool> posted = false;
    /// What a turn reads, kept from turn to turn and grown to the most read: a block of some hundred kilobytes is
    /// mapped from the system and unmapped again, and each of those waits for the lock of the address space, which
    /// other threads hold as they map, unmap and take in pages of files (234 ms on the window thread of a soak).
    std::vector<char> received;
    std::mutex unsentMutex;
    std::deque<Message> unsent;
};

CVQNetFrameProcessor::CVQNetFrameProcessor() : m_link(std::make_unique<Link>()) {}

CVQNetFrameProcessor::~CVQNetFrameProcessor()
{
    DisconnectIPServer();
}

const NetAddress& CVQNetFrameProcessor::Address() const
{
    return m_link->address;
}

std::string CVQNetFrameProcessor::GetIPAddress() const
{
    return m_link->socket ? m_link->socket->localAddress().toString().toStdString() : std::string();
}

LinkStatus CVQNetFrameProcessor::GetLinkingStatus() const
{
    return m_link->status;
}

std::optional<int> CVQNetFrameProcessor::GetLinkSpeed() const
{
    return m_link->handshake;
}

void CVQNetFrameProcessor::Open(NetAddress address)
{
    m_link->address = std::move(address);
    m_link->socket = std::make_unique<QTcpSocket>();
    QTcpSocket* socket = m_link->socket.get();
    QString host = QString::fromStdString(ToUtf8(Address().host));
    quint16 port = static_cast<quint16>(Address().port);
    // A link's own proxy was chosen for it; the user's is not for this computer.
    const bool local = host == "localhost" || QHostAddress(host).isLoopback();
    const std::optional<LinkProxy> proxy = Address().proxy ? Address().proxy
                                           : local         ? std::nullopt
                                                           : platform::UserProxy();
    if (proxy && proxy->kind == LinkProxy::Kind::Socks4) {
        // The sockets speak no SOCKS 4: the link goes to the proxy, which is asked for the server once it is up.
        m_link->socks4 = Link::Socks4Greeting{platform::Socks4Request(host.toStdString(), port, proxy->user)};
        socket->setProxy(QNetworkProxy::NoProxy);
        host = QString::fromStdString(ToUtf8(proxy->host));
        port = static_cast<quint16>(proxy->port);
    } else if (proxy) {
        socket->setProxy(QtProxy(*proxy));
    } else if (local) {
        socket->setProxy(QNetworkProxy::NoProxy);
    }
    socket->setReadBufferSize(kMostUnread);

    // No handler runs inside a signal of the socket, so any of them may delete it.
    const auto wake = [this] { ServeLater(); };
    QObject::connect(socket, &QTcpSocket::stateChanged, socket, wake);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, wake);
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, wake);
    QObject::connect(socket, &QTcpSocket::hostFound, socket, [this] { m_link->started = Clock::Ticks(); });
    m_link->started = Clock::Ticks();
    socket->connectToHost(host, port);
}

void CVQNetFrameProcessor::Send(Bytes message, int key)
{
    const std::lock_guard lock(m_link->unsentMutex);
    if (key != kNoKey)
        std::erase_if(m_link->unsent, [key](const Link::Message& older) { return older.key == key; });
    m_link->unsent.push_back({key, std::move(message)});
    ServeLater();
}

void CVQNetFrameProcessor::DisconnectIPServer()
{
    m_link->status = LinkStatus::Failed;
    if (const auto socket = std::move(m_link->socket))
        socket->disconnect();
}

void CVQNetFrameProcessor::DeleteThisNetFrameProcessor()
{
    if (m_link->status == LinkStatus::Failed)
        return;
    DisconnectIPServer();
    PostToUiThread([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->OnConnectionClosed(false);
    });
}

void CVQNetFrameProcessor::ServeLater()
{
    if (m_link->posted.exchange(true))
        return;
    PostToUiThread([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->Serve();
    });
}

void CVQNetFrameProcessor::Serve()
{
    Link& link = *m_link;
    link.posted = false;
    if (!link.socket || link.receiving)
        return;

    if (link.status == LinkStatus::Linking && link.socket->state() == QAbstractSocket::ConnectedState) {
        if (link.socks4 && !PassedSocks4())
            return;
        link.status = LinkStatus::Linked;
        link.handshake = static_cast<int>(Clock::Ticks() - link.started);
        link.socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        link.socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        ServeLater();
        OnConnected();
        return;
    }

    WriteUnsent();
    if (link.status == LinkStatus::Linked && link.socket->bytesAvailable() > 0) {
        const auto wanted = static_cast<std::size_t>(std::min(link.socket->bytesAvailable(), kBytesPerTurn));
        if (link.received.size() < wanted)
            link.received.resize(wanted);
        const qint64 read = link.socket->read(link.received.data(), static_cast<qint64>(wanted));
        link.receiving = true;
        OnReceiveData(BytesOfAll(std::span(link.received).first(static_cast<std::size_t>(std::max<qint64>(read, 0)))));
        link.receiving = false;
        ServeLater();
    } else if (link.socket->state() == QAbstractSocket::UnconnectedState) {
        const bool wasLinked = link.status == LinkStatus::Linked;
        const bool unknownHost = link.socket->error() == QAbstractSocket::HostNotFoundError;
        DisconnectIPServer();
        if (wasLinked)
            OnConnectionClosed(true);
        else if (unknownHost)
            link.status = LinkStatus::Unreachable;
    }
}

bool CVQNetFrameProcessor::PassedSocks4()
{
    Link::Socks4Greeting& greeting = *m_link->socks4;
    QTcpSocket& socket = *m_link->socket;
    if (!std::exchange(greeting.sent, true))
        socket.write(reinterpret_cast<const char*>(greeting.request.data()), std::ssize(greeting.request));
    const QByteArray more = socket.read(static_cast<qint64>(platform::kSocks4AnswerSize - greeting.answer.size()));
    greeting.answer.insert(greeting.answer.end(), more.begin(), more.end());
    if (greeting.answer.size() < platform::kSocks4AnswerSize)
        return false;
    if (!platform::Socks4Granted(greeting.answer)) {
        // The proxy would not reach the server: the link fails as a refused connect does.
        socket.abort();
        ServeLater();
        return false;
    }
    m_link->socks4.reset();
    return true;
}

void CVQNetFrameProcessor::WriteUnsent()
{
    QTcpSocket& socket = *m_link->socket;
    const std::lock_guard lock(m_link->unsentMutex);
    auto& unsent = m_link->unsent;
    while (!unsent.empty() && socket.state() == QAbstractSocket::ConnectedState &&
           socket.bytesToWrite() < kMostUnwritten) {
        const std::string_view bytes = TextOf(unsent.front().bytes);
        socket.write(bytes.data(), std::ssize(bytes));
        unsent.pop_front();
    }
}

}  // namespace tt

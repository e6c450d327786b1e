// The link's own work: queueing and writing on its socket's thread, reading within what its owner keeps up with, and
// running the owner's callbacks on the workers in order.

#include "platform/sockets/Channel.h"

#include "platform/sockets/Engine.h"

#include <QTimer>
#include <arpa/inet.h>

namespace tt::net {
namespace {

/// While the socket holds this much, messages stay in the queue and count as buffered.
constexpr qint64 kMostUnwritten = 64 << 10;
/// Received bytes not yet handed to the link's owner; beyond this the socket is left to fill and the other end
/// has to wait.
constexpr qint64 kMostUndelivered = 4 << 20;
/// A connect that has not ended by then has failed.
constexpr int kConnectTimeout = 20000;

}  // namespace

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

}  // namespace tt::net

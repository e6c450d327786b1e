#pragma once

// One link of the transport: the messages that wait to be written, and the channel that carries a link between its
// socket on a socket thread and its owner's callbacks on the workers.

#include "frameworkapi/net/VZNetWork.h"
#include "platform/sockets/NetWorkers.h"

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpSocket>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <thread>
#include <vector>

namespace tt {

struct VZSharedBytes::Data {
    QByteArray bytes;
};

namespace net {

/// Messages queued one after another share a block up to this size, so that a burst of small messages costs one
/// allocation and one socket write per block.
constexpr qsizetype kBlockBytes = 64 << 10;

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

}  // namespace net
}  // namespace tt

#pragma once

// The TCP transport under the network frame: client links, and listening ports whose accepted links are objects of
// the caller's class. Its callbacks run on the transport's workers, never on the window thread; those of one link
// come one at a time and in order, and a client's `OnConnect` runs apart from its received bytes, so that it may
// wait for a greeting that they bring.

#include "base/Export.h"
#include "frameworkapi/net/LinkProxy.h"

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

namespace net {
struct Channel;
struct ProxySetting;
class Engine;
}  // namespace net

/// The proxies that a client link can go through, numbered as the link settings pass them on.
enum class VZProxyKind : int { Socks4 = 0, Socks5 = 2, Http = 3 };

/// How a listening port takes its links.
struct VZServerOptions {
    int maxLinks = 1200;                  ///< further links are closed as soon as they come
    int pollMilliseconds = 20;            ///< how often `OnPoll` runs on each link
    std::optional<LinkProxy> proxy = {};  ///< what a link that `CreateLink` opens goes through; else none
    /// A link that its owner has not let in (`Admit`) within this time is closed; with 0 each is let in as it comes.
    int admitMilliseconds = 0;
    /// Of the links that wait to be let in, at most so many in all and so many from one address. A new link beyond
    /// either limit closes the one that has waited longest, of its address or of the address that has most links
    /// waiting, and so does a new link at `maxLinks`: a peer that only opens links, from one address or many, shuts
    /// out nobody but itself, and never a link that has been let in.
    int maxWaiting = 256;
    int maxWaitingPerAddress = 32;
    /// An address that opens links faster than so many a second, bursts of as many aside, is turned away as each one
    /// connects, before it costs any of the places above, for as long as it keeps up that pace: what it tries counts,
    /// whether it is let in or not. 0: any pace.
    int connectsPerSecondPerAddress = 0;
    /// Listens on this machine's loopback address alone, for a server that only its own programs may reach.
    bool loopbackOnly = false;
};

/// Bytes that many links send as they are: copied once when made, and queued on each link without a copy.
class TT_API VZSharedBytes {
public:
    VZSharedBytes(const void* data, int length);
    ~VZSharedBytes();
    VZSharedBytes(const VZSharedBytes&);
    VZSharedBytes& operator=(const VZSharedBytes&);

    int size() const;

private:
    friend struct net::Channel;
    struct Data;
    std::shared_ptr<const Data> m_data;
};

/// One line of the link list.
struct VZLinkInfo {
    std::int64_t id = 0;
    int port = 0;                         ///< the listening port that took it; 0 for a client link
    std::string serverName;               ///< the listening port's name
    std::string peer;                     ///< "address:port"
    std::string route;                    ///< the name under which messages reach it
    std::int64_t received = 0, sent = 0;  ///< bytes
    int buffered = 0;                     ///< messages that wait to be written
    std::map<int, std::string> texts;     ///< what the link's owner shows of it, by slot
    std::map<int, std::int64_t> counts;   ///< what the link's owner counts of it, by slot
};

/// One accepted link. The transport makes it from the class given to `CreateServer`, and deletes it after its
/// `OnClose`, when no callback of it runs any more.
class TT_API CVZNetWorkServer {
public:
    using Factory = std::function<std::unique_ptr<CVZNetWorkServer>()>;

    CVZNetWorkServer();
    virtual ~CVZNetWorkServer();
    CVZNetWorkServer(const CVZNetWorkServer&) = delete;
    CVZNetWorkServer& operator=(const CVZNetWorkServer&) = delete;

    /// Listens on a port of every address; false when the port is taken or already ours.
    static bool CreateServer(unsigned short port, std::string_view name, Factory makeLink,
                             VZServerOptions options = {});
    template <class Link>
    static bool CreateServer(unsigned short port, std::string_view name, VZServerOptions options = {})
    {
        return CreateServer(
            port, name, [] { return std::make_unique<Link>(); }, options);
    }
    /// Opens a link to a server that is served by `link` as if it had been accepted: it is polled once it is up, and
    /// deleted after its `OnClose`, or after its `OnConnect` when it does not come up. The link's id, or 0 when it
    /// cannot start: also while the transport does not run (`VZNetWorkUse`).
    static std::int64_t CreateLink(const char* ip, unsigned port, std::unique_ptr<CVZNetWorkServer> link,
                                   VZServerOptions options = {});
    /// Stops listening and closes the port's links, and returns once their objects are deleted (at once from inside a
    /// link's callback); false when nothing listened there.
    static bool DestroyServer(unsigned short port);
    /// Queues bytes on the link of that id; the length, or 0 when no such link is open.
    static int SendData(std::int64_t id, const void* data, int length);
    /// The same to the link that carries this route name.
    static int SendToRoute(std::string_view route, const void* data, int length);
    /// Every open link, of every port and of the clients.
    static std::vector<VZLinkInfo> Links();

    /// Unique among all links of this run, never reused.
    std::int64_t GetId() const;
    /// Queues bytes, from any thread; the length, or 0 once the link is closing.
    int Send(const void* data, int length);
    /// The same without copying them.
    int Send(const VZSharedBytes& bytes);
    /// Writes what is queued, then ends the link.
    void Close();
    /// Lets the link in for good, on a port that has links wait (`admitMilliseconds`): it is no longer closed for
    /// having waited, nor to make room for a new one.
    void Admit();
    sockaddr_in GetPeerAddr() const;
    /// This end's address and port.
    sockaddr_in GetOwnAddr() const;
    int GetSocketHandle() const;
    /// Messages queued and not yet handed to the socket: how far the other end lags.
    int GetBufferDataCount() const;
    /// The name under which `SendToRoute` finds this link; empty for none.
    void SetRouteName(std::string_view route);
    /// What the link list shows of this link.
    void SetLinkText(int slot, std::string_view text);
    void AddLinkCount(int slot, std::int64_t amount);

protected:
    /// The next bytes of the stream, cut anywhere.
    virtual void OnReceive(const void* /*data*/, int /*length*/) {}
    /// Of a link that `CreateLink` opened: whether it came up. It comes before the link's first bytes and polls.
    virtual void OnConnect(bool /*connected*/) {}
    /// The link has ended; nothing of it follows.
    virtual bool OnClose() { return true; }
    /// Runs every `pollMilliseconds` while the link is open, between received bytes.
    virtual void OnPoll() {}

private:
    friend struct net::Channel;
    friend class net::Engine;
    std::shared_ptr<net::Channel> m_channel;
};

/// Keeps the transport running while it lives, for the links that `CreateLink` opens, as `CVZNetWorkClient::Init`
/// does for a client; made and ended on the window thread, so that the last user's end can stop the transport's
/// threads.
class TT_API VZNetWorkUse {
public:
    VZNetWorkUse();
    ~VZNetWorkUse();
    VZNetWorkUse(const VZNetWorkUse&) = delete;
    VZNetWorkUse& operator=(const VZNetWorkUse&) = delete;
};

/// One outgoing link.
class TT_API CVZNetWorkClient {
public:
    CVZNetWorkClient();
    /// Closes the link and waits for a running callback of it, unless called from inside one.
    virtual ~CVZNetWorkClient();
    CVZNetWorkClient(const CVZNetWorkClient&) = delete;
    CVZNetWorkClient& operator=(const CVZNetWorkClient&) = delete;

    /// Starts the client side for one more user; `Connect` fails before the first.
    static bool Init();
    /// Ends one user's `Init`; the links of the others stay. The last user's end, of this or of a listening port or
    /// `VZNetWorkUse`, closes the client links that remain and stops the threads.
    static bool UnInit();

    /// Starts to connect; true when started. `OnConnect` tells how it ended. The flag is kept for the callers.
    bool Connect(const char* ip, unsigned port, bool flag = false);
    /// The same through a proxy. SOCKS 4 is not offered: false.
    bool Connect(const char* ip, unsigned port, VZProxyKind kind, const char* proxyAddress, unsigned proxyPort,
                 const char* user, const char* password, bool flag = false);
    bool IsConnected() const;
    /// Queues bytes, from any thread; the length, or 0 when not connected.
    int Send(const void* data, int length);
    /// Ends the link; false when there was none.
    bool Disconnect(bool failedGreeting = false);
    /// Of the last `Connect`: null and 0 before the first.
    const char* GetPeerIp() const;
    unsigned GetPeerPort() const;
    sockaddr_in GetPeerAddr() const;
    /// This end's address and port.
    sockaddr_in GetOwnAddr() const;
    int GetSocketHanle() const;

protected:
    /// Closes the link and waits for a running callback of it. A derived class calls it first in its destructor:
    /// a callback must not run on the part of the object that is already gone.
    void EndCallbacks();

    virtual void OnConnect(bool /*connected*/) {}
    /// A connected link has ended.
    virtual void OnClose() {}
    /// The next bytes of the stream, cut anywhere.
    virtual void OnReceive(const void* /*data*/, int /*length*/) {}

private:
    friend struct net::Channel;
    bool Start(const char* ip, unsigned port, const net::ProxySetting* proxy);

    std::shared_ptr<net::Channel> m_channel;
    std::string m_peerIp;
    unsigned m_peerPort = 0;
};

}  // namespace tt

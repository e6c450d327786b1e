#pragma once

#include "base/Bytes.h"
#include "base/Export.h"
#include "frameworkapi/net/LinkProxy.h"

#include <memory>
#include <optional>
#include <string>

namespace tt {

/// Where a link goes, and what the user calls it.
struct NetAddress {
    std::string host;
    int port = 0;
    std::string name = {};
    std::optional<LinkProxy> proxy = {};  ///< the link's own; else the user's
};

/// The user's proxy, for the links that have none of their own; nothing: they go straight to the other end.
TT_API void SetUserProxy(std::optional<LinkProxy> proxy);

/// How far a link has come.
enum class LinkStatus {
    Unreachable = -3,  ///< no such host: trying again is of no use
    Failed = -1,       ///< refused, timed out or closed
    Linking = 0,
    Linked = 1,
};

/// One end of a TCP link. It lives on the window thread, where its handlers run, and never waits for the network.
/// Its owner may drop it at any moment, even from inside a handler.
class TT_API CVQNetFrameProcessor : public std::enable_shared_from_this<CVQNetFrameProcessor> {
public:
    /// The key of a message that no later one replaces.
    static constexpr int kNoKey = -1;

    CVQNetFrameProcessor();
    virtual ~CVQNetFrameProcessor();

    /// Makes a processor and starts to connect it, through the address's proxy or else the user's, unless the host is
    /// this computer.
    template <class Processor, class... Arguments>
    static std::shared_ptr<Processor> CreateClientNetFrameProcessor(NetAddress address, Arguments&&... arguments)
    {
        auto processor = std::make_shared<Processor>(std::forward<Arguments>(arguments)...);
        processor->Open(std::move(address));
        return processor;
    }

    /// The other end.
    const NetAddress& Address() const;
    /// The address of this end; empty until linked.
    std::string GetIPAddress() const;
    /// How far the link has come.
    LinkStatus GetLinkingStatus() const;
    /// The milliseconds that the handshake with the other end took; nothing until linked.
    std::optional<int> GetLinkSpeed() const;

    /// Queues a message, from any thread. It replaces those of the same key that have not left yet.
    virtual void Send(Bytes message, int key = kNoKey);
    /// Closes the link at once, without a call of `OnConnectionClosed`.
    void DisconnectIPServer();
    /// Closes the link at once; `OnConnectionClosed` follows when the running handler has ended.
    void DeleteThisNetFrameProcessor();

protected:
    /// The link is up.
    virtual void OnConnected() {}
    /// The next bytes of the link, cut anywhere. Calls never nest.
    virtual void OnReceiveData(ByteView) {}
    /// The link has ended; `broken` when the other end or the line ended it.
    virtual void OnConnectionClosed(bool /*broken*/) {}

private:
    struct Link;

    void Open(NetAddress address);
    void ServeLater();
    void Serve();
    void WriteUnsent();
    /// Through a SOCKS 4 proxy, whether it has connected the link to the server; it fails the link if it would not.
    bool PassedSocks4();

    std::unique_ptr<Link> m_link;
};

}  // namespace tt

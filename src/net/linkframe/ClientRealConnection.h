#pragma once

#include "frameworkapi/net/VZNetWork.h"
#include "net/linkframe/Assembler.h"
#include "net/linkframe/Processors.h"
#include "net/linkframe/SystemMessages.h"

#include <atomic>
#include <optional>
#include <string>

namespace tt::linkframe {

PeerAddress PeerAddressOf(const sockaddr_in& address);

/// Where and how a link connects.
struct ConnectTarget {
    struct Proxy {
        CVZClientNetFrameProcessor::VZ_PROXY_TYPE kind{};
        std::string address, user, password;
        unsigned port = 0;
    };
    std::string ip;
    unsigned port = 0;
    std::optional<Proxy> proxy;
    bool flag = false;
};

/// The TCP link that every client processor of one address and port shares.
class CClientRealConnection : public CVZNetWorkClient,
                              public CCCEPacket,
                              public CSystemMsg,
                              public std::enable_shared_from_this<CClientRealConnection> {
public:
    enum class Phase { Closed, Connecting, Greeting, Ready };

    CClientRealConnection(std::string ip, unsigned port) : m_ip(std::move(ip)), m_port(port) {}
    ~CClientRealConnection() override;

    bool IsFor(std::string_view ip, unsigned port) const { return m_ip == ip && m_port == port; }
    Phase CurrentPhase() const;
    /// Whether the last processor has left it; a left link is not found again.
    bool HasBeenLeft() const { return m_left; }

    void Attach(std::shared_ptr<CVZClientNetFrameProcessor> processor);
    /// Whether the processor was on the link. The last one to leave ends the link.
    bool Detach(const CVZClientNetFrameProcessor& processor);
    /// Starts a connection unless one is under way or up.
    bool Open(const ConnectTarget& target);
    /// Hands a whole frame to the transport: its length, or 0 or less when refused.
    int Write(ByteView frame) { return Send(frame.data(), static_cast<int>(frame.size())); }

protected:
    void OnConnect(bool connected) override;
    void OnClose() override;
    void OnReceive(const void* data, int length) override;
    void OnPacket(ByteView frame) override;

    void SendRaw(ByteView bytes) override { Write(bytes); }
    void CloseProcessor(ProcessorId id) override;
    PeerAddress OwnAddress() const override { return PeerAddressOf(GetOwnAddr()); }
    PeerAddress LinkPeerAddress() const override { return PeerAddressOf(CVZNetWorkClient::GetPeerAddr()); }

private:
    void Report(bool connected);
    void GreetingTimedOut(std::uint64_t attempt);
    void Deliver(ProcessorId id, ByteView payload);
    std::vector<std::shared_ptr<CVZClientNetFrameProcessor>> Processors() const;

    const std::string m_ip;
    const unsigned m_port;
    std::atomic<bool> m_left = false;

    mutable std::mutex m_phaseLock;
    Phase m_phase = Phase::Closed;
    std::uint64_t m_attempt = 0;  ///< which connection a greeting time-out belongs to
    Greeting m_greeting;

    /// Held while processors are told of the link and get their payloads, which may send and connect again.
    mutable std::recursive_mutex m_lock;
    std::vector<std::shared_ptr<CVZClientNetFrameProcessor>> m_processors;
};

/// The links by address and port, process-wide.
class CClientRealConnectionMgr {
public:
    static CClientRealConnectionMgr& Instance();
    /// The link of that address and port, made when there is none.
    std::shared_ptr<CClientRealConnection> GetConnection(std::string_view ip, unsigned port);
    void Clear();

private:
    std::mutex m_lock;
    std::map<int, std::shared_ptr<CClientRealConnection>> m_links;
    int m_lastKey = 0;
};

/// What LinkFrame keeps for each client processor.
struct ClientProcessorState : ProcessorState<std::shared_ptr<CClientRealConnection>> {
    static constexpr std::size_t kQueueSlots = 1 << 20;

    ClientProcessorState() : ProcessorState(kQueueSlots, QueueMade::ForFirstWaitingFrame) {}

    std::atomic<bool> connected = false;
    std::shared_ptr<CVZClientNetFrameProcessor> self;  ///< until Destroy
    std::shared_ptr<CClientRealConnection> link;       ///< under the lock

    static bool Connect(CVZClientNetFrameProcessor& processor, const ConnectTarget& target);

    std::shared_ptr<CClientRealConnection> Link()
    {
        const std::lock_guard guard(lock);
        return link;
    }
};

using CClientSlowSendThreadMgr = CSlowSendThreadMgr<CVZClientNetFrameProcessor>;
CClientSlowSendThreadMgr& ClientSlowSendThreadMgr();
std::chrono::milliseconds GreetingTimeout();

}  // namespace tt::linkframe

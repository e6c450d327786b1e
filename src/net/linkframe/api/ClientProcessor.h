#pragma once

// A client processor is one conversation with a server. Processors of any type that connect to the same address and
// port share one TCP link, greeted once; frames are told apart by the processor id. Processors are made by a factory
// registered for their key pair, and live for as long as something holds them: `Destroy` lets go of LinkFrame's
// own reference, and a thread that is delivering to the processor keeps it until it is done.

#include "base/Export.h"
#include "net/linkframe/api/Frame.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace tt::linkframe {

/// An IPv4 address and port, as a peer's socket has it.
struct PeerAddress {
    std::uint32_t ip = 0;  ///< network order
    std::uint16_t port = 0;
};

struct ClientProcessorState;
template <class Target>
struct ProcessorState;
class CClientRealConnection;

class TT_API CVZClientNetFrameProcessor : public std::enable_shared_from_this<CVZClientNetFrameProcessor> {
public:
    /// The proxies that a link can go through; the values pass to the transport unchanged.
    enum VZ_PROXY_TYPE : int { Socks4 = 0, Socks5 = 2, Http = 3 };
    using Factory = std::function<std::shared_ptr<CVZClientNetFrameProcessor>()>;

    /// The slowest server greeting that a link waits for before it gives up.
    static constexpr std::chrono::milliseconds kGreetingTimeout{30000};

    CVZClientNetFrameProcessor();
    virtual ~CVZClientNetFrameProcessor();
    CVZClientNetFrameProcessor(const CVZClientNetFrameProcessor&) = delete;
    CVZClientNetFrameProcessor& operator=(const CVZClientNetFrameProcessor&) = delete;

    /// False when `make` is empty or the id of the pair is taken; the first type then stays.
    static bool Register(short key1, short key2, std::string_view name, Factory make);
    template <class Processor>
    static bool Register(short key1, short key2, std::string_view name)
    {
        static_assert(std::is_base_of_v<CVZClientNetFrameProcessor, Processor>);
        return Register(key1, key2, name, [] { return std::make_shared<Processor>(); });
    }
    /// A new processor of a registered pair, or null. LinkFrame holds it until `Destroy`.
    static CVZClientNetFrameProcessor* Create(short key1, short key2);
    /// Leaves the link without `OnDisconnected` and lets go of the processor. False for null.
    static bool Destroy(CVZClientNetFrameProcessor* processor);

    static bool Init();
    /// Stops the slow-send workers and forgets every link.
    static bool UnInit();
    /// How long a link waits for the server's greeting; `kGreetingTimeout` unless set.
    static void SetGreetingTimeout(std::chrono::milliseconds timeout);

    /// Joins the link of that address and port, or makes it. `OnConnected` tells the outcome: at once, on this
    /// thread, when the link is already up and greeted. The flag passes to the transport.
    bool Connect(const char* ip, unsigned port, bool flag = false);
    bool Connect(const char* ip, unsigned port, VZ_PROXY_TYPE kind, const char* proxyAddress, unsigned proxyPort,
                 const char* user, const char* password, bool flag = false);
    /// Leaves the link, which ends when its last processor has left; `OnDisconnected` runs on this thread.
    /// False when the processor was on no link.
    bool Disconnect();
    /// Frames one payload. With `now` it goes to the link at once, whatever its size; otherwise it waits `delay`
    /// passes of a slow-send worker, which only a processor with `TimerSend(true)` has. The payload's length, or
    /// -1 when it was not taken (not connected, no worker, queue full, or beyond the frame limit).
    int Send(const void* data, int length, bool now = true, int delay = 0, int flags = 0);
    /// Registers the processor with a slow-send worker, or ends that and drops what waits. Always true.
    bool TimerSend(bool on);
    bool IsConnected() const;
    short Key1() const;
    short Key2() const;
    ProcessorId Id() const;
    /// The state that LinkFrame keeps for the processor.
    ClientProcessorState* GetImp() { return m_state.get(); }

protected:
    /// The link is up and greeted, or could not be made.
    virtual void OnConnected(bool /*ok*/) {}
    virtual void OnDisconnected() {}
    /// One payload for this processor, decoded.
    virtual void OnReceivePacket(const void* /*data*/, int /*length*/) {}
    /// Asked by a slow-send worker when nothing waits in the queue: the length of what `*data` points to.
    virtual int OnSendData(void** /*data*/) { return 0; }
    /// Frees what `OnSendData` gave.
    virtual void DeleteOnSendData(const void* /*data*/) {}

private:
    friend class CClientRealConnection;
    friend struct ClientProcessorState;
    template <class Target>
    friend struct ProcessorState;
    void SetTimedSending(bool on, bool dropQueued);

    std::unique_ptr<ClientProcessorState> m_state;
};

}  // namespace tt::linkframe

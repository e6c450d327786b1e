#pragma once

// The server half: a listening port whose links make a server processor for each processor id that a peer sends
// frames to. Each (link, id) pair is one virtual connection, and its processor answers exactly that client
// processor. Server types are told apart by their first key alone.

#include "base/Export.h"
#include "net/linkframe/api/ClientProcessor.h"

namespace tt::linkframe {

struct ServerProcessorState;
template <class Target>
struct ProcessorState;
class CServerRealConnection;

class TT_API CVZServerNetFrameProcessor : public std::enable_shared_from_this<CVZServerNetFrameProcessor> {
public:
    using Factory = std::function<std::shared_ptr<CVZServerNetFrameProcessor>()>;

    CVZServerNetFrameProcessor();
    virtual ~CVZServerNetFrameProcessor();
    CVZServerNetFrameProcessor(const CVZServerNetFrameProcessor&) = delete;
    CVZServerNetFrameProcessor& operator=(const CVZServerNetFrameProcessor&) = delete;

    /// False when `make` is empty or a type with the same first key is registered.
    static bool Register(short key1, short key2, std::string_view name, Factory make);
    template <class Processor>
    static bool Register(short key1, short key2, std::string_view name)
    {
        static_assert(std::is_base_of_v<CVZServerNetFrameProcessor, Processor>);
        return Register(key1, key2, name, [] { return std::make_shared<Processor>(); });
    }
    static bool Init();
    /// Stops the server slow-send workers.
    static bool UnInit();
    /// Listens on every address, or on this machine's loopback alone for a server that only its own programs reach.
    static bool Listen(unsigned port, bool loopbackOnly = false);
    static bool StopListen(unsigned port);
    /// The host-like name that the server's greeting carries.
    static void SetServerName(std::string_view name);

    /// Frames one payload to the client processor. With `now` it goes at once; otherwise it waits `delay` passes
    /// of a slow-send worker, which needs `TimerSend(true)` first. The payload's length, or -1 (0 when the link
    /// has gone).
    int Send(const void* data, int length, int now = 1, int delay = 0, int flags = 0);
    /// On: a fresh queue and a slow-send worker. Off: neither, and what waited is dropped. Always true.
    bool TimerSend(bool on);
    /// Leaves the link's table. The object goes when its last reference does.
    void Destroy();
    PeerAddress GetPeerAddr() const;
    short Key1() const;
    short Key2() const;
    ProcessorId Id() const;
    std::int64_t LinkId() const;
    ServerProcessorState* GetImp() { return m_state.get(); }

protected:
    /// Made for a virtual connection; runs before its first payload.
    virtual void OnInit() {}
    virtual void OnReceivePacket(const void* /*data*/, int /*length*/) {}
    virtual int OnSendData(void** /*data*/) { return 0; }
    virtual void DeleteOnSendData(const void* /*data*/) {}
    /// The link has gone, or the peer closed its processor.
    virtual void OnDisconnect() {}

private:
    friend class CServerRealConnection;
    friend struct ServerProcessorState;
    template <class Target>
    friend struct ProcessorState;
    void SetTimedSending(bool on, bool dropQueued);

    std::unique_ptr<ServerProcessorState> m_state;
};

}  // namespace tt::linkframe

#pragma once

#include "net/linkframe/ClientRealConnection.h"
#include "net/linkframe/api/ServerProcessor.h"

namespace tt::linkframe {

/// What LinkFrame keeps for each server processor; a queued frame names its link by id.
struct ServerProcessorState : ProcessorState<std::int64_t> {
    static constexpr std::size_t kQueueSlots = 4096;

    ServerProcessorState() : ProcessorState(kQueueSlots, QueueMade::ByTimerSend) {}

    std::int64_t linkId = 0;
    PeerAddress peer;

    static void Disconnect(CVZServerNetFrameProcessor& processor);
};

/// The processors of one link, by id.
class CServerVirtualConnMap {
public:
    using Processor = std::shared_ptr<CVZServerNetFrameProcessor>;

    explicit CServerVirtualConnMap(std::int64_t linkId) : m_linkId(linkId) {}

    std::int64_t LinkId() const { return m_linkId; }
    Processor Find(ProcessorId id) const;
    bool Insert(ProcessorId id, Processor processor);
    /// Whether that left the table empty; an empty table is retired, and its link starts another.
    bool Remove(ProcessorId id);
    bool Retired() const;
    std::vector<Processor> All() const;

private:
    const std::int64_t m_linkId;
    mutable std::mutex m_lock;
    std::map<ProcessorId, Processor> m_processors;
    bool m_retired = false;
};

/// Every link's table, by link id.
class CServerVCMapMgr {
public:
    static CServerVCMapMgr& Instance();
    void Add(std::shared_ptr<CServerVirtualConnMap> table);
    std::shared_ptr<CServerVirtualConnMap> Find(std::int64_t linkId) const;
    void Remove(std::int64_t linkId);

private:
    mutable std::mutex m_lock;
    std::map<std::int64_t, std::shared_ptr<CServerVirtualConnMap>> m_tables;
};

/// One accepted link.
class CServerRealConnection : public CVZNetWorkServer, public CCCEPacket, public CSystemMsg {
protected:
    void OnReceive(const void* data, int length) override;
    bool OnClose() override;
    void OnPacket(ByteView frame) override;

    void SendRaw(ByteView bytes) override { Send(bytes.data(), static_cast<int>(bytes.size())); }
    void CloseProcessor(ProcessorId id) override;
    PeerAddress OwnAddress() const override { return PeerAddressOf(GetOwnAddr()); }
    PeerAddress LinkPeerAddress() const override { return PeerAddressOf(GetPeerAddr()); }

private:
    void Deliver(ProcessorId id, ByteView payload);
    CServerVirtualConnMap::Processor MakeProcessor(ProcessorId id) const;
    std::shared_ptr<CServerVirtualConnMap> Table(bool make);

    Greeting m_greeting;
    bool m_refused = false;
    /// None before the first processor frame. Only the link's own callbacks touch it, and the transport runs those
    /// one at a time.
    std::shared_ptr<CServerVirtualConnMap> m_table;
};

using CServerSlowSendThreadMgr = CSlowSendThreadMgr<CVZServerNetFrameProcessor>;
CServerSlowSendThreadMgr& ServerSlowSendThreadMgr();

}  // namespace tt::linkframe

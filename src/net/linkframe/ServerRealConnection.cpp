#include "net/linkframe/ServerRealConnection.h"
#include "net/linkframe/Sending.h"

namespace tt::linkframe {
namespace {

/// Server types by their first key alone.
using ServerTypes = CRegisterClassMap<short, CVZServerNetFrameProcessor::Factory>;

ServerTypes& Types()
{
    static ServerTypes types;
    return types;
}

struct ServerName {
    std::mutex lock;
    std::string name = "tradeterm-server";
};

ServerName& Name()
{
    static ServerName name;
    return name;
}

std::string CurrentServerName()
{
    ServerName& name = Name();
    const std::lock_guard lock(name.lock);
    return name.name;
}

}  // namespace

CServerSlowSendThreadMgr& ServerSlowSendThreadMgr()
{
    static CServerSlowSendThreadMgr threads;
    return threads;
}

template <>
void ServeSlowPass(CVZServerNetFrameProcessor& processor)
{
    ServerProcessorState& state = *processor.GetImp();
    state.ServePass(
        processor,
        [](std::int64_t linkId, ByteView frame) {
            CVZNetWorkServer::SendData(linkId, frame.data(), static_cast<int>(frame.size()));
        },
        [&] { return state.linkId; });
}

void ServerProcessorState::Disconnect(CVZServerNetFrameProcessor& processor)
{
    processor.SetTimedSending(false, false);
    processor.OnDisconnect();
}

CServerVirtualConnMap::Processor CServerVirtualConnMap::Find(ProcessorId id) const
{
    const std::lock_guard lock(m_lock);
    const auto found = m_processors.find(id);
    return found == m_processors.end() ? nullptr : found->second;
}

bool CServerVirtualConnMap::Insert(ProcessorId id, Processor processor)
{
    const std::lock_guard lock(m_lock);
    return !m_retired && m_processors.try_emplace(id, std::move(processor)).second;
}

bool CServerVirtualConnMap::Remove(ProcessorId id)
{
    const std::lock_guard lock(m_lock);
    if (m_processors.erase(id) == 0 || !m_processors.empty())
        return false;
    m_retired = true;
    return true;
}

bool CServerVirtualConnMap::Retired() const
{
    const std::lock_guard lock(m_lock);
    return m_retired;
}

std::vector<CServerVirtualConnMap::Processor> CServerVirtualConnMap::All() const
{
    const std::lock_guard lock(m_lock);
    std::vector<Processor> all;
    for (const auto& [id, processor] : m_processors)
        all.push_back(processor);
    return all;
}

CServerVCMapMgr& CServerVCMapMgr::Instance()
{
    static CServerVCMapMgr tables;
    return tables;
}

void CServerVCMapMgr::Add(std::shared_ptr<CServerVirtualConnMap> table)
{
    const std::lock_guard lock(m_lock);
    m_tables[table->LinkId()] = std::move(table);
}

std::shared_ptr<CServerVirtualConnMap> CServerVCMapMgr::Find(std::int64_t linkId) const
{
    const std::lock_guard lock(m_lock);
    const auto found = m_tables.find(linkId);
    return found == m_tables.end() ? nullptr : found->second;
}

void CServerVCMapMgr::Remove(std::int64_t linkId)
{
    const std::lock_guard lock(m_lock);
    m_tables.erase(linkId);
}

void CServerRealConnection::OnReceive(const void* data, int length)
{
    if (m_refused)
        return;
    ByteView bytes(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(std::max(length, 0)));
    if (!m_greeting.Complete()) {
        if (!m_greeting.Take(bytes))
            return;
        if (!IsClientGreeting(m_greeting.Bytes())) {
            m_refused = true;
            Close();
            return;
        }
        const Bytes greeting = ServerGreeting(CurrentServerName());
        Send(greeting.data(), static_cast<int>(greeting.size()));
        SendAddressReport();
    }
    if (!OnReceiveData(bytes)) {
        m_refused = true;
        Close();
    }
}

bool CServerRealConnection::OnClose()
{
    if (m_table) {
        for (const auto& processor : m_table->All())
            ServerProcessorState::Disconnect(*processor);
    }
    return true;
}

void CServerRealConnection::OnPacket(ByteView bytes)
{
    Dispatch(bytes, [this](ProcessorId id, ByteView payload) { Deliver(id, payload); });
}

std::shared_ptr<CServerVirtualConnMap> CServerRealConnection::Table(bool make)
{
    if ((!m_table || m_table->Retired()) && make) {
        m_table = std::make_shared<CServerVirtualConnMap>(GetId());
        CServerVCMapMgr::Instance().Add(m_table);
    }
    return m_table;
}

void CServerRealConnection::Deliver(ProcessorId id, ByteView payload)
{
    const auto deliver = [&](CVZServerNetFrameProcessor& processor) {
        processor.OnReceivePacket(payload.data(), static_cast<int>(payload.size()));
    };
    // A retired table is empty, so a processor found is one of the live table: one lock for a frame to a known id.
    if (const auto processor = m_table ? m_table->Find(id) : nullptr) {
        deliver(*processor);
        return;
    }
    const auto table = Table(true);
    const auto processor = MakeProcessor(id);
    if (processor && table->Insert(id, processor)) {
        processor->OnInit();
        deliver(*processor);
    }
}

CServerVirtualConnMap::Processor CServerRealConnection::MakeProcessor(ProcessorId id) const
{
    const short key1 = FirstKeyOf(id);
    const auto type = key1 == 0 ? std::nullopt : Types().Find(key1);
    if (!type)
        return nullptr;
    CServerVirtualConnMap::Processor processor = type->make();
    if (!processor)
        return nullptr;
    ServerProcessorState& state = *processor->m_state;
    state.key1 = type->key1;
    state.key2 = SecondKeyOf(id);
    state.id = id;
    state.linkId = GetId();
    state.peer = PeerAddressOf(GetPeerAddr());
    return processor;
}

void CServerRealConnection::CloseProcessor(ProcessorId id)
{
    if (const auto table = Table(false)) {
        if (const auto processor = table->Find(id))
            ServerProcessorState::Disconnect(*processor);
    }
}

CVZServerNetFrameProcessor::CVZServerNetFrameProcessor() : m_state(std::make_unique<ServerProcessorState>()) {}

CVZServerNetFrameProcessor::~CVZServerNetFrameProcessor() = default;

bool CVZServerNetFrameProcessor::Register(short key1, short key2, std::string_view name, Factory make)
{
    return make && Types().Add(key1, {key1, key2, std::string(name), std::move(make)});
}

bool CVZServerNetFrameProcessor::Init()
{
    return true;
}

bool CVZServerNetFrameProcessor::UnInit()
{
    ServerSlowSendThreadMgr().StopAllThreads();
    return true;
}

bool CVZServerNetFrameProcessor::Listen(unsigned port, bool loopbackOnly)
{
    return port <= 0xFFFF && CVZNetWorkServer::CreateServer<CServerRealConnection>(
                                 static_cast<unsigned short>(port), "internal", {.loopbackOnly = loopbackOnly});
}

bool CVZServerNetFrameProcessor::StopListen(unsigned port)
{
    return port <= 0xFFFF && CVZNetWorkServer::DestroyServer(static_cast<unsigned short>(port));
}

void CVZServerNetFrameProcessor::SetServerName(std::string_view name)
{
    ServerName& server = Name();
    const std::lock_guard lock(server.lock);
    server.name = name;
}

int CVZServerNetFrameProcessor::Send(const void* data, int length, int now, int delay, int flags)
{
    if (length < 0 || (!data && length > 0))
        return -1;
    const ByteView payload(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length));
    if (now)
        return SendFramed(m_state->id, payload, flags, [&](ByteView frame) {
            return CVZNetWorkServer::SendData(m_state->linkId, frame.data(), static_cast<int>(frame.size()));
        });
    return m_state->Enqueue(payload, flags, m_state->linkId, delay);
}

bool CVZServerNetFrameProcessor::TimerSend(bool on)
{
    SetTimedSending(on, true);
    return true;
}

void CVZServerNetFrameProcessor::SetTimedSending(bool on, bool dropQueued)
{
    m_state->SetTimedSending(ServerSlowSendThreadMgr(), *this, on ? shared_from_this() : nullptr, on, dropQueued);
}

void CVZServerNetFrameProcessor::Destroy()
{
    SetTimedSending(false, true);
    const auto table = CServerVCMapMgr::Instance().Find(m_state->linkId);
    if (table && table->Remove(m_state->id))
        CServerVCMapMgr::Instance().Remove(m_state->linkId);
}

PeerAddress CVZServerNetFrameProcessor::GetPeerAddr() const
{
    return m_state->peer;
}

short CVZServerNetFrameProcessor::Key1() const
{
    return m_state->key1;
}

short CVZServerNetFrameProcessor::Key2() const
{
    return m_state->key2;
}

ProcessorId CVZServerNetFrameProcessor::Id() const
{
    return m_state->id;
}

std::int64_t CVZServerNetFrameProcessor::LinkId() const
{
    return m_state->linkId;
}

}  // namespace tt::linkframe

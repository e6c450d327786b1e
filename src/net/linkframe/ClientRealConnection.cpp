#include "net/linkframe/ClientRealConnection.h"

#include "net/linkframe/Deadlines.h"

namespace tt::linkframe {

PeerAddress PeerAddressOf(const sockaddr_in& address)
{
    const std::uint16_t port = address.sin_port;  // network order
    return {.ip = address.sin_addr.s_addr, .port = static_cast<std::uint16_t>(port >> 8 | port << 8)};
}

CClientRealConnection::~CClientRealConnection()
{
    // Before the members go: the transport may be delivering to this link on another thread.
    EndCallbacks();
}

CClientRealConnection::Phase CClientRealConnection::CurrentPhase() const
{
    const std::lock_guard lock(m_phaseLock);
    return m_phase;
}

void CClientRealConnection::Attach(std::shared_ptr<CVZClientNetFrameProcessor> processor)
{
    const std::lock_guard lock(m_lock);
    m_processors.push_back(std::move(processor));
}

bool CClientRealConnection::Detach(const CVZClientNetFrameProcessor& processor)
{
    bool emptied = false;
    {
        const std::lock_guard lock(m_lock);
        const auto found =
            std::ranges::find(m_processors, &processor, &std::shared_ptr<CVZClientNetFrameProcessor>::get);
        if (found == m_processors.end())
            return false;
        m_processors.erase(found);
        emptied = m_processors.empty();
    }
    if (emptied) {
        // The transport ends the connection in its own time, so a later Connect to this address makes a new link
        // rather than wait for this one to close.
        m_left = true;
        {
            const std::lock_guard lock(m_phaseLock);
            m_phase = Phase::Closed;
            ++m_attempt;
        }
        Disconnect();
    }
    return true;
}

std::vector<std::shared_ptr<CVZClientNetFrameProcessor>> CClientRealConnection::Processors() const
{
    const std::lock_guard lock(m_lock);
    return m_processors;
}

bool CClientRealConnection::Open(const ConnectTarget& target)
{
    {
        const std::lock_guard lock(m_phaseLock);
        if (m_phase != Phase::Closed)
            return true;
        m_phase = Phase::Connecting;
    }
    const bool started = target.proxy
                             ? Connect(target.ip.c_str(), target.port, static_cast<VZProxyKind>(target.proxy->kind),
                                       target.proxy->address.c_str(), target.proxy->port, target.proxy->user.c_str(),
                                       target.proxy->password.c_str(), target.flag)
                             : Connect(target.ip.c_str(), target.port, target.flag);
    if (!started) {
        const std::lock_guard lock(m_phaseLock);
        m_phase = Phase::Closed;
    }
    return started;
}

void CClientRealConnection::OnConnect(bool connected)
{
    if (!connected) {
        {
            const std::lock_guard lock(m_phaseLock);
            m_phase = Phase::Closed;
        }
        Report(false);
        return;
    }
    std::uint64_t attempt = 0;
    {
        const std::lock_guard lock(m_phaseLock);
        m_phase = Phase::Greeting;
        m_greeting.Reset();
        attempt = ++m_attempt;
    }
    Write(ClientGreeting());
    // The server's greeting completes the connection in OnReceive; a timer gives up on a silent server.
    RunLater(GreetingTimeout(), [link = weak_from_this(), attempt] {
        if (const auto kept = link.lock())
            kept->GreetingTimedOut(attempt);
    });
}

void CClientRealConnection::GreetingTimedOut(std::uint64_t attempt)
{
    {
        const std::lock_guard lock(m_phaseLock);
        if (m_phase != Phase::Greeting || m_attempt != attempt)
            return;
        m_phase = Phase::Closed;
    }
    Disconnect(true);
    Report(false);
}

void CClientRealConnection::Report(bool connected)
{
    const std::lock_guard lock(m_lock);
    // By index: a processor that is told may bring another one to this link.
    for (std::size_t index = 0; index < m_processors.size(); ++index) {
        const auto processor = m_processors[index];
        processor->m_state->connected = connected;
        processor->OnConnected(connected);
    }
}

void CClientRealConnection::OnReceive(const void* data, int length)
{
    ByteView bytes(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(std::max(length, 0)));
    bool greeted = false;
    {
        const std::lock_guard lock(m_phaseLock);
        if (m_phase == Phase::Greeting) {
            if (!m_greeting.Take(bytes))
                return;
            m_phase = Phase::Ready;
            greeted = true;
        } else if (m_phase != Phase::Ready) {
            return;
        }
    }
    if (greeted) {
        ResetStream();
        SendAddressReport();
        Report(true);
    }
    // The lock once for all the frames of a delivery, rather than once a frame; Deliver takes it again cheaply.
    bool intact = false;
    {
        const std::lock_guard lock(m_lock);
        intact = OnReceiveData(bytes);
    }
    if (!intact)
        Disconnect(true);
}

void CClientRealConnection::OnClose()
{
    bool wasReady = false;
    {
        const std::lock_guard lock(m_phaseLock);
        wasReady = m_phase == Phase::Ready;
        m_phase = Phase::Closed;
        m_greeting.Reset();
    }
    ResetStream();
    // A link that never came up has told its processors so already.
    if (!wasReady)
        return;
    for (const auto& processor : Processors()) {
        processor->m_state->connected = false;
        processor->OnDisconnected();
    }
}

void CClientRealConnection::OnPacket(ByteView bytes)
{
    Dispatch(bytes, [this](ProcessorId id, ByteView payload) { Deliver(id, payload); });
}

void CClientRealConnection::Deliver(ProcessorId id, ByteView payload)
{
    const std::lock_guard lock(m_lock);
    for (std::size_t index = 0; index < m_processors.size(); ++index) {
        if (const auto processor = m_processors[index]; processor->m_state->id == id)
            processor->OnReceivePacket(payload.data(), static_cast<int>(payload.size()));
    }
}

void CClientRealConnection::CloseProcessor(ProcessorId id)
{
    for (const auto& processor : Processors()) {
        if (processor->m_state->id == id) {
            processor->m_state->connected = false;
            processor->OnDisconnected();
        }
    }
}

CClientRealConnectionMgr& CClientRealConnectionMgr::Instance()
{
    static CClientRealConnectionMgr links;
    return links;
}

std::shared_ptr<CClientRealConnection> CClientRealConnectionMgr::GetConnection(std::string_view ip, unsigned port)
{
    const std::lock_guard lock(m_lock);
    std::erase_if(m_links, [](const auto& entry) { return entry.second->HasBeenLeft(); });
    for (const auto& [key, link] : m_links) {
        if (link->IsFor(ip, port))
            return link;
    }
    auto link = std::make_shared<CClientRealConnection>(std::string(ip), port);
    m_links.emplace(++m_lastKey, link);
    return link;
}

void CClientRealConnectionMgr::Clear()
{
    std::map<int, std::shared_ptr<CClientRealConnection>> links;
    {
        const std::lock_guard lock(m_lock);
        links.swap(m_links);
    }
}

}  // namespace tt::linkframe

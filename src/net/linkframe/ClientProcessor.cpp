#include "net/linkframe/ClientRealConnection.h"
#include "net/linkframe/Sending.h"

#include <map>

namespace tt::linkframe {
namespace {

/// A processor type, as it was registered.
struct CRegisterClassInfo {
    short key1 = 0, key2 = 0;
    std::string name;
    CVZClientNetFrameProcessor::Factory make;
};

class CRegisterClassMap {
public:
    bool Add(CRegisterClassInfo type)
    {
        const std::lock_guard lock(m_lock);
        return m_types.try_emplace(MakeProcessorId(type.key1, type.key2), std::move(type)).second;
    }
    std::optional<CRegisterClassInfo> Find(short key1, short key2) const
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_types.find(MakeProcessorId(key1, key2));
        if (found == m_types.end() || found->second.key1 != key1 || found->second.key2 != key2)
            return std::nullopt;
        return found->second;
    }

private:
    mutable std::mutex m_lock;
    std::map<ProcessorId, CRegisterClassInfo> m_types;
};

CRegisterClassMap& Types()
{
    static CRegisterClassMap types;
    return types;
}

std::atomic<std::chrono::milliseconds::rep> g_greetingTimeout = CVZClientNetFrameProcessor::kGreetingTimeout.count();

}  // namespace

CClientSlowSendThreadMgr& ClientSlowSendThreadMgr()
{
    static CClientSlowSendThreadMgr threads;
    return threads;
}

std::chrono::milliseconds GreetingTimeout()
{
    return std::chrono::milliseconds(g_greetingTimeout.load());
}

template <>
void ServeSlowPass(CVZClientNetFrameProcessor& processor)
{
    ClientProcessorState::ServeSlowPass(processor);
}

void ClientProcessorState::ServeSlowPass(CVZClientNetFrameProcessor& processor)
{
    ClientProcessorState& state = *processor.m_state;
    std::optional<ClientSendElem> next;
    if (const std::lock_guard lock(state.lock); state.queue)
        next = state.queue->Pop();
    if (next && next->delay > 0) {
        // Back behind the frames queued after it; dropped when the queue has filled meanwhile.
        --next->delay;
        const std::lock_guard lock(state.lock);
        state.queue->Push(std::move(*next));
        return;
    }
    if (next) {
        next->target->Write(*next->frame);
        return;
    }
    void* data = nullptr;
    const int length = processor.OnSendData(&data);
    if (!data)
        return;
    if (const auto link = state.Link(); link && length > 0)
        link->Write(BuildFrame(state.id, {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)}));
    processor.DeleteOnSendData(data);
}

CVZClientNetFrameProcessor::CVZClientNetFrameProcessor() : m_state(std::make_unique<ClientProcessorState>()) {}

CVZClientNetFrameProcessor::~CVZClientNetFrameProcessor() = default;

bool CVZClientNetFrameProcessor::Register(short key1, short key2, std::string_view name, Factory make)
{
    return make && Types().Add({key1, key2, std::string(name), std::move(make)});
}

CVZClientNetFrameProcessor* CVZClientNetFrameProcessor::Create(short key1, short key2)
{
    const std::optional<CRegisterClassInfo> type = Types().Find(key1, key2);
    if (!type)
        return nullptr;
    std::shared_ptr<CVZClientNetFrameProcessor> processor = type->make();
    if (!processor)
        return nullptr;
    ClientProcessorState& state = *processor->m_state;
    state.key1 = key1;
    state.key2 = key2;
    state.id = MakeProcessorId(key1, key2);
    state.self = processor;
    return processor.get();
}

bool CVZClientNetFrameProcessor::Destroy(CVZClientNetFrameProcessor* processor)
{
    if (!processor || !processor->m_state->self)
        return false;
    ClientProcessorState& state = *processor->m_state;
    std::shared_ptr<CClientRealConnection> link;
    {
        const std::lock_guard lock(state.lock);
        link = std::move(state.link);
    }
    if (link)
        link->Detach(*processor);
    processor->TimerSend(false);
    // The object goes with the last reference, which may be a thread that is delivering to it.
    const std::shared_ptr<CVZClientNetFrameProcessor> last = std::move(state.self);
    return true;
}

bool CVZClientNetFrameProcessor::Init()
{
    return CVZNetWorkClient::Init();
}

bool CVZClientNetFrameProcessor::UnInit()
{
    ClientSlowSendThreadMgr().StopAllThreads();
    CClientRealConnectionMgr::Instance().Clear();
    return CVZNetWorkClient::UnInit();
}

void CVZClientNetFrameProcessor::SetGreetingTimeout(std::chrono::milliseconds timeout)
{
    g_greetingTimeout = timeout.count();
}

bool CVZClientNetFrameProcessor::Connect(const char* ip, unsigned port, bool flag)
{
    if (!ip)
        return false;
    ConnectTarget target{.ip = ip, .port = port, .flag = flag};
    return ClientProcessorState::Connect(*this, target);
}

bool CVZClientNetFrameProcessor::Connect(const char* ip, unsigned port, VZ_PROXY_TYPE kind, const char* proxyAddress,
                                         unsigned proxyPort, const char* user, const char* password, bool flag)
{
    if (!ip)
        return false;
    const auto text = [](const char* given) { return std::string(given ? given : ""); };
    ConnectTarget target{.ip = ip,
                         .port = port,
                         .proxy = ConnectTarget::Proxy{kind, text(proxyAddress), text(user), text(password), proxyPort},
                         .flag = flag};
    return ClientProcessorState::Connect(*this, target);
}

bool ClientProcessorState::Connect(CVZClientNetFrameProcessor& processor, const ConnectTarget& target)
{
    ClientProcessorState& state = *processor.m_state;
    if (!state.self)
        return false;
    std::shared_ptr<CClientRealConnection> link;
    bool joined = false;
    {
        const std::lock_guard lock(state.lock);
        if (!state.link) {
            state.link = CClientRealConnectionMgr::Instance().GetConnection(target.ip, target.port);
            joined = true;
        }
        link = state.link;
    }
    if (joined)
        link->Attach(state.self);
    switch (link->CurrentPhase()) {
    case CClientRealConnection::Phase::Ready:
        state.connected = true;
        processor.OnConnected(true);
        return true;
    case CClientRealConnection::Phase::Connecting:
    case CClientRealConnection::Phase::Greeting:
        // The link tells every processor on it once it is up.
        return true;
    case CClientRealConnection::Phase::Closed: break;
    }
    return link->Open(target);
}

bool CVZClientNetFrameProcessor::Disconnect()
{
    SetTimedSending(false, false);
    std::shared_ptr<CClientRealConnection> link;
    {
        const std::lock_guard lock(m_state->lock);
        link = std::move(m_state->link);
    }
    if (!link || !link->Detach(*this))
        return false;
    m_state->connected = false;
    OnDisconnected();
    return true;
}

int CVZClientNetFrameProcessor::Send(const void* data, int length, bool now, int delay, int flags)
{
    if (!IsConnected() || length < 0 || (!data && length > 0))
        return -1;
    const std::shared_ptr<CClientRealConnection> link = m_state->Link();
    if (!link)
        return -1;
    const ByteView payload(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length));
    if (now)
        return SendFramed(m_state->id, payload, flags, [&](ByteView frame) { return link->Write(frame); });
    auto frame = FrameToQueue(m_state->id, payload, flags);
    if (!frame)
        return -1;
    // Queued frames go only to a processor that a worker serves, which is what decides whether they ever leave.
    const std::lock_guard lock(m_state->lock);
    if (!m_state->slowSendWorker)
        return -1;
    if (!m_state->queue)
        m_state->queue = std::make_unique<CThreadSafeCycleQueue<ClientSendElem>>(ClientProcessorState::kQueueSlots - 1);
    const bool queued = m_state->queue->Push({std::move(frame), link, delay});
    return queued ? length : -1;
}

bool CVZClientNetFrameProcessor::TimerSend(bool on)
{
    SetTimedSending(on, true);
    return true;
}

void CVZClientNetFrameProcessor::SetTimedSending(bool on, bool dropQueued)
{
    std::optional<int> worker;
    {
        const std::lock_guard lock(m_state->lock);
        if (on == m_state->slowSendWorker.has_value() || (on && !m_state->self))
            return;
        if (!on)
            worker = std::exchange(m_state->slowSendWorker, std::nullopt);
        if (!on && dropQueued && m_state->queue)
            m_state->queue->Clear();
    }
    if (on) {
        const int id = ClientSlowSendThreadMgr().AddProcessor(m_state->self);
        const std::lock_guard lock(m_state->lock);
        m_state->slowSendWorker = id;
    } else {
        ClientSlowSendThreadMgr().RemoveProcessor(*this, *worker);
    }
}

bool CVZClientNetFrameProcessor::IsConnected() const
{
    return m_state->connected;
}

short CVZClientNetFrameProcessor::Key1() const
{
    return m_state->key1;
}

short CVZClientNetFrameProcessor::Key2() const
{
    return m_state->key2;
}

ProcessorId CVZClientNetFrameProcessor::Id() const
{
    return m_state->id;
}

}  // namespace tt::linkframe

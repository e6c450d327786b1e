#include "net/linkframe/ClientRealConnection.h"
#include "net/linkframe/Sending.h"

namespace tt::linkframe {
namespace {

/// Client types by their whole id. Two pairs can make one id, so a type is found only by the pair it was made for.
using ClientTypes = CRegisterClassMap<ProcessorId, CVZClientNetFrameProcessor::Factory>;

ClientTypes& Types()
{
    static ClientTypes types;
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
    ClientProcessorState& state = *processor.GetImp();
    state.ServePass(
        processor,
        [](const std::shared_ptr<CClientRealConnection>& link, ByteView frame) {
            if (link)
                link->Write(frame);
        },
        [&] { return state.Link(); });
}

CVZClientNetFrameProcessor::CVZClientNetFrameProcessor() : m_state(std::make_unique<ClientProcessorState>()) {}

CVZClientNetFrameProcessor::~CVZClientNetFrameProcessor() = default;

bool CVZClientNetFrameProcessor::Register(short key1, short key2, std::string_view name, Factory make)
{
    return make && Types().Add(MakeProcessorId(key1, key2), {key1, key2, std::string(name), std::move(make)});
}

CVZClientNetFrameProcessor* CVZClientNetFrameProcessor::Create(short key1, short key2)
{
    const auto type = Types().Find(MakeProcessorId(key1, key2));
    if (!type || type->key1 != key1 || type->key2 != key2)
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
    return m_state->Enqueue(payload, flags, link, delay);
}

bool CVZClientNetFrameProcessor::TimerSend(bool on)
{
    SetTimedSending(on, true);
    return true;
}

void CVZClientNetFrameProcessor::SetTimedSending(bool on, bool dropQueued)
{
    m_state->SetTimedSending(ClientSlowSendThreadMgr(), *this, m_state->self, on, dropQueued);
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

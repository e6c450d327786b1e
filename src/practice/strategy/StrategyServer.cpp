#include "practice/strategy/StrategyServer.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Log.h"
#include "net/linkframe/api/ServerProcessor.h"

#include <QTcpServer>
#include <mutex>

namespace tt::practice {

using namespace strategyfetch;
using linkframe::CVZServerNetFrameProcessor;

class StrategySession;

/// What every session shares: the publications, and who has asked for pushes.
class StrategyDesk {
public:
    void Open(std::vector<Publication> publications, int date, int time)
    {
        std::vector<std::shared_ptr<StrategySession>> waiting;
        {
            const std::lock_guard lock(m_lock);
            m_publications = std::move(publications);
            m_date = date;
            m_time = time;
            m_open = true;
            waiting = Subscribers();
        }
        for (const auto& session : waiting)
            SendFullPush(*session);
    }

    void Subscribe(const std::shared_ptr<StrategySession>& session)
    {
        {
            const std::lock_guard lock(m_lock);
            m_subscribers.push_back(session);
            if (!m_open)
                return;
        }
        SendFullPush(*session);
    }

    /// The market's clock has moved on to `time`: each turn of its day on the way is a message for everyone who
    /// follows the pushes. A clock set back, as at a new day, tells nothing.
    void RunTo(int time)
    {
        std::vector<std::shared_ptr<StrategySession>> following;
        Push push{.mode = PushMode::Changes};
        {
            const std::lock_guard lock(m_lock);
            if (!m_open)
                return;
            const int from = TimeToSeconds(std::exchange(m_time, time));
            for (const MarketTurn& turn : MarketTurnsPassed(from, TimeToSeconds(time))) {
                Publication message = MessageAt(m_date, SecondsToTime(turn.seconds),
                                                static_cast<int>(m_publications.size()) + 1, turn.text);
                push.records.push_back({.operation = PushOperation::Add, .key = message.info.id, .info = message.info});
                m_publications.push_back(std::move(message));
            }
            if (push.records.empty())
                return;
            following = Subscribers();
        }
        for (const auto& session : following)
            Send(*session, WritePush(push));
    }

    std::vector<Content> Contents(std::span<const Rqt_stra_id> ids) const
    {
        const std::lock_guard lock(m_lock);
        std::vector<Content> contents;
        for (const Rqt_stra_id& id : ids) {
            const auto found = std::ranges::find_if(m_publications, [&](const Publication& publication) {
                return publication.info.id == id.id && publication.info.secondId == id.secondId;
            });
            if (found != m_publications.end())
                contents.push_back({id, found->content});
        }
        return contents;
    }

    void CountUses(std::size_t uses) { m_uses += uses; }

    static void Send(StrategySession& session, const Bytes& message);

private:
    void SendFullPush(StrategySession& session) const
    {
        Push push;
        {
            const std::lock_guard lock(m_lock);
            for (const Publication& publication : m_publications)
                push.records.push_back({.key = publication.info.id, .info = publication.info});
        }
        Send(session, WritePush(push));
    }

    /// Those still there; the others are forgotten.
    std::vector<std::shared_ptr<StrategySession>> Subscribers()
    {
        std::vector<std::shared_ptr<StrategySession>> alive;
        std::erase_if(m_subscribers, [&](const auto& subscriber) {
            std::shared_ptr<StrategySession> session = subscriber.lock();
            const bool gone = !session;
            if (!gone)
                alive.push_back(std::move(session));
            return gone;
        });
        return alive;
    }

    mutable std::mutex m_lock;
    std::vector<Publication> m_publications;
    std::vector<std::weak_ptr<StrategySession>> m_subscribers;
    int m_date = 0;
    int m_time = 0;  ///< hhmmss, the market's clock as last told
    bool m_open = false;
    std::atomic<std::size_t> m_uses = 0;
};

/// One client's conversation.
class StrategySession : public CVZServerNetFrameProcessor {
public:
    explicit StrategySession(std::shared_ptr<StrategyDesk> desk) : m_desk(std::move(desk)) {}

    void Answer(const Bytes& message)
    {
        Send(message.data(), static_cast<int>(message.size()), 1, 0, linkframe::kCompressed);
    }

protected:
    void OnReceivePacket(const void* data, int length) override
    {
        const ByteView message(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length));
        switch (MessageIdOf(message).value_or(MessageId{})) {
        case MessageId::Login:
            // Any login is accepted.
            Answer(MakeMessage(MessageId::LoginAnswer, BytesOf(Rqt_sps_login_res{})));
            break;
        case MessageId::SetUsers:
            Answer(MakeMessage(MessageId::SetUsersAnswer, BytesOf(Rqt_sps_set_user_rsp{})));
            break;
        case MessageId::AskPushes:
            m_desk->Subscribe(std::static_pointer_cast<StrategySession>(shared_from_this()));
            break;
        case MessageId::Download:
            if (const auto ids = ReadListMessage<Rqt_stra_id>(message))
                Answer(WriteDownloadAnswer(m_desk->Contents(*ids)));
            break;
        case MessageId::UsageReport:
            if (const auto uses = ReadListMessage<Rqt_sps_used_info>(message))
                m_desk->CountUses(uses->size());
            break;
        default: break;
        }
    }
    void OnDisconnect() override { Destroy(); }

private:
    std::shared_ptr<StrategyDesk> m_desk;
};

void StrategyDesk::Send(StrategySession& session, const Bytes& message)
{
    session.Answer(message);
}

namespace {

/// The desk of the server that runs in this process. The session type is registered once, for the process; each
/// server that starts later (as after one was stopped) serves its own desk through it.
struct RunningDesk {
    std::mutex lock;
    std::shared_ptr<StrategyDesk> desk;
    bool registered = false;
};

RunningDesk& Running()
{
    static RunningDesk running;
    return running;
}

/// A port that is free now.
int FreePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

/// Free ports tried before the server gives up.
constexpr int kFreePortTries = 20;

/// Listens on the port asked for, or on a free one for 0; the port, else 0. On the loopback, as the practice
/// market's other ports: the practice login names 127.0.0.1 as the strategy server.
int ListenForStrategies(int asked)
{
    const auto listen = [](int port) {
        return CVZServerNetFrameProcessor::Listen(static_cast<unsigned>(port), /*loopbackOnly=*/true);
    };
    if (asked != 0)
        return listen(asked) ? asked : 0;
    // The frame listens on a port that it is given, so a free one is chosen first. On a busy machine another program
    // can take it before the frame listens there, and then the next one is tried.
    for (int tried = 0; tried < kFreePortTries; ++tried)
        if (const int port = FreePort(); port != 0 && listen(port))
            return port;
    return 0;
}

}  // namespace

StrategyServer::StrategyServer(Options options) : m_options(options), m_desk(std::make_shared<StrategyDesk>()) {}

StrategyServer::~StrategyServer()
{
    if (m_port)
        CVZServerNetFrameProcessor::StopListen(static_cast<unsigned>(m_port));
    CVZServerNetFrameProcessor::UnInit();
    RunningDesk& running = Running();
    const std::scoped_lock lock(running.lock);
    if (running.desk == m_desk)
        running.desk.reset();
}

Status StrategyServer::Start()
{
    {
        RunningDesk& running = Running();
        const std::scoped_lock lock(running.lock);
        if (running.desk)
            return Failure{"The strategy server runs once in a process."};
        if (!running.registered &&
            !CVZServerNetFrameProcessor::Register(kFetcherKey1, kFetcherKey2, "practice strategies", [] {
                RunningDesk& current = Running();
                const std::scoped_lock lock(current.lock);
                return std::make_shared<StrategySession>(current.desk);
            }))
            return Failure{"The strategy server's sessions cannot be registered."};
        running.registered = true;
        running.desk = m_desk;
    }
    CVZServerNetFrameProcessor::Init();
    CVZServerNetFrameProcessor::SetServerName("practice");
    const int port = ListenForStrategies(m_options.port);
    if (port == 0) {
        const std::scoped_lock lock(Running().lock);
        Running().desk.reset();
        return Failure{Format("Cannot listen for strategies on port %d", m_options.port)};
    }
    m_port = port;
    return {};
}

void StrategyServer::Open(const Market& market, int date, int time)
{
    m_desk->Open(PublishFor(market, date, time), date, time);
}

void StrategyServer::SetTime(int time)
{
    m_desk->RunTo(time);
}

}  // namespace tt::practice

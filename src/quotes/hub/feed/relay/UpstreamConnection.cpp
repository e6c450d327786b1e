#include "quotes/hub/feed/relay/UpstreamConnection.h"

#include "base/Log.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/feed/Notices.h"

namespace tt::quotes {

void UpstreamConnection::Enter(State state, std::string status)
{
    m_state = state;
    m_checks = 0;
    m_status = std::move(status);
}

std::string UpstreamConnection::ConnectingText() const
{
    return m_failures > 0 ? Format(FeedText("重新连接(%d)..."), m_failures) : FeedText("正在连接...");
}

void UpstreamConnection::StartByHand()
{
    m_turnedAway = false;
    m_clearingsUntaken = 0;
    Start();
}

void UpstreamConnection::Stop()
{
    DropLink();
    Enter(State::Idle, FeedText("已经停止!"));
}

bool UpstreamConnection::OnTimerCheck()
{
    ++m_checks;
    switch (m_state) {
    case State::Idle:
        if (!m_turnedAway && settings.autoStart && settings.IsInItsHours())
            Start();
        break;
    case State::Waiting:
        if (m_checks > kChecksBeforeRetry)
            Start();
        break;
    case State::Connecting: return CheckLink();
    case State::Registering: CheckLogin(); break;
    case State::Connected: CheckConnected(); break;
    case State::Ended:
        // A link that ended is left alone for a while before its hours may start it again.
        if (m_checks > kChecksAfterEnd) {
            m_state = State::Idle;
            return m_turnedAway;
        }
        break;
    case State::Clearing: CheckClearing(); break;
    }
    return false;
}

bool UpstreamConnection::OnLinkFailed()
{
    DropLink();
    MessageBeep();
    const bool givesUp = ++m_failures > settings.failureLimit.value_or(INT32_MAX);
    Enter(givesUp ? State::Idle : State::Waiting, givesUp ? "连接失败! " : m_status);
    return givesUp;
}

void UpstreamConnection::EndRegistration(std::string status, bool turnedAway)
{
    m_turnedAway = turnedAway;
    DropLink();
    MessageBeep();
    const NetAddress& server = settings.server;
    LogWarning("%s %s:%d: %s", server.name, server.host, server.port, status);
    if (std::exchange(m_toldRefusal, status) != status)
        ShowSystemMessageInfo(Format(FeedText("连接 %s 失败!\n\n  %s"), server.name, status));
    Enter(State::Ended, std::move(status));
}

void UpstreamConnection::OnRegistered(std::string status)
{
    m_toldRefusal.clear();
    m_turnedAway = false;
    Enter(State::Connected, std::move(status));
}

}  // namespace tt::quotes

#include "quotes/hub/feed/relay/ReceiveService.h"

#include "base/Clock.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::quotes {
namespace {

constexpr int kChecksBeforeRetry = 2, kChecksAfterEnd = 3, kChecksPerEtfList = 6;
constexpr int kRepeatLoginAt = 100, kAbandonLoginAt = 150;

struct EtfNames {
    int market;
    std::string_view format;
    int count;
};
constexpr EtfNames kEtfNames[] = {{Market::SZ, "..\\Basedata\\SZ1599%02d.etf", 10},
                                  {Market::SH, "..\\Basedata\\SH510%02d0.etf", 100}};

std::vector<std::string> EtfListsOf(std::uint32_t markets)
{
    std::vector<std::string> lists;
    for (const auto& [market, format, count] : kEtfNames) {
        for (int n = 0; n < count && (markets & MarketBit(market)); ++n)
            lists.push_back(Format(format, n));
    }
    std::ranges::reverse(lists);
    return lists;
}

}  // namespace

void CVQHqReceiveService::Enter(State state, std::string status)
{
    m_state = state;
    m_checks = 0;
    m_status = std::move(status);
}

void CVQHqReceiveService::DropClient()
{
    if (const auto client = std::move(m_client))
        client->Close();
}

void CVQHqReceiveService::Start()
{
    if (m_client)
        return;
    m_client = RelayClient::CreateClientNetFrameProcessor<RelayClient>(settings.server, this, settings);
    m_etfLists = EtfListsOf(settings.etfMarkets);
    m_etfRequest = kNoRequest;
    Enter(State::Connecting,
          m_failures > 0 ? Format(FeedText("重新连接(%d)..."), m_failures) : FeedText("正在连接..."));
}

void CVQHqReceiveService::Stop()
{
    DropClient();
    Enter(State::Idle, FeedText("已经停止!"));
}

void CVQHqReceiveService::OnLinkBroken(bool broken, CloseReason reason)
{
    m_client->PostStatusLine(broken ? "线路中断!" : "断开连接!", broken ? feed::LinkBrokenLine : feed::FeedLine);
    DropClient();
    if (reason == CloseReason::NewCodeTables)
        return Enter(State::Clearing, FeedText("正在清盘!"));
    Enter(broken && settings.reconnects ? State::Waiting : State::Ended, FeedText(broken ? "连接中断!" : "已经终止!"));
    if (m_state == State::Waiting)
        MessageBeep();
}

bool CVQHqReceiveService::OnTimerCheck()
{
    ++m_checks;
    switch (m_state) {
    case State::Idle:
        if (settings.autoStart && settings.IsInItsHours())
            Start();
        break;
    case State::Waiting:
        if (m_checks > kChecksBeforeRetry)
            Start();
        break;
    case State::Connecting: return CheckLink();
    case State::Registering: CheckLogin(); break;
    case State::Ended:
        if (m_checks > kChecksAfterEnd)
            m_state = State::Idle;
        break;
    case State::Connected:
        if (settings.stopTime && Clock::TimeOfDay() > *settings.stopTime)
            Stop();
        else if (m_checks % kChecksPerEtfList == 0 && !m_etfLists.empty())
            FetchNextEtfList();
        break;
    case State::Clearing:
        m_status = Format(FeedText("正在清盘(%d)..."), kChecksAfterEnd - m_checks);
        if (m_checks > kChecksAfterEnd)
            Start();
        break;
    }
    return false;
}

bool CVQHqReceiveService::CheckLink()
{
    const LinkStatus status = m_client->GetLinkingStatus();
    if (status == LinkStatus::Linked) {
        m_client->SendReceiveLogin();
        Enter(State::Registering, FeedText("正在注册..."));
    }
    if (status == LinkStatus::Linked || status == LinkStatus::Linking)
        return false;
    DropClient();
    MessageBeep();
    const bool givesUp = ++m_failures > settings.failureLimit.value_or(INT32_MAX);
    Enter(givesUp ? State::Idle : State::Waiting, givesUp ? "连接失败! " : m_status);
    return givesUp;
}

void CVQHqReceiveService::CheckLogin()
{
    const LoginState login = m_client->GetLoginResult();
    if (login == LoginState::Accepted)
        return Enter(State::Connected, FeedText("连接成功"));
    if (login == LoginState::Pending && m_checks < kAbandonLoginAt) {
        if (m_checks == kRepeatLoginAt)
            m_client->SendReceiveLogin();
        return;
    }
    const std::string& refusal = m_client->GetLoginText();
    Enter(State::Ended,
          !refusal.empty() ? refusal : FeedText(login == LoginState::Refused ? "错误用户!" : "服务器无响应!"));
    DropClient();
    MessageBeep();
}

void CVQHqReceiveService::FetchNextEtfList()
{
    const auto lock = LockFeed();
    m_etfRequest = m_client->Files().RequestFile(feed::TELEPACKET_FILE_IF_NEWER, {0, m_etfRequest}, m_etfLists.back());
    m_etfLists.pop_back();
}

}  // namespace tt::quotes

#include "quotes/hub/feed/servers/ServerEntry.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/status/FeedJobs.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kChecksBeforeRetry = 5;
constexpr int kRepeatLoginAt = 15, kAbandonLoginAt = 30;
/// The pushes are asked for once more at this check of the steady state.
constexpr int kFollowUpAt = 12;
/// A link that is still being made, or a server that sends no usable settings or code tables, is given up after
/// these checks (of 100 ms), and the site is tried again.
constexpr int kLinkingLimit = 100, kSettingsLimit = 300, kCodeTablesLimit = 300;
/// Once a whole round of links that were made has failed, each wait is twice the last, up to a minute. A server that
/// takes no link at all is tried again at the first pace: it costs nothing, and the terminal is back with it at once.
constexpr int kLongestWait = 600;
/// The state's count stops here, past every limit above.
constexpr int kLastCount = kLongestWait + 1;

}  // namespace

int CVQHqServerEntry::RetryWait() const
{
    const int doublings = std::clamp(m_brokenInARow - site.retryLimit, 0, 10);
    return std::min(kChecksBeforeRetry << doublings, kLongestWait);
}

void CVQHqServerEntry::Warn(std::string_view status)
{
    // A server that keeps failing in the same way is not allowed to fill the log.
    if (m_warned > 1)
        return;
    const char* more = m_warned++ == 0 ? "" : "（再次出现；连接成功之前不再记录）";
    LogWarning("%s %s:%d: %s%s", site.name.str(), site.address.str(), site.port, status, more);
}

void CVQHqServerEntry::Retry(std::string_view status)
{
    DropClient();
    Enter(State::Waiting, status);
    Warn(m_status);
    ++m_failures;
    ++m_brokenInARow;
}

void CVQHqServerEntry::Enter(State state, std::string_view status)
{
    m_state = state;
    m_checks = 0;
    m_status = FeedText(status);
}

void CVQHqServerEntry::DropClient()
{
    if (const auto client = std::move(m_client))
        client->Close();
}

bool CVQHqServerEntry::GiveUp(std::string_view status)
{
    Enter(State::Idle, status);
    DropClient();
    if (site.stopsAfterFailure)
        Report(m_status);
    return site.loginMode == LoginMode::Automatic && !site.stopsAfterFailure;
}

void CVQHqServerEntry::Report(std::string headline) const
{
    ShowSystemMessageInfo(Format("%s\n\n%s:%s\n%s:%s\n%s:%d", headline, FeedText("连接名称"), site.name,
                                 FeedText("连接地址"), site.address, FeedText("连接端口"), site.port));
}

void CVQHqServerEntry::Connect()
{
    if (m_client || site.loginMode == LoginMode::Disabled)
        return;
    m_refused = false;
    m_client = HQClient::CreateClientNetFrameProcessor<HQClient>(Address(), this, m_group, +site.markets);
    Enter(State::Connecting, "正在连接...");
    if (m_failures > 0)
        m_status = Format(FeedText("重新连接(%d/%d)..."), m_failures, site.retryLimit);
}

void CVQHqServerEntry::ConnectLater()
{
    if (!m_client)
        Enter(State::Waiting, std::string(m_status));
}

void CVQHqServerEntry::Disconnect()
{
    DropClient();
    if (m_state != State::Idle)
        Enter(State::Idle, "已经停止!");
}

void CVQHqServerEntry::OnSameUserLogin()
{
    DropClient();
    Enter(State::SameUser, "有相同用户登录，被服务器中断!");
}

void CVQHqServerEntry::OnLinkBroken(bool broken, CloseReason reason)
{
    DropClient();
    if (reason == CloseReason::NewCodeTables)
        return Enter(State::NewCodeTables, "更新代码表!");
    if (reason == CloseReason::Clearing)
        return Enter(State::Clearing, "正在清盘!");
    if (!broken)
        return Enter(State::Idle, "已经终止!");
    Retry("连接中断!");
    if (site.reportsBreaks)
        Report(FeedText("行情服务器连接中断!"));
}

bool CVQHqServerEntry::OnTimerCheck()
{
    // Past its last use the count stands still.
    m_checks = std::min(m_checks + 1, kLastCount);
    switch (m_state) {
    case State::Waiting:
        if (m_failures > site.retryLimit)
            return GiveUp("连接中断!");
        if (m_checks > RetryWait())
            Connect();
        break;
    case State::Connecting: return CheckLink();
    case State::LoggingIn: return CheckLogin();
    case State::Settings: CheckSettings(); break;
    case State::CodeTables: CheckCodeTables(); break;
    case State::Steady:
        if (m_checks == kFollowUpAt)
            RequestPushes();
        break;
    case State::Clearing: CountDown("正在清盘(%d)..."); break;
    case State::NewCodeTables: CountDown("正在更新代码表(%d)..."); break;
    case State::Idle:
    case State::SameUser: break;
    }
    return false;
}

void CVQHqServerEntry::CountDown(std::string_view format)
{
    m_status = Format(FeedText(format), kChecksBeforeRetry - m_checks);
    if (m_checks > kChecksBeforeRetry)
        Connect();
}

void CVQHqServerEntry::SendLogin()
{
    if (const auto& account = timeSeriesAccount)
        m_client->SendTimeSeriesLogin(account->user, account->password, account->loginBlock);
    else
        m_client->SendLogin(site.verifyDigest, site.local, m_offersPassword);
}

bool CVQHqServerEntry::CheckLink()
{
    const LinkStatus status = m_client->GetLinkingStatus();
    if (status == LinkStatus::Linked) {
        SendLogin();
        Enter(State::LoggingIn, "正在登陆...");
    }
    if (status == LinkStatus::Linked || (status == LinkStatus::Linking && m_checks < kLinkingLimit))
        return false;
    if (site.reportsFailures)
        Report(Format(FeedText("第%d次连接行情服务器失败!"), m_failures + 1));
    if (m_failures >= site.retryLimit || status == LinkStatus::Unreachable)
        return GiveUp("连接失败!");
    ++m_failures;
    DropClient();
    ConnectLater();
    return false;
}

bool CVQHqServerEntry::CheckLogin()
{
    const LoginState login = m_client->GetLoginResult();
    if (login == LoginState::Accepted) {
        m_client->Markets().RequestSystemSettings();
        Enter(State::Settings, "接收系统设置...");
    } else if (login == LoginState::Refused && m_client->CanOfferPassword()) {
        // This server checks the password: it is asked once more, with its digest, now and at every later login.
        LogInfo("%s %s:%d: 以密码摘要重新登录", site.name.str(), site.address.str(), site.port);
        m_offersPassword = true;
        DropClient();
        Connect();
    } else if (login == LoginState::Refused) {
        m_refused = true;
        ++m_brokenInARow;
        Feed().OnTurnedAway();
        return GiveUp("错误用户!");
    } else if (m_checks >= kAbandonLoginAt) {
        ++m_brokenInARow;
        return GiveUp("服务器无响应!");
    } else if (m_checks == kRepeatLoginAt) {
        SendLogin();
    }
    return false;
}

void CVQHqServerEntry::CheckSettings()
{
    if (!m_client->Markets().IsSettingsReceived()) {
        if (m_checks >= kSettingsLimit)
            Retry("接收系统设置超时!");
        return;
    }
    Enter(State::CodeTables, m_client->Markets().RequestStaleTables() ? "接收代码表..." : "接收系统设置...");
}

void CVQHqServerEntry::RequestPushes()
{
    const auto lock = LockFeed();
    m_client->Markets().RequestQuotes(false);
    m_client->Extras().RequestTitleList();
    m_client->Extras().RequestSystemAlarms();
}

void CVQHqServerEntry::CheckCodeTables()
{
    if (!m_client->Markets().IsCodeTablesComplete()) {
        if (m_checks >= kCodeTablesLimit)
            Retry("接收代码表超时!");
        return;
    }
    RequestPushes();
    Enter(State::Steady, "连接成功");
    m_brokenInARow = 0;
    m_warned = 0;
    LogInfo("%s %s:%d: %s", site.name.str(), site.address.str(), site.port, m_status);
    m_connectedAt = Clock::Ticks();

    const std::shared_ptr<HQClient> client = m_client;
    PostToTransferView(TransferViewCommand::MarketsConnected);
    client->OnMarketsReady();
    client->SendAfterConnectRequests();
}

std::string CVQHqServerEntry::StatusText() const
{
    if (m_state != State::Steady)
        return m_status;
    const auto seconds = (Clock::Ticks() - m_connectedAt) / 1000;
    if (seconds < 60)
        return Format(FeedText("已连接: %d秒"), seconds);
    if (seconds < 3600)
        return Format(FeedText("已连接: %d分%d秒"), seconds / 60, seconds % 60);
    return Format(FeedText("已连接: %d时%d分%d秒"), seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace tt::quotes

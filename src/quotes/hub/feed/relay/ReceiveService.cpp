#include "quotes/hub/feed/relay/ReceiveService.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/feed/client/DataPaths.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kChecksPerEtfList = 6;
/// A server that sends the connection away so often before it has had its code tables is not starting a new day.
constexpr int kMostClearingsUntaken = 3;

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

// A copy that is there already stays: it is the first of the day.
void ArchiveEtfList(std::string_view stored)
{
    const std::optional<Path> source = MapRemoteDataPath(stored);
    if (!source)
        return;
    const Result<Bytes> content = ReadFile(*source);
    if (!content)
        return;
    const std::string name(stored.substr(stored.rfind('\\') + 1));
    const std::string group = name.substr(0, 3);
    const int today = Clock::Today();
    for (const std::string_view folder : {"data", "data2"}) {
        const std::optional<Path> copy = ResolvePath(
            Engine().Root(), Format("%s\\infodata\\%s\\%s%d\\%d-%s", folder, group, group, today / 10000, today, name));
        if (!copy || FileExists(*copy))
            continue;
        // Behind the feed, whose notices may come on the window thread; a copy handed over is there at once.
        WriteBehind::Shared().Write(*copy, *content, Durability::Synced,
                                    [file = copy->string()](const Failure&) { LogError("%s 不能保存", file); });
    }
}

void CVQHqReceiveService::DropLink()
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
    Enter(State::Connecting, ConnectingText());
}

void CVQHqReceiveService::OnLinkBroken(bool broken, CloseReason reason)
{
    // A server closes the link soon after it has turned the login away, often before the next check has read why.
    if (m_state == State::Registering && m_client->GetLoginResult() == LoginState::Refused)
        return EndRegistration(Refusal(), true);
    m_client->PostStatusLine(broken ? "线路中断!" : "断开连接!", broken ? feed::LinkBrokenLine : feed::FeedLine);
    const bool tablesCame = m_client->Markets().IsCodeTablesComplete();
    DropLink();
    if (reason == CloseReason::NewCodeTables) {
        // Sent away again and again before it took anything, it could only go on trying: it says why, and waits.
        if (!tablesCame && ++m_clearingsUntaken >= kMostClearingsUntaken)
            return EndRegistration(
                Format(FeedText("服务器连续%d次在登录后即要求重新连接，未能接收行情!"), m_clearingsUntaken), true);
        return Enter(State::Clearing, FeedText("正在清盘!"));
    }
    Enter(broken && settings.reconnects ? State::Waiting : State::Ended, FeedText(broken ? "连接中断!" : "已经终止!"));
    if (m_state == State::Waiting)
        MessageBeep();
}

void CVQHqReceiveService::CheckConnected()
{
    if (m_client->Markets().IsCodeTablesComplete())
        m_clearingsUntaken = 0;
    if (settings.stopTime && Clock::TimeOfDay() > *settings.stopTime)
        Stop();
    else if ((std::exchange(m_etfListCame, false) || m_checks % kChecksPerEtfList == 0) && !m_etfLists.empty())
        FetchNextEtfList();
}

// The server starts a new day: the link comes again once it is done.
void CVQHqReceiveService::CheckClearing()
{
    m_status = Format(FeedText("正在清盘(%d)..."), kChecksAfterEnd - m_checks);
    if (m_checks > kChecksAfterEnd)
        Start();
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
    return OnLinkFailed();
}

void CVQHqReceiveService::CheckLogin()
{
    const LoginState login = m_client->GetLoginResult();
    if (login == LoginState::Accepted)
        return OnRegistered(FeedText("连接成功"));
    if (login == LoginState::Pending && m_checks < kChecksForLoginAnswer) {
        if (m_checks == kRepeatLoginAt)
            m_client->SendReceiveLogin();
        return;
    }
    if (login == LoginState::Refused)
        return EndRegistration(Refusal(), true);
    EndRegistration(FeedText("服务器无响应!"), false);
}

std::string CVQHqReceiveService::Refusal() const
{
    const std::string reason = m_client->GetLoginText();
    return !reason.empty() ? reason : FeedText("错误用户!");
}

// Once a list has come, the next one is asked for at the next check.
void CVQHqReceiveService::FetchNextEtfList()
{
    const auto lock = LockFeed();
    std::string stored = std::move(m_etfLists.back());
    m_etfLists.pop_back();
    m_etfRequest = m_client->Files().RequestFile(feed::TELEPACKET_FILE_IF_NEWER, {0, m_etfRequest}, stored, true,
                                                 [this, stored, alive = std::weak_ptr(m_lifetime)] {
                                                     if (alive.expired())
                                                         return;
                                                     ArchiveEtfList(stored);
                                                     m_etfListCame = true;
                                                 });
}

}  // namespace tt::quotes

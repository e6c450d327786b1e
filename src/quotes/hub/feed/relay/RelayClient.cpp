#include "quotes/hub/feed/relay/RelayClient.h"

#include "base/Clock.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/net/Digests.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;
using LoginRecord = VQTELEPACKET_HQRESOURCE_LOGIN;

namespace {

constexpr int kCheckPeriod = 1000, kChecksPerKeepAlive = 3, kChecksPerReport = 42;
constexpr int kShortestSilence = 3;
constexpr int kPushLeadMinutes = 15, kPushIdOffset = 20;
constexpr std::size_t kHomeDataLength = 84, kLongHomeDataLength = 160;
/// In a login answer's mask this bit makes a save client, and the markets above it stand two places too high.
constexpr std::uint32_t kSaveClientBit = 1u << 15;

std::uint32_t Recomposed(std::uint32_t mask)
{
    return (mask & (kSaveClientBit - 1)) | mask >> 16 << 14;
}

/// The Hong Kong services that a grant of these markets holds, which the relay grants its own terminals in turn.
std::vector<ServiceItem> HongKongServicesOf(std::uint32_t markets)
{
    std::vector<ServiceItem> services;
    for (const std::string_view name : {"HKSTOCK", "HKRPS", "HKSYS"})
        if (markets & MarketBit(Market::HK))
            services.push_back({name, 1});
    if (markets & MarketBit(Market::KF))
        services.push_back({"HKFOREX", 1});
    return services;
}

/// The markets whose day the answer carries, named in its markets or not.
std::uint32_t DatedMarkets(const LoginRecord& record)
{
    std::uint32_t dated = 0;
    for (int market = 0; market < std::ssize(record.relayedCounts); ++market)
        dated |= record.relayedCounts[static_cast<std::size_t>(market)] > 0 ? MarketBit(market) : 0;
    return dated;
}

std::uint32_t MarketsWithData(std::uint32_t markets)
{
    std::uint32_t held = 0;
    for (const int market : MarketsOf(markets))
        held |= Engine().GetDynDataHead(market) ? MarketBit(market) : 0;
    return held;
}

}  // namespace

RelayClient::RelayClient(FeedOwner* owner, ReceiveSettings settings)
    : HQClient(owner, 0, settings.markets), m_settings(std::move(settings))
{
}

void RelayClient::PostStatusLine(std::string text, int kind) const
{
    PostToUiThread([=, user = m_settings.user, server = m_settings.server] {
        PostStartPageMessage(kind, user, text, server.host, server.port);
    });
}

std::string ReceiveSettings::PasswordDigest() const
{
    return passwordDigest.empty() ? GetMD5(password) : passwordDigest;
}

bool ReceiveSettings::IsInItsHours() const
{
    const int now = Clock::TimeOfDay();
    return now > startTime && now <= stopTime.value_or(now);
}

void RelayClient::SendReceiveLogin()
{
    const LoginRecord login{.user = m_settings.user,
                            .passwordDigest = m_settings.PasswordDigest(),
                            .markets = MarketsWithData(m_settings.markets),
                            .version = AnnouncedVersion()};
    PostStatusLine(Format("登陆 %s : %d ...%x", m_settings.server.host, m_settings.server.port, m_settings.markets),
                   LoginLine);
    SendPacket(TELEPACKET_LOGIN, 0, BytesOf(login));
}

void RelayClient::Dispatch(const Packet& packet)
{
    m_lastReceipt = Clock::Ticks();
    const bool pending = GetLoginResult() == LoginState::Pending;
    switch (packet.head.type) {
    case TELEPACKET_LOGIN: return pending ? OnReceiveLoginAnswer(packet.body) : void();
    case TELEPACKET_RELAY_LOGIN: return pending ? OnRelayRegistration(packet) : void();
    case TELEPACKET_L2SAVE_LOGIN:
        return pending ? Afterwards([this, packet] { OnLevel2SaveRegistration(packet); }) : void();
    case TELEPACKET_CODE_TABLE:
    case TELEPACKET_DYN_DATA: return m_streams.Take(packet);
    case TELEPACKET_RESTART_CHECKS: m_marketsChecked = false; return;
    case TELEPACKET_HOME_DATA:
    case TELEPACKET_HOME_DATA_LONG:
        if (m_record && m_record->homePageChannel) {
            const HomeCommand command =
                packet.head.type == TELEPACKET_HOME_DATA ? HomeCommand::Data : HomeCommand::LongData;
            Afterwards([=] { AskHomePage(command, packet.body.data(), packet.head.totalLength); });
        }
        return;
    default: HQClient::Dispatch(packet);
    }
}

void RelayClient::OnReceiveLoginAnswer(ByteView body)
{
    const auto answer = ReadHeaded<LoginRecord>(body);
    const LoginRecord& record = m_record.emplace(answer ? answer->head : LoginRecord{});
    if (record.result == ReceiveLoginResult::IllegalUser) {
        MessageBeep();
        ShowSystemMessageInfo(Format(FeedText("连接 %s 失败!\n\n  非法用户!"), m_settings.server.name));
    }
    if (record.result != ReceiveLoginResult::Accepted) {
        PostStatusLine(Format("登陆 %s %s!", m_settings.server.host, "失败"));
        return SetLoginResult(LoginState::Refused, record.loginText.str());
    }
    // The markets that the server keeps no stream of, but has a day of, come as they come to a terminal.
    const std::uint32_t streamed = MarketsWithData(Recomposed(record.markets) & m_settings.markets);
    const std::uint32_t plain =
        MarketsWithData(DatedMarkets(record) & ~Recomposed(record.markets) & m_settings.markets);
    if ((streamed | plain) == 0) {
        PostStatusLine(Format("登陆 %s %s!", m_settings.server.host, "失败"));
        return SetLoginResult(LoginState::Refused, FeedText("服务器没有可接收的市场!"));
    }
    m_granted = streamed | plain;
    if (std::vector<ServiceItem> services = HongKongServicesOf(streamed | plain); !services.empty())
        Feed().KeepHongKongServices(std::move(services));
    {
        const auto lock = Engine().Lock();
        for (const int market : MarketsOf(streamed | plain))
            Engine().ChangeDynDataHead(market)->connectionCounts =
                std::bit_cast<std::array<std::int32_t, 3>>(record.connectionCounters);
    }
    Afterwards([this, streamed, plain] {
        const bool hasLevel2 =
            std::ranges::any_of(MarketsOf(~0u), [](int market) { return Engine().GetDataLevel(market) == 2; });
        m_saves = (m_record->markets & kSaveClientBit) ||
                  (!hasLevel2 && (AskHomePage(HomeCommand::SaveClientMask).Int() & 1));
        StartUpkeep(streamed, plain);
    });
}

void RelayClient::OnRelayRegistration(const Packet& packet)
{
    const auto registration = ReadRecord<RelayRegistration>(packet.body);
    m_registered = !m_settings.user.empty() && registration.user == m_settings.user &&
                   SameDigest(registration.passwordDigest.view(), m_settings.PasswordDigest());
    SendPacket(packet.head,
               BytesOfAll(std::string_view(m_registered ? "0行情转发程序注册成功!" : "1用户名称或密码错误!")));
    if (!m_registered)
        return;
    m_wantsPush = registration.values[0] != 0;
    StartUpkeep(0);
    Markets().RequestSystemSettings();
}

void RelayClient::OnLevel2SaveRegistration(const Packet& packet)
{
    constexpr std::size_t kReplyPadding = 32;
    auto reply = ReadRecord<RelayRegistration>(packet.body);
    reply.headLength = sizeof reply;
    reply.accepted = !reply.user.empty() && AskHomePage(HomeCommand::CheckRegistration, reply.user.str().c_str(),
                                                        reply.passwordDigest.str().c_str(), &reply);
    reply.resultText = reply.accepted ? "行情转发程序登陆成功!" : "用户名称或密码错误!";
    SendPacket(packet.head, MakeBody(reply, Bytes(kReplyPadding)));
    if (reply.accepted)
        StartUpkeep(reply.markets);
}

void RelayClient::StartUpkeep(std::uint32_t streamMarkets, std::optional<std::uint32_t> plainMarkets)
{
    const auto lock = LockFeed();
    Markets().SetServed(streamMarkets | plainMarkets.value_or(0));
    if (plainMarkets)
        Markets().SetPlainMarkets(*plainMarkets);
    SetLoginResult(LoginState::Accepted, m_record ? m_record->loginText.str() : "");
    m_streams.Start(streamMarkets, m_saves);
    m_timer.Start(kCheckPeriod, [this] { OnTimerCheck(); });
    if (plainMarkets.value_or(0) != 0) {
        m_takesPlain = true;
        TakeRelayGrant(RelayDecoderVersion);
        RequestLevel2Resync();
        Markets().RequestSystemSettings();
    }
}

std::string RelayClient::UserName() const
{
    return m_record && m_record->result == ReceiveLoginResult::Accepted ? m_record->user.str() : std::string();
}

int RelayClient::SilentSeconds() const
{
    if (m_settings.silenceSeconds < kShortestSilence)
        return 0;
    return static_cast<int>((Clock::Ticks() - m_lastReceipt) / 1000);
}

std::string RelayClient::GetSummary() const
{
    if (!m_record)
        return {};
    const auto [connections, spare, limit] = std::bit_cast<std::array<int, 3>>(m_record->connectionCounters);
    std::string text = !m_saves    ? Format("[%d] ", connections)
                       : limit < 1 ? Format("[%d/∞] ", connections)
                                   : Format("[%d/%d] ", connections, limit - 1);
    for (const int market : MarketsOf(m_granted))
        text += Format("%s%d;", Engine().GetExchangeFileFlag(market), Engine().GetDataLevel(market));
    return text;
}

void RelayClient::OnTimerCheck()
{
    const int silence = m_settings.silenceSeconds;
    if (silence >= kShortestSilence && Clock::Ticks() - m_lastReceipt > std::int64_t{silence} * 1000) {
        PostStatusLine(Format("超过 %d 秒没有接收到数据，按照设置重新连接!", silence));
        const auto alive = shared_from_this();
        return OnConnectionClosed(true);
    }
    ++m_checks;
    if (m_registered)
        FollowRegisteredRelay();
    else if (m_takesPlain)
        FollowPlainMarkets();
    if (m_settings.keepsAlive && m_checks % kChecksPerKeepAlive == 0) {
        const auto lock = LockFeed();
        SendPacket(TELEPACKET_KEEP_ALIVE, Slots().NewRequestId());
    }
    if (m_record && m_record->homePageChannel)
        SendStartPageData();
    if (m_checks % kChecksPerReport == 0)
        SendStatusReport(false);
}

/// A relay that has registered sends plain records, as a terminal's server does.
void RelayClient::FollowRegisteredRelay()
{
    const auto lock = LockFeed();
    Markets().RequestStaleTables();
    if (!Markets().IsCodeTablesComplete() || std::exchange(m_marketsChecked, true))
        return;
    const DateTime now = Clock::Now();
    for (const int market : MarketsOf(Markets().Served())) {
        Markets().RequestMarketUpdate(market);
        const bool nearOpen = TimeToSeconds(now.time) / 60 > Engine().GetExchTime(market).starts[0] - kPushLeadMinutes;
        if (m_wantsPush && nearOpen && Engine().GetDataDate(market) == now.date)
            SendPacket(TELEPACKET_MARKET_PUSH, Slots().IdBase() + market + kPushIdOffset);
    }
}

/// The markets that come as to a terminal: their tables once the settings are in, then the push of every record.
void RelayClient::FollowPlainMarkets()
{
    const auto lock = LockFeed();
    if (!Markets().IsSettingsReceived())
        return;
    Markets().RequestStaleTables();
    if (Markets().IsCodeTablesComplete() && !Markets().IsPushing())
        Markets().RequestQuotes(true);
}

void RelayClient::SendStartPageData()
{
    Bytes block(kHomeDataLength);
    if (const auto* data = AskHomePage(HomeCommand::GetLongData).As<const std::uint8_t*>())
        SendPacket(TELEPACKET_HOME_DATA_LONG, LinkRequestId, {data, kLongHomeDataLength});
    else if ((data = AskHomePage(HomeCommand::GetData, block.data()).As<const std::uint8_t*>()))
        SendPacket(TELEPACKET_HOME_DATA, LinkRequestId, {data, kHomeDataLength});
}

}  // namespace tt::quotes

// Who may take quotes from the relay: the logins of terminals and of receive connections, checked by the registry.

#include "base/Format.h"
#include "frameworkapi/net/Digests.h"
#include "quotes/hub/api/RelayRegistry.h"
#include "quotes/hub/service/relay/RelaySession.h"
#include "quotes/hub/service/relay/UserList.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::string_view kWrongUser = "1用户名称或密码错误!";
constexpr std::string_view kServerFull = "1服务器连接用户已满!";
constexpr std::string_view kWelcome = "欢迎使用澄岚软件!";
/// A receive connection that takes Level-2 quotes of Shenzhen needs at least this build.
constexpr int kFirstLevel2Build = 93;
constexpr int kTooOld = -99;

/// The texts of a refused receive connection, by the registry's code.
std::string RefusalText(int code)
{
    switch (code) {
    case -1: return "密码错误!";
    case -2: return "超出最大连接数!";
    case -3: return "没有指定市场!";
    case -4: return "状态错误!";
    case -5: return "端口错误!";
    case -8: return "已经有相同用户登录!";
    case kTooOld: return "行情接收程序版本太老!";
    default: return Format("用户名称或密码错误(%d)!", code);
    }
}

bool IsModern(const TerminalLogin& login)
{
    constexpr std::uint32_t kModernProtocol = 8;
    return login.protocol == kModernProtocol;
}

/// A terminal of version 5.x.54 or later, or any of a later major version, reads compact position lists.
PositionForm FormFor(const TerminalLogin& login)
{
    const ProgramVersion& version = login.version;
    const bool compact = IsModern(login) && (version[0] > 5 || version[2] > 53);
    return compact ? PositionForm::Compact : PositionForm::Plain;
}

/// What a classic login says of the program that sends it.
struct ClassicClient {
    ClassicClientKind kind = ClassicClientKind::Plain;
    bool onLinux = false;

    static ClassicClient Of(const TerminalLogin& login)
    {
        return {.kind = login.ClientKind(), .onLinux = login.FromLinux()};
    }
    /// A small quote program of the local network.
    bool IsMini() const { return kind >= ClassicClientKind::Mini3 && kind <= ClassicClientKind::Mini6; }
    /// One of the mini kinds of which the registry may only be told.
    bool IsNotified() const { return kind == ClassicClientKind::Mini3 || kind == ClassicClientKind::Mini5; }
};

/// What the link list shows of the program: its version, or its kind.
std::string ClientKindText(const TerminalLogin& login, const ClassicClient& client)
{
    if (IsModern(login))
        return Format("%d.%d.%d", login.version[0], login.version[1], login.version[2]);
    if (!client.onLinux)
        return "太老了!";
    constexpr std::array<std::string_view, 7> kLinuxKinds{"Linux!",    "USB Linux!", "Top Linux!", "VireVar3!",
                                                          "VireVar4!", "VireVar5!",  "VireVar6!"};
    const auto kind = static_cast<std::size_t>(client.kind);
    return std::string(kLinuxKinds[kind < kLinuxKinds.size() ? kind : 0]);
}

/// Markets 14 on lie two bits higher in the word of a receive login, past the bits of its own flags.
std::uint32_t ComposedMarkets(std::uint32_t markets)
{
    constexpr std::uint32_t kLowMarkets = (1u << 14) - 1;
    return (markets & kLowMarkets) | (markets >> 14) << 16;
}

}  // namespace

void CVQNetFrameProcessor_HQServer::OnClassicLogin(const Packet& request)
{
    if (m_login == Login::Accepted && m_kind == Kind::Terminal) {
        --m_shared->terminals;
        UserListManager::DeleteUser(*this);
    }
    m_login = Login::None;
    m_kind = Kind::Terminal;
    m_loginHead = request.head;
    // Short bodies of older terminals read as zeros beyond their end.
    const auto login = ReadRecord<TerminalLogin>(request.body);
    m_user = login.user.str();
    m_clientName = login.nickname.str();
    m_form = FormFor(login);
    SetLinkText(RelaySlot::User, login.nickname.empty() ? m_user : login.nickname.str());
    SetLinkText(RelaySlot::Address, login.documentName.empty() ? PeerText() : login.documentName.str());
    const ClassicClient client = ClassicClient::Of(login);
    SetLinkText(RelaySlot::ClientKind, ClientKindText(login, client));

    if (const auto check = m_shared->GetUserCheck())
        return CheckOutside(*check, login);
    const MiniClientRules rules = m_shared->miniClients;
    bool asMini = false;
    if (client.IsMini()) {
        if (rules.mode == MiniClientRules::Mode::Refused) {
            RefuseTerminal(kWrongUser, "不支持小行情!");
            return;
        }
        const bool onlyTold = rules.mode == MiniClientRules::Mode::Notified && client.IsNotified();
        if (onlyTold)
            registry::NoteMiniClient(login.nickname.view(), m_user);
        asMini = !onlyTold || rules.verifyNotified;
    }
    // The terminal names its user by the digest of the name (its user field is the same for every terminal), and
    // shows that it knows the password by the digest in front of it. A login that says it offers no password passes
    // none on, whatever its digest is: that of the name would pass for the password's wherever the two are alike.
    const bool offersPassword = login.digestFollows == TerminalLogin::kPasswordDigest;
    registry::RelayVerification verification{.clientName = login.nickname.view(),
                                             .user = offersPassword ? login.digest.view() : std::string_view(),
                                             .clientField = login.userDigest.view(),
                                             .clientKind = static_cast<std::int32_t>(client.kind)};
    verification.peerAddress = PeerAddress();
    constexpr std::string_view kMiniClientText = "内网小行情";
    switch (registry::VerifyClient(verification)) {
    case registry::Accepted:
        if (asMini)
            SetLinkText(RelaySlot::ClientKind, kMiniClientText);
        return AcceptTerminal(m_form);
    case registry::Pending:
        m_login = Login::Pending;
        SetLinkText(RelaySlot::State, "正在验证...");
        if (asMini)
            SetLinkText(RelaySlot::ClientKind, kMiniClientText);
        return;
    default: RefuseTerminal(kWrongUser, "登陆失败!"); return;
    }
}

// The check grants markets and data by name; the terminal is told which. A user of delayed Hong Kong quotes is sent
// them from the delayed copy, and sees pages of exactly the rows that it asks for.
void CVQNetFrameProcessor_HQServer::CheckOutside(const UserCheck& check, const TerminalLogin& login)
{
    UserCheckVerdict verdict = check({login.nickname.str(), m_user, PeerText(), login.documentName.str()});
    if (!verdict.accepted || verdict.entries.empty()) {
        m_login = Login::Refused;
        m_refusedPolls = 0;
        SetLinkText(RelaySlot::State, "登录失败!");
        return SendNow(m_loginHead, WriteCheckRefusal(verdict.text));
    }
    SetLinkText(RelaySlot::User, login.nickname.str());
    SetLinkText(RelaySlot::Address, login.documentName.str());
    const bool hongKong = m_engine.IsMarketInUse(Market::HK);
    if (hongKong && HongKongDataOf(verdict.entries) & HongKongData::Delayed) {
        SetLinkText(RelaySlot::User, m_user);
        SetExactPages(true);
        m_delayedHongKong = true;
    }
    m_services = std::move(verdict.entries);
    AcceptTerminal(m_form);
}

void CVQNetFrameProcessor_HQServer::AcceptTerminal(PositionForm form)
{
    if (const int limit = registry::GetConnectionLimit(); limit > 0 && m_shared->terminals >= limit) {
        return RefuseTerminal(kServerFull, "连接用户已满!");
    }
    ++m_shared->terminals;
    m_login = Login::Accepted;
    // Every terminal sends the same user field, so one that is let in is known by the name of its client: listed,
    // put out and logged out by it.
    if (!m_clientName.empty())
        m_user = m_clientName;
    UserListManager::InesrtUser(*this, m_user);
    SetPositionForm(form);
    m_servicesVersion = HongKongServicesVersion();
    // The markets of the settings are those in use as the service started; the relay's own servers may have given
    // it others since, such as the Hong Kong futures with the Hong Kong market, and a terminal gets every market that
    // has a day here.
    ServeAlso(MarketsWithADay());
    RememberDays();
    m_marketText = ServedMarketsText();
    SetLinkText(RelaySlot::Markets, m_marketText);
    SetLinkText(RelaySlot::State, "已经登录!");
    AddLinkCount(RelaySlot::Logins, 1);
    if (m_delayedHongKong && m_shared->delayedHongKong)
        ShowDelayedHongKong(m_shared->delayedHongKong());
    SendNow(m_loginHead, WriteLoginAnswer({.result = LoginAnswer::Result::Accepted,
                                           .positions = form,
                                           .decoderVersion = kDecoderVersion,
                                           .services = m_services.empty() ? HongKongServices() : m_services,
                                           .text = std::string(kWelcome)}));
    registry::PostStatusLine(0, m_user, Format("%s ||| %4d: %s", kWelcome, static_cast<int>(GetId()), PeerText()));
}

// The rates, metals and shares of Hong Kong's financial market come only to a user whom the server names the services
// that hold them: those that the relay's own server named. The terminal's connection that carries Hong Kong takes them.
std::vector<ServiceItem> CVQNetFrameProcessor_HQServer::HongKongServices() const
{
    if (!(MarketsWithADay() & MarketBit(Market::HK)) || !m_shared->hongKongServices)
        return {};
    return m_shared->hongKongServices();
}

int CVQNetFrameProcessor_HQServer::HongKongServicesVersion() const
{
    return m_shared->hongKongServicesVersion ? m_shared->hongKongServicesVersion() : 0;
}

void CVQNetFrameProcessor_HQServer::RefuseTerminal(std::string_view text, std::string_view state)
{
    m_login = Login::Refused;
    m_refusedPolls = 0;
    SetLinkText(RelaySlot::State, state);
    SendNow(m_loginHead, WriteLoginRefusal(text));
}

void CVQNetFrameProcessor_HQServer::CompleteVerification()
{
    registry::RelayVerification verification{.user = m_user};
    if (!registry::CompleteVerification(&verification))
        return;
    // The terminal asked long ago, and takes the answer without its request.
    m_loginHead = {.type = TELEPACKET_LOGIN_RESULT};
    constexpr std::int32_t kVerified = 3;
    if (verification.result == kVerified)
        AcceptTerminal(m_form);
    else
        RefuseTerminal(kWrongUser);
}

void CVQNetFrameProcessor_HQServer::OnLogin(const Packet& request)
{
    if (m_login == Login::Accepted || request.body.empty())
        return;
    m_kind = Kind::ReceiveConnection;
    // The name has 32 bytes: a full one would otherwise run into the digest behind it.
    const auto login = ReadRecord<VQTELEPACKET_HQRESOURCE_LOGIN>(request.body);
    m_user = login.user.str();
    SetLinkText(RelaySlot::User, m_user);

    VQTELEPACKET_HQRESOURCE_LOGIN answer = login;
    answer.headLength = sizeof answer;
    registry::ReceiveLogin asked{.user = {.user = m_user, .passwordDigest = login.passwordDigest.view()},
                                 .answer = &answer};
    asked.user.peerAddress = PeerAddress();
    asked.user.link = static_cast<std::int32_t>(GetId());
    const int build = login.version[2];
    int code = m_engine.GetDataLevel(Market::SZ) >= 2 && build < kFirstLevel2Build ? kTooOld
                                                                                   : registry::CheckReceiveLogin(asked);
    // As a terminal, a relay further down may take every market that has a day here, not only those of the settings.
    ServeAlso(MarketsWithADay());
    Granted granted;
    bool accepted = code == registry::Accepted;
    if (accepted) {
        if (const int limit = registry::GetConnectionLimit(); limit > 0 && m_shared->receiveConnections >= limit)
            code = -2;
        else
            granted = GrantedMarkets(login.markets, answer);
        // A connection that would take no market is turned away too, with the code that the registry gave.
        accepted = code == registry::Accepted && (granted.streamed | granted.plain) != 0;
    }
    if (accepted) {
        ++m_shared->receiveConnections;
        m_login = Login::Accepted;
        // The days that the answer grants are those that the connection holds from now on.
        RememberDays();
        UserListManager::InesrtUser(*this, m_user);
        answer.result = ReceiveLoginResult::Accepted;
        answer.markets = ComposedMarkets(granted.streamed);
        answer.loginText = Format("已经登录!(%d)", static_cast<int>(answer.serverValue));
        SetLinkText(RelaySlot::Markets, m_marketText);
        AddLinkCount(RelaySlot::Logins, 1);
        registry::PostStatusLine(0, m_user,
                                 Format("%d.%d.%d.%d ||| %4d: %s", login.version[0], login.version[1], login.version[2],
                                        login.version[3], static_cast<int>(GetId()), PeerText()));
    } else {
        m_login = Login::Refused;
        m_refusedPolls = 0;
        answer.result = ReceiveLoginResult::Refused;
        answer.markets = 0;
        if (answer.loginText.empty())
            answer.loginText = RefusalText(code);
        registry::PostStatusLine(0, m_user, answer.loginText.view());
    }
    SetLinkText(RelaySlot::State, m_login == Login::Accepted ? answer.loginText.view() : "登录失败!");
    SendNow(request.head, BytesOf(answer));
}

// The request carries the password as it is: only its digest is passed on and kept.
void CVQNetFrameProcessor_HQServer::OnUserLogin(const Packet& request)
{
    if (m_login == Login::Accepted || request.body.empty())
        return;
    m_kind = Kind::User;
    const auto login = ReadRecord<TimeSeriesLogin>(request.body);
    m_user = login.user.str();
    m_userDigest = GetMD5(login.password.view());
    SetLinkText(RelaySlot::Address, m_user);
    const std::string version =
        Format("%d.%d.%d.%d", login.version[0], login.version[1], login.version[2], login.version[3]);

    TimeSeriesLoginAnswer answer;
    registry::ReceiveLogin asked{.user = {.user = m_user, .passwordDigest = m_userDigest}, .userAnswer = &answer};
    asked.user.peerAddress = PeerAddress();
    asked.user.link = static_cast<std::int32_t>(GetId());
    if (registry::CheckReceiveLogin(asked) == registry::Accepted && answer.result == 1) {
        m_login = Login::Accepted;
        UserListManager::InesrtUser(*this, m_user);
        for (int market = 0; market < kMarketCount; ++market) {
            const VQHQDynamic_Head* head = m_engine.GetDynDataHead(market);
            if (Serves(market) && head && head->date > 0)
                answer.markets |= MarketBit(market);
        }
        RememberDays();
        SetLinkText(RelaySlot::User, answer.displayName.view());
        SetLinkText(RelaySlot::Markets, answer.connectionText.view());
        SetLinkText(RelaySlot::State, "已经登录!");
        AddLinkCount(RelaySlot::Logins, 1);
        registry::PostStatusLine(0, m_user, Format("%s ||| %4d: %s", version, static_cast<int>(GetId()), PeerText()));
    } else {
        answer.result = 0;
        m_login = Login::Refused;
        m_refusedPolls = 0;
        if (answer.refusal.empty())
            answer.refusal = kWrongUser.substr(1);
        SetLinkText(RelaySlot::State, answer.refusal.view());
        registry::PostStatusLine(0, m_user, answer.refusal.view());
    }
    // The end of the record is not sent: the client reads it as zeros.
    constexpr std::size_t kSentLength = 244;
    SendNow(request.head, BytesOf(answer).first(kSentLength));
}

std::string CVQNetFrameProcessor_HQServer::ServedMarketsText() const
{
    std::string text;
    for (int market = 0; market < kMarketCount; ++market) {
        const VQHQDynamic_Head* head = m_engine.GetDynDataHead(market);
        if (Serves(market) && head && head->date > 0)
            text += Format("%s%d;", m_engine.GetExchangeFileFlag(market), m_engine.GetDataLevel(market));
    }
    return text;
}

// A market is granted when it has a day here; the answer carries its head's words and its level. Those whose Level-2
// stream the relay keeps are named in the answer's markets, and go by their stream; the others, such as the markets
// that the relay takes from its own server as a terminal does, carry their day and level alone, and the connection
// takes them as a terminal takes them.
CVQNetFrameProcessor_HQServer::Granted
CVQNetFrameProcessor_HQServer::GrantedMarkets(std::uint32_t asked, VQTELEPACKET_HQRESOURCE_LOGIN& answer)
{
    Granted granted;
    std::string text;
    for (int market = 0; market < kMarketCount; ++market) {
        if (!(asked & MarketBit(market)) || !Serves(market))
            continue;
        const VQHQDynamic_Head* head = m_engine.GetDynDataHead(market);
        if (!head || head->date <= 0) {
            text += Format("x%s;", m_engine.GetExchangeFileFlag(market));
            continue;
        }
        const std::optional<KeptStream> kept = KeptStreamOf(market);
        (kept && kept->state.recordCount > 0 && kept->state.tableLength > 0 ? granted.streamed : granted.plain) |=
            MarketBit(market);
        answer.relayedCounts[static_cast<std::size_t>(market)] = head->date;
        if (market < std::ssize(answer.relayedLevels))
            answer.relayedLevels[static_cast<std::size_t>(market)] =
                static_cast<std::int8_t>(m_engine.GetDataLevel(market));
        text += Format("%s%d;", m_engine.GetExchangeFileFlag(market), m_engine.GetDataLevel(market));
    }
    m_marketText = text;
    return granted;
}

// A relay build that keeps Level-2 streams offers them to the server, and logs in as a saving relay: the markets
// whose streams it has are named, with the heads of those streams as its own server sent them.
void CVQNetFrameProcessor_HQServer::SendUpstreamLogin()
{
    m_upload->login = 0;
    RelayRegistration login{
        .user = m_upload->user, .passwordDigest = m_upload->passwordDigest, .values = m_upload->values};
    MessageType type = TELEPACKET_RELAY_LOGIN;
    const auto lock = m_engine.Lock();
    for (int market = 0; market < kMarketCount && m_upload->offersStreams; ++market) {
        if (!m_engine.MarketSet(market).inUse || !(m_upload->level2Markets & MarketBit(market)))
            continue;
        type = TELEPACKET_L2SAVE_LOGIN;
        if (!m_engine.GetLevel2SaveDataHead(market))
            continue;
        login.markets |= MarketBit(market);
        const auto& words = m_engine.GetDynDataHead(market)->streamState;
        const auto at = static_cast<std::size_t>(market);
        login.streamCodes[at] = m_engine.GetExchangeFileFlag(market);
        login.streamRecordCounts[at] = static_cast<std::int32_t>(words[RecordCount]);
        login.streamTableLengths[at] = static_cast<std::int32_t>(words[TableLength]);
        login.streamHeadLengths[at] = static_cast<std::int32_t>(words[HeadLength]);
    }
    login.peerAddress = PeerText();
    SendNow({.requestId = 0, .type = type}, BytesOf(login));
    SetLinkText(RelaySlot::State, "正在注册...");
}

void CVQNetFrameProcessor_HQServer::OnRelayLoginAnswer(const Packet& answer)
{
    if (!answer.body.empty() && RelayLoginResult{static_cast<char>(answer.body[0])} == RelayLoginResult::Registered)
        return AcceptUpstream();
    m_upload->login = -1;
    SetLinkText(RelaySlot::State, "用户名称或密码错误!");
}

void CVQNetFrameProcessor_HQServer::OnLevel2SaveLoginAnswer(const Packet& answer)
{
    if (answer.body.empty())
        return;
    const auto verdict = ReadRecord<RelayRegistration>(answer.body);
    if (verdict.accepted == 1)
        return AcceptUpstream();
    // Told as a refused relay login is, rather than left to look like a server that does not answer.
    m_upload->login = -1;
    SetLinkText(RelaySlot::State, verdict.resultText.view());
}

void CVQNetFrameProcessor_HQServer::AcceptUpstream()
{
    m_kind = Kind::Upstream;
    m_login = Login::Accepted;
    m_user = m_upload->user;
    RememberDays();
    m_upload->login = 1;
    SetLinkText(RelaySlot::User, m_user);
    SetLinkText(RelaySlot::State, "已经登录!");
}

bool CVQNetFrameProcessor_HQServer::CheckKick()
{
    constexpr int kPollsBetweenChecks = 20;
    if (m_polls % kPollsBetweenChecks != 0)
        return false;
    const std::string text = registry::TakeKickText(m_user);
    if (text.empty())
        return false;
    const KickOutNotice notice{.text = text};
    SendNow({.requestId = LinkRequestId, .type = TELEPACKET_HOME_DATA}, BytesOf(notice));
    SetLinkText(RelaySlot::State, "被剔出!");
    Stop(kRefusedPolls);
    return true;
}

void CVQNetFrameProcessor_HQServer::LogOut()
{
    if (m_login != Login::Accepted)
        return;
    m_login = Login::None;
    if (m_kind == Kind::Terminal) {
        --m_shared->terminals;
        registry::LogOutClient(m_user, static_cast<int>(GetId()));
    } else if (m_kind == Kind::Upstream) {
        registry::PostStatusLine(1, m_user, Format("||| %4d: %s", static_cast<int>(GetId()), PeerText()));
    } else if (m_kind == Kind::User) {
        registry::LogOutUser({.user = m_user, .passwordDigest = m_userDigest});
        registry::PostStatusLine(1, m_user, Format("||| %4d: %s", static_cast<int>(GetId()), PeerText()));
    } else {
        --m_shared->receiveConnections;
        registry::RelayUserRecord record{.user = m_user, .markets = m_marketText};
        record.peerAddress = PeerAddress();
        record.link = static_cast<std::int32_t>(GetId());
        registry::LogOutUser(record);
    }
}

}  // namespace tt::quotes

// The logins of a connection, and what their answers grant.

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/net/Digests.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::string_view kTerminalUser = "vq";
constexpr int kFirstLoginString = 60;
/// Servers turn away what calls itself older than this.
constexpr int kLeastMajorVersion = 6, kLeastBuild = 200;
/// The terminal's login carries only the second half of the login block.
constexpr std::size_t kLoginBlockHalf = 32;

constexpr std::pair<std::string_view, std::uint32_t> kHongKongServices[] = {
    {"HKVER1", HongKongRights::Version1 | HongKongRights::Stocks},
    {"HKSTOCK", HongKongRights::Stocks},
    {"HKRPS", HongKongRights::Warrants},
    {"HKFOREX", HongKongRights::Forex},
    {"HKSYS", HongKongRights::System},
    {"HKDELAY", HongKongRights::Delayed | HongKongRights::Stocks},
};

void CopyBlock(std::string_view text, std::span<std::uint8_t> block)
{
    std::ranges::copy(text.substr(0, block.size()), block.begin());
}

std::uint32_t KnownMarkets()
{
    std::uint32_t markets = MarketBit(Market::SZ) | MarketBit(Market::SH) | MarketBit(Market::HZ);
    for (int market = 0; market < kMarketCount; ++market) {
        if (!Engine().GetExchangeFileFlag(market).empty())
            markets |= MarketBit(market);
    }
    return markets;
}

}  // namespace

ProgramVersion AnnouncedVersion()
{
    const auto [major, minor, build, patch] = GetProgramVersion();
    return {std::max(major, kLeastMajorVersion), minor, std::max(build, kLeastBuild), patch};
}

void HQClient::SendLogin(std::string_view loginBlock, int loginValue, bool withPassword)
{
    const UserIdentity user = GetCurrentUser();
    TerminalLogin login;
    login.user = kTerminalUser;
    // A login without the password says so, and carries the digest of the name where the password's would go, so
    // that a server that checks passwords never takes the one for the other, even where the two are alike.
    m_finalLogin = withPassword;
    login.digestFollows = withPassword ? TerminalLogin::kPasswordDigest : TerminalLogin::kNoPassword;
    login.digest = withPassword ? GetUserPasswordMD5() : GetUserMD5();
    login.nickname = user.nickName;
    login.documentName = user.documentName;
    login.userDigest = GetUserMD5();
    CopyBlock(loginBlock.substr(std::min(kLoginBlockHalf, loginBlock.size())), login.loginBlock);
    login.markets = KnownMarkets();
    login.loginValue = loginValue;
    for (int id = kFirstLoginString; auto& text : login.applicationStrings)
        text = CutText(GetApplicationString(id++), text.capacity() - 1);
    login.version = AnnouncedVersion();
    login.programName = PathText(ProgramFile().stem());
    SendPacket(TELEPACKET_LOGIN_RESULT, m_slots.IdBase(), BytesOf(login));
}

void HQClient::SendTimeSeriesLogin(std::string_view user, std::string_view password, std::string_view loginBlock)
{
    const int today = Clock::Today();
    TimeSeriesLogin login;
    login.user = user;
    login.password = password;
    CopyBlock(loginBlock, login.loginBlock);
    login.dayDigest = GetMD5(Format("%d-%s,%d,%d,%s", DayOf(today), user, YearOf(today), MonthOf(today), password));
    login.version = AnnouncedVersion();
    login.localAddress = GetIPAddress();
    SendPacket(TELEPACKET_TS_LOGIN, m_slots.IdBase(), BytesOf(login));
}

void HQClient::SetLoginResult(LoginState state, std::string text)
{
    m_loginState = state;
    m_loginText = std::move(text);
    if (state == LoginState::Accepted)
        Feed().OnHqClientStart(*this);
}

void HQClient::OnLoginResult(ByteView body)
{
    // A slow server answers the repeated login too.
    if (m_loginState != LoginState::Pending)
        return;
    m_login = ReadLoginAnswer(body);
    if (m_login.result != LoginAnswer::Result::Accepted && m_finalLogin)
        TellRefusal();
    if (m_login.result != LoginAnswer::Result::Accepted || !TakeHongKongRights())
        return SetLoginResult(LoginState::Refused, m_login.text);
    SetLoginResult(LoginState::Accepted, m_login.text);
    RequestOfferedUpgrade();
    RequestLevel2Resync();
}

// The user is turned away for good: the site gives up, and its quotes, which the windows keep showing, stop. Said
// plainly, with the server's own reason, so that nobody takes them for live ones.
void HQClient::TellRefusal() const
{
    if (m_login.result == LoginAnswer::Result::IllegalUser) {
        MessageBeep();
        PostToUiThread([text = Format(FeedText("连接 %s 失败!\n\n  非法用户!"), Address().name)] {
            VQMessageBox(GetMainWnd(), text, kApplicationName, MB_ICONERROR);
        });
        return;
    }
    const std::string reason = m_login.text.empty() ? std::string() : "\n  " + m_login.text;
    LogWarning("%s %s:%d: 错误用户! %s", Address().name, Address().host, Address().port, m_login.text);
    ShowSystemMessageInfo(Format(FeedText("连接 %s 失败!\n\n  错误用户!"), Address().name) + reason);
}

// A server that serves several groups of markets, such as a relay, names the services to every connection: one whose
// site does not carry Hong Kong leaves them to the one that does, rather than tell the Hong Kong module that the user
// may see the shares alone.
bool HQClient::TakeHongKongRights()
{
    if (m_login.services.empty() || !(m_siteMarkets & MarketBit(Market::HK)))
        return true;
    Feed().KeepHongKongServices(m_login.services);
    m_hongKong.kinds = 0;
    for (const ServiceItem& item : m_login.services) {
        m_hongKong.names += (m_hongKong.names.empty() ? "" : "_") + item.name.str();
        if (m_hongKong.firstValue == 0)
            m_hongKong.firstValue = item.value;
        for (const auto& [name, kinds] : kHongKongServices)
            m_hongKong.kinds |= item.name == name ? kinds : 0;
    }
    if (m_hongKong.kinds == 0)
        return false;
    m_markets.SetServed(MarketBit(Market::HK));
    Afterwards([this] { AnnounceHongKongRights(MarketBit(Market::HK), m_hongKong); });
    return true;
}

void HQClient::RequestOfferedUpgrade()
{
    constexpr std::size_t kComparedNumbers = 3;
    const auto running = GetProgramVersion();
    const bool newer = std::ranges::lexicographical_compare(std::span(running).first(kComparedNumbers),
                                                            std::span(m_login.offeredVersion).first(kComparedNumbers));
    // The package is only fetched. It bears no signature, so nothing here runs it.
    if (!newer)
        return;
    if (IsSafeFileName(m_login.upgradeFile))
        m_files.RequestFile(TELEPACKET_SERVER_FILE, {}, Format("..\\Upgrade\\%s", m_login.upgradeFile));
    else
        LogWarning("拒绝了服务器提供的升级文件名“%s”", m_login.upgradeFile);
}

void HQClient::OnLoginAnswer(ByteView body)
{
    if (m_loginState != LoginState::Pending)
        return;
    const auto answer = ReadRecord<TimeSeriesLoginAnswer>(body);
    if (answer.result != 1)
        return SetLoginResult(LoginState::Refused, answer.refusal.str());
    m_markets.SetServed(answer.markets);
    m_markets.SetCodeTablesComplete();
    SetLoginResult(LoginState::Accepted, answer.connectionText.str());
}

std::optional<std::uint32_t> HQClient::FindServerTableEntry(std::string_view name) const
{
    const auto found =
        std::ranges::find_if(m_login.services, [&](const ServiceItem& item) { return item.name == name; });
    return found == m_login.services.end() ? std::nullopt : std::optional(+found->value);
}

}  // namespace tt::quotes

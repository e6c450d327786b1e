// The service that a user without a vendor logs in to. It knows its users by salted hashes, and sends them to the
// practice market, or to the quote server that the settings name.

#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/login/LoginFrame.h"
#include "frameworkapi/login/PracticeSettings.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Wnd.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "practice/login/InformationServer.h"
#include "practice/login/MarketProcess.h"
#include "practice/login/RelayUsers.h"

#include <future>
#include <random>

namespace tt::practice {
namespace {

constexpr std::string_view kUsers = "Users";
constexpr std::string_view kNodeId = "SIM";
/// The practice's broker, whose strategy server runs beside the market.
constexpr std::string_view kPracticeBroker = "SIM001";
constexpr const char* kMainland = "SZ;SH;CF";
/// The terminal files a site under the first group of markets that it names, and any name of Shanghai's futures
/// exchange names Shanghai's stocks too: so the commodity server is known by the group's other exchanges. What it
/// serves, its login tells.
constexpr const char* kCommodities = "SP;CZC;DCE";
/// Every market that the practice market serves: both mainland exchanges, Hong Kong, the financial futures and
/// Shanghai's commodities.
constexpr std::string_view kPracticeMarkets = "SZ1;SH1;HK1;CF1;SHF1;";

Path UsersFile()
{
    return DataPath("practice\\users.ini");
}

/// The terminal connects only to the servers of the markets that it has in use, and a new installation names none
/// outside the mainland. The user's own choice is left alone.
void OfferHongKong()
{
    if (!GetPrivateProfileString_UserDef("Markets").empty())
        return;
    SetSettingsValueBehind("UserDef", "Markets", kPracticeMarkets);
}

/// The practice user is known by the settings, which every installation can read anyway.
bool IsPasswordOf(std::string_view userName, std::string_view password)
{
    const PracticeSettings settings = PracticeSettings::Read();
    if (userName == settings.userName)
        return password == settings.password;
    return MatchesPasswordHash(password, IniFile::LoadOrEmpty(UsersFile()).GetText(kUsers, userName));
}

std::string_view WithoutPrefix(std::string_view userName)
{
    return userName.substr(userName.find('.') + 1);
}

/// The practice market's server, unless the settings name another.
Result<std::unique_ptr<MarketProcess>> StartMarketUnlessElsewhere(const PracticeSettings& settings)
{
    if (!settings.quoteServer.empty())
        return std::unique_ptr<MarketProcess>();
    return MarketProcess::Start(settings.marketOptions);
}

/// The server that the library started as it was opened, with the settings that it was started by.
struct EarlyMarket {
    PracticeSettings settings;
    /// Started on a thread of its own: a spawn holds the thread that asks for it until the server's program has
    /// taken the place of ours in the new process (1 to 12 ms on a busy machine), which the opening of the other
    /// libraries need not wait for.
    std::future<Result<std::unique_ptr<MarketProcess>>> process;
};

/// Filled on the thread that opens the library, which the window thread waits for before it makes a resource.
std::optional<EarlyMarket>& StartedEarly()
{
    static std::optional<EarlyMarket> started;
    return started;
}

/// The server that was started early if the settings still ask for it, else one started now.
Result<std::unique_ptr<MarketProcess>> TakeMarket(const PracticeSettings& settings)
{
    std::optional<EarlyMarket> early = std::exchange(StartedEarly(), std::nullopt);
    if (early && early->settings.quoteServer == settings.quoteServer &&
        early->settings.marketOptions == settings.marketOptions)
        return early->process.get();
    // One started by other settings ends here.
    early.reset();
    return StartMarketUnlessElsewhere(settings);
}

int Answer(HWND receiver, const CResponse& response)
{
    SendMessage(receiver, WM_KRV_RESPONSE, reinterpret_cast<WPARAM>(&response));
    return response.succeeded ? 1 : -1;
}

class LoginService : public CVQResource {
public:
    LoginService()
        : m_handlers{
              krv::Login.Serve(
                  [this](HWND receiver, auto&, tagKrvLogin& request) { return Answer(receiver, Login(request)); }),
              krv::Register.Serve(
                  [this](HWND receiver, auto&, tagKrvLogin& request) { return Answer(receiver, Register(request)); }),
              krv::RecoverPassword.Serve([](HWND receiver, auto&, auto&) {
                  return Answer(receiver, {false, "模拟服务不保存密码，无法找回"});
              }),
              krv::SendRequest.Serve(
                  [this](CClntRequest& request, std::string& error) { return Serve(request, error); }),
              krv::GetBranches.Serve([](std::vector<KrvBranch>& branches) {
                  branches = {
                      {std::string(InformationServer::kBranchName), std::string(InformationServer::kBranchCode)}};
                  return 0;
              }),
              krv::ReadFile.Serve([this](std::string_view path, std::string& content) {
                  return m_information.ReadFile(path, content) ? 1 : -1;
              }),
          }
    {
    }

    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

    /// This resource comes first, so that all others find the Clock inside the market's day.
    bool OnCreate() override
    {
        const Status found = m_settings.quoteServer.empty() ? StartMarket() : UseServer(m_settings.quoteServer);
        if (!found) {
            LogError("%s", found.Reason());
            ShowSystemMessageInfo(found.Reason(), "没有行情");
        }
        return true;
    }

private:
    struct QuoteServer {
        KRVServerAddress address;
        std::string markets;
    };

    Status StartMarket()
    {
        if (!m_starting)
            return Failure{m_starting.Reason()};
        if (Status listening = (*m_starting)->Listening(); !listening)
            return listening;
        m_market = std::move(*m_starting);
        m_servers = {{{"模拟行情", "127.0.0.1", m_market->Port()}, kMainland},
                     {{"模拟港股行情", "127.0.0.1", m_market->HongKongPort()}, "HK"},
                     {{"模拟商品期货行情", "127.0.0.1", m_market->CommodityPort()}, kCommodities}};
        OfferHongKong();
        return {};
    }

    Status UseServer(std::string_view hostAndPort)
    {
        const auto parts = Split(hostAndPort, ":");
        const auto port = parts.size() == 2 ? ParseInt(parts[1]) : std::nullopt;
        if (!port || *port < 1 || *port > 65535)
            return Failure{Format("设置“QuoteServer=%s”应写作“主机:端口”", hostAndPort)};
        m_servers = {{{"行情服务器", std::string(parts[0]), static_cast<int>(*port)}, kMainland}};
        return {};
    }

    CResponse Login(const tagKrvLogin& request) const
    {
        const std::string_view name = WithoutPrefix(request.userName);
        if (!IsPasswordOf(name, request.password))
            return {false, "用户名称或密码不正确"};
        CResponse response{true, {}, CKrvNode("UserLogin")};
        response.node.AddNode("User")
            .SetValue("NodeID", kNodeId)
            .SetValue("UserID", ToLower(name))
            .SetValue("NickName", name);
        Describe(response.node.AddNode("MarketServers"), "MarketServer", "MarketServerID", "Type");
        if (m_market)
            response.node.AddNode("Broker")
                .SetValue("BrokerID", kPracticeBroker)
                .SetValue("StrategyIP", "127.0.0.1")
                .SetValue("StrategyPort", std::to_string(m_market->StrategyPort()));
        return response;
    }

    CResponse Register(tagKrvLogin& request) const
    {
        std::random_device random;
        request.userName = request.echoedUserName = Format("u%08x", random());
        request.password = Format("%08x%08x", random(), random());
        const Status saved = IniFile::Update(UsersFile(), kUsers, request.userName, HashPassword(request.password));
        return saved ? Login(request) : CResponse{false, saved.Reason()};
    }

    int Serve(CClntRequest& request, std::string& error)
    {
        if (InformationServer::Serves(request))
            return m_information.Serve(request, error);
        if (request.name == "Service!QueryList" &&
            request.body.GetValue("Service/Type") == profile::kHongKongPageService)
            return ServePages(request, error);
        if (request.name != "Service!QueryList") {
            error = "模拟服务不支持 " + request.name;
            return -1;
        }
        request.answer = CResponse{true};
        Describe(request.answer->node.AddNode("Services"), "Service", "ServiceId", "ServiceType");
        return 1;
    }

    /// Where the practice market's company pages lie: on its own web server.
    int ServePages(CClntRequest& request, std::string& error) const
    {
        if (!m_market) {
            error = "模拟行情服务器没有资讯网页";
            return -1;
        }
        request.answer = CResponse{true};
        request.answer->node.AddNode("Services")
            .AddNode("Service")
            .SetValue("Name", "港股资料")
            .SetValue("Type", profile::kHongKongPageService)
            .SetValue("Url", Format("http://127.0.0.1:%d/hkinfo", m_market->PagePort()));
        return 1;
    }

    void Describe(CKrvNode& list, std::string_view nodeName, std::string_view idKey, std::string_view typeKey) const
    {
        for (const auto& [address, markets] : m_servers) {
            list.AddNode(nodeName)
                .SetValue(idKey, "hqserver_" + markets.substr(0, 2))
                .SetValue(typeKey, "HqServer")
                .SetValue("Name", address.name)
                .SetValue("IP", address.host)
                .SetValue("Port", std::to_string(address.port))
                .SetValue("Reserved", markets);
        }
    }

    const std::map<std::uint32_t, CommandHandler> m_handlers;
    const PracticeSettings m_settings = PracticeSettings::Read();
    /// The server was started as the library was opened, or is as this service is made, so that it comes up while
    /// the other plug-ins load.
    Result<std::unique_ptr<MarketProcess>> m_starting = TakeMarket(m_settings);
    std::unique_ptr<MarketProcess> m_market;
    std::vector<QuoteServer> m_servers;
    InformationServer m_information{MarketSettingsOf(m_settings.marketOptions)};
};

}  // namespace
}  // namespace tt::practice

extern "C" TT_API void PrepareResource_DLL()
{
    auto& started = tt::practice::StartedEarly();
    if (started)
        return;
    const tt::PracticeSettings settings = tt::PracticeSettings::Read();
    const auto launch = settings.quoteServer.empty() ? std::launch::async : std::launch::deferred;
    started = {settings, std::async(launch, [settings] { return tt::practice::StartMarketUnlessElsewhere(settings); })};
}

// A relay build also keeps the accounts of the relay's users, under the home page's name, which it takes first.
extern "C" TT_API void GetResourceClasses_DLL(std::vector<tt::ResourceRegistration>& classes)
{
    classes = {{1, "VQKrvClient", "模拟登录服务", tt::RuntimeClassOf<tt::practice::LoginService>()}};
    if (tt::PracticeSettings::Read().relay)
        classes.push_back(tt::practice::RelayUsersRegistration());
}

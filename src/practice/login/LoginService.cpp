// The service that a user without a vendor logs in to. It knows its users by salted hashes, and sends them to the
// practice market, or to the quote server that the settings name.

#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/login/LoginFrame.h"
#include "frameworkapi/login/PracticeSettings.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Wnd.h"
#include "practice/login/MarketProcess.h"

#include <random>

namespace tt::practice {
namespace {

constexpr std::string_view kUsers = "Users";
constexpr std::string_view kNodeId = "SIM";
constexpr std::string_view kMarkets = "SZ;SH;CF;HK";

Path UsersFile()
{
    return DataPath("practice\\users.ini");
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
          }
    {
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        const auto handler = m_handlers.find(command.id);
        return handler == m_handlers.end() ? CommandValue() : handler->second(command);
    }

    /// This resource comes first, so that all others find the Clock inside the market's day.
    bool OnCreate() override
    {
        const PracticeSettings settings = PracticeSettings::Read();
        if (const std::size_t colon = settings.quoteServer.rfind(':'); !settings.quoteServer.empty()) {
            m_quoteServer = {"行情服务器", settings.quoteServer.substr(0, colon),
                             ToInt(settings.quoteServer.substr(colon + 1))};
            if (colon == std::string::npos || m_quoteServer->port < 1 || m_quoteServer->port > 65535)
                GoWithoutQuotes(Format("设置“QuoteServer=%s”应写作“主机:端口”", settings.quoteServer));
        } else if (auto market = MarketProcess::Start(settings.marketOptions)) {
            m_quoteServer = m_market.emplace(std::move(*market)).Address();
        } else {
            GoWithoutQuotes(market.Reason());
        }
        return true;
    }

private:
    void GoWithoutQuotes(std::string_view reason)
    {
        m_quoteServer.reset();
        LogError("%s", reason);
        ShowSystemMessageInfo(reason, "没有行情");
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

    int Serve(CClntRequest& request, std::string& error) const
    {
        if (request.name != "Service!QueryList") {
            error = "模拟服务不支持 " + request.name;
            return -1;
        }
        request.answer = CResponse{true};
        Describe(request.answer->node.AddNode("Services"), "Service", "ServiceId", "ServiceType");
        return 1;
    }

    void Describe(CKrvNode& list, std::string_view nodeName, std::string_view idKey, std::string_view typeKey) const
    {
        if (!m_quoteServer)
            return;
        list.AddNode(nodeName)
            .SetValue(idKey, "hqserver")
            .SetValue(typeKey, "HqServer")
            .SetValue("Name", m_quoteServer->name)
            .SetValue("IP", m_quoteServer->host)
            .SetValue("Port", std::to_string(m_quoteServer->port))
            .SetValue("Reserved", kMarkets);
    }

    const std::map<std::uint32_t, CommandHandler> m_handlers;
    std::optional<MarketProcess> m_market;
    std::optional<KRVServerAddress> m_quoteServer;
};

}  // namespace
}  // namespace tt::practice

TT_EXTENSION_PLUGIN({1, "VQKrvClient", "模拟登录服务", tt::RuntimeClassOf<tt::practice::LoginService>()})

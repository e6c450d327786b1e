#include "launcher/loginclient/Requests.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt::login {
namespace {

constexpr std::size_t kAccountNumberLength = 12;

/// The hidden window that takes the answer while a request runs.
class CVQWndClientStatus : public CWnd {
public:
    explicit CVQWndClientStatus(Exchange& exchange) : m_exchange(exchange) { CreateMessageWindow(); }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_KRV_RESPONSE)
            OnResponse(*reinterpret_cast<const CResponse*>(wParam));
        return 0;
    }

private:
    void OnResponse(const CResponse& response)
    {
        m_exchange.identity = OnProcessLoginKRVAnswer(response, m_exchange.answer);
        if (const std::string url = response.node.GetValue("User/AdvertiserUrl"); response.succeeded && !url.empty())
            SetApplicationString(APPSTRING_ADVERTISER_URL, url);
    }

    Exchange& m_exchange;
};

}  // namespace

std::string WithPrefix(std::string_view name)
{
    const std::string prefix = GetUserNamePrefix();
    const std::size_t digits =
        name.size() == kAccountNumberLength ? std::min(name.find_first_not_of("0123456789"), name.size()) : 0;
    if (prefix.empty() || name.empty() || digits + prefix.size() >= kAccountNumberLength)
        return std::string(name);
    return Format("%s.%s", prefix, name);
}

std::string WithoutPrefix(std::string_view name)
{
    return std::string(name.substr(name.find('.') + 1));
}

Status CheckCredentials(std::string_view name, std::string_view password)
{
    if (!IsValidUserName(name))
        return Failure{"用户名称不能为空，也不能含有 ' \" \\ / ? * . % 等字符"};
    if (WithPrefix(name).size() > tagKrvLogin::kLongestUserName)
        return Failure{"用户名称太长"};
    if (password.size() > tagKrvLogin::kLongestPassword)
        return Failure{"用户密码太长"};
    return {};
}

std::string ClientVersion()
{
    const auto [first, second, third, fourth] = GetProgramVersion();
    return Format("%d.%d.%d.%d", first, second, third, fourth);
}

Exchange Send(const krv::UserCommand& command, tagKrvLogin& request)
{
    Exchange exchange;
    const CVQWndClientStatus receiver(exchange);
    krv::ResultFlags flags;
    request.userName = WithPrefix(request.userName);
    exchange.result = command(receiver.GetSafeHwnd(), flags, request);
    request.userName = WithoutPrefix(request.userName);
    exchange.connectionBroken = flags.connectionBroken;
    return exchange;
}

}  // namespace tt::login

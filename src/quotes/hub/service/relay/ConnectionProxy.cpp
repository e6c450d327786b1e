#include "quotes/hub/service/relay/ConnectionProxy.h"

#include "frameworkapi/controls/Dialog.h"

namespace tt::quotes {

namespace {

struct ProxyChoice {
    std::string_view title;
    StoredProxy::Type type;
    int port;
};
/// The sockets speak no SOCKS 4: a proxy of that type that a file names is tried as SOCKS 5, and fails visibly there.
constexpr ProxyChoice kProxyChoices[] = {{"HTTP 代理服务器", StoredProxy::Http, 80},
                                         {"SOCK 5", StoredProxy::Socks5, 1080}};

}  // namespace

std::string StoredProxy::TakeClearPassword()
{
    if (password[0] == kPasswordMark || password[0] == 0)
        return {};
    std::string clear =
        FixedText<16>(std::string_view(reinterpret_cast<const char*>(password.data()), password.size())).str();
    MarkPassword(true);
    return clear;
}

std::optional<LinkProxy> StoredProxy::Through(std::string_view typedPassword) const
{
    if (inUse != 1 || host.empty() || port <= 0 || port > 65535)
        return std::nullopt;
    const std::string account = domain.empty() ? user.str() : domain.str() + '\\' + user.str();
    return LinkProxy{.kind = type == Http ? LinkProxy::Kind::Http : LinkProxy::Kind::Socks5,
                     .host = host.str(),
                     .port = port,
                     .user = account,
                     .password = std::string(typedPassword)};
}

bool EditProxy(CWnd* owner, StoredProxy& proxy, std::string& password)
{
    StoredProxy edited = proxy;
    std::string typed;
    int choice = edited.type == StoredProxy::Http ? 0 : 1;
    std::vector<std::string> titles;
    for (const ProxyChoice& kind : kProxyChoices)
        titles.emplace_back(kind.title);
    CVQDialog dialog("代理设置", [&](Form& form) {
        form.Row().Check("使用代理服务器", &edited.inUse);
        Form& fields = form.Group({}).EnabledIf([&edited] { return edited.inUse == 1; });
        fields.Row("代理类型:").Combo(titles, &choice).OnChange([&] {
            edited.type = kProxyChoices[choice].type;
            edited.port = kProxyChoices[choice].port;
        });
        fields.Row("代理地址:").Edit(&edited.host, 63).Label("端口:").Number(&edited.port, {1, 65535});
        fields.Row("验证用户:").Edit(&edited.user, 31);
        fields.Row("验证密码:")
            .Password(&typed, 15)
            .Tip(edited.HasPassword() ? "不改密码时留空，密码只在本次运行中保存" : "密码只在本次运行中保存");
        fields.Row("领域:").Edit(&edited.domain, 31).EnabledIf([&choice] { return choice == 0; });
    });
    if (dialog.DoModal(owner) != IDOK)
        return false;
    edited.type = kProxyChoices[choice].type;
    if (!typed.empty()) {
        password = typed;
        edited.MarkPassword(true);
    }
    proxy = edited;
    return true;
}

}  // namespace tt::quotes

#include "launcher/loginclient/RegistDialog.h"

#include "base/Format.h"
#include "base/IniFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/ui/Desktop.h"
#include "launcher/loginclient/Requests.h"

namespace tt::login {
namespace {

constexpr int kLanguageKey = 6;

struct ProxyChoice {
    std::string_view name;
    ProxyType type;
    int port;
};
constexpr ProxyChoice kProxyChoices[] = {
    {"HTTP 代理服务器", ProxyType::Http, 80},
    {"SOCK 4", ProxyType::Socks4, 1080},
    {"SOCK 5", ProxyType::Socks5, 1080},
};

std::string InScriptOfLanguage(std::string_view text)
{
    return GetVFCLanguageCode() == kTraditionalChinese ? ChnCode_GBtoBIG5(text) : std::string(text);
}

/// A distributor's picture, which the settings file names.
void AddPicture(Form& form, std::string_view key, std::function<bool()> shown)
{
    const std::string name = GetSettingsFile().GetText(kApplicationName, key);
    if (name.empty())
        return;
    const CBitmap picture =
        CBitmap::Load(DataPath(Format("%s\\VQKrvICO\\FACE\\%s", GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR), name)));
    if (!picture.IsNull())
        form.Row().Picture(picture).VisibleIf(std::move(shown));
}

}  // namespace

CDialog_Regist::CDialog_Regist(const std::vector<KRVServerAddress>& sites) : CVQDialog("注册用户")
{
    RegisterLanguageKeyID(kLanguageKey);
    const auto isUnusable = [](const KRVServerAddress& site) { return site.name.empty() || site.port == 0; };
    if (!GetPrivateProfileInt_UserDef("OnlyLocalUser"))
        m_sites.assign(sites.begin(), std::ranges::find_if(sites, isUnusable));
    m_site = static_cast<int>(m_sites.size());
    m_entry.description = GetVFCLanguageString(kLanguageKey, "我的本地用户档案 - VQKrv");
    m_entry.dataFolder = GetVQKrvSystemInformation(SYSINFO_DOC_DIR);
}

void CDialog_Regist::OnInitDialog(Form& form)
{
    AddPicture(form, "RegisterBmp", [this] { return m_entry.proxy.inUse; });
    AddPicture(form, "RegisterBmp1", [this] { return !m_entry.proxy.inUse; });
    DescribeChoice(form);
    DescribeUser(form.Group("注册用户"));
    DescribeProxy(form.Section().VisibleIf([this] { return !IsLocal(); }));
}

void CDialog_Regist::DescribeChoice(Form& form)
{
    const bool hasClient = GetResourceClass(krv::kResource) != nullptr;
    if (hasClient) {
        std::vector<std::string> names;
        for (const KRVServerAddress& site : m_sites)
            names.push_back(InScriptOfLanguage(site.name));
        names.push_back(InScriptOfLanguage("本机用户"));
        form.Row("站点:").Combo(names, &m_site);
    }
    if (GetApplicationInt(APPINT_OFFER_REGISTRATION, 1) != 1) {
        m_isNewUser = false;
        form.Row().Note("如果你使用了代理上网，还需要设置通讯代理.\n\n\t请输入你的用户名称和密码:");
        return;
    }

    const std::string webPage = hasClient ? GetApplicationString(APPSTRING_REGISTER_PAGE) : "";
    m_isNewUser = webPage.empty();
    const auto addChoices = [&](bool local, std::string_view newUser, std::string_view existingUser) {
        Form& choices = form.Section().VisibleIf([this, local] { return IsLocal() == local; });
        if (webPage.empty())
            choices.Row().Radio(newUser, &m_isNewUser, true);
        choices.Row().Radio(existingUser, &m_isNewUser, false);
    };
    addChoices(true, "新创建一个本地用户", "我已经有一个本地用户");
    addChoices(false, "新申请一个用户(自动记忆密码)", "我已经有一个用户名");
    if (!webPage.empty())
        AddButton("如何注册一个新用户", [webPage] { RunIE(webPage); });
}

void CDialog_Regist::DescribeUser(Form& form)
{
    // The service chooses the name and password of a user that it registers.
    form.EnabledIf([this] { return IsLocal() || !m_isNewUser; });
    form.Row("用户名称:").Edit(&m_entry.userName, tagKrvLogin::kLongestUserName).Focus();
    form.Row("用户密码:")
        .Password(&m_entry.password, tagKrvLogin::kLongestPassword)
        .Keep(m_passwordEdit)
        .Button("找回密码", [this] { RecoverPassword(); })
        .VisibleIf([this] { return !IsLocal() && !m_isNewUser; });
    form.Section()
        .VisibleIf([this] { return IsLocal() && m_isNewUser; })
        .Row("验证一次:")
        .Password(&m_passwordAgain, tagKrvLogin::kLongestPassword);
    form.Row().Check("记忆密码", &m_entry.rememberPassword);

    Form& local = form.Section().VisibleIf([this] { return IsLocal(); });
    local.Row("说明:").Edit(&m_entry.description, 95).Width(240);
    local.Row("路径:").Label(PathText(DataPath(m_entry.dataFolder)));
}

void CDialog_Regist::DescribeProxy(Form& form)
{
    VQNETFRAMEPROCESSOR_PROXY& proxy = m_entry.proxy;
    std::vector<std::string> names;
    for (const ProxyChoice& choice : kProxyChoices)
        names.push_back(GetVFCLanguageString(kLanguageKey, choice.name));
    const auto hasLogin = [&proxy] { return proxy.type != ProxyType::Socks4; };

    form.Row().Check("我使用了代理上网", &proxy.inUse);
    Form& fields = form.Group({}).VisibleIf([&proxy] { return proxy.inUse; });
    fields.Row("代理类型:").Combo(names, &m_proxyChoice).OnChange([this] { OnProxyTypeChanged(); });
    fields.Row("代理地址:").Edit(&proxy.host, 63).Label("端口:").Number(&proxy.port, {1, 65535});
    fields.Row("验证用户:").Edit(&proxy.user, 31).EnabledIf(hasLogin);
    fields.Row("验证密码:").Password(&proxy.password, 15).EnabledIf(hasLogin);
    fields.Row("领域:").Edit(&proxy.domain, 31).EnabledIf([&proxy] { return proxy.type == ProxyType::Http; });
}

void CDialog_Regist::OnProxyTypeChanged()
{
    m_entry.proxy.type = kProxyChoices[m_proxyChoice].type;
    m_entry.proxy.port = kProxyChoices[m_proxyChoice].port;
}

void CDialog_Regist::RecoverPassword()
{
    const int result = CVQKrvClientFrame::GetLostPassword(m_entry, m_sites[m_site]);
    if (result == CVQKrvClientFrame::ConnectionBroken)
        Complain("登陆KRV服务器失败!");
}

bool CDialog_Regist::OnOK()
{
    SetProxyParament(m_entry.proxy);
    return IsLocal() ? AcceptLocalUser() : AcceptServiceUser();
}

bool CDialog_Regist::AcceptLocalUser()
{
    if (m_isNewUser && m_entry.password != m_passwordAgain) {
        Complain("密码设置错误!");
        m_passwordEdit->SetFocus();
        return false;
    }
    if (!m_isNewUser && !FindUserEntry(m_entry.userName))
        return Complain("没有这个本地用户");
    m_entry.displayName = m_entry.userName;
    const auto created = CVQKrvClientFrame::CreateLocalUser(m_entry);
    return created || Complain(created.Reason());
}

bool CDialog_Regist::AcceptServiceUser()
{
    if (!GetResourceClass(krv::kResource))
        return Complain("未加载澄岚KRV客户端通讯模块!");
    tagKrvLogin request{.server = m_sites[m_site],
                        .version = ClientVersion(),
                        .workRoomId = GetWorkRoomID().substr(0, 15),
                        .clientId = GetClientID()};
    request.server.name = GetVFCLanguageString(kLanguageKey, "澄岚KRV服务器");
    if (!m_isNewUser) {
        if (const Status checked = CheckCredentials(m_entry.userName, m_entry.password); !checked)
            return Complain(checked.Reason());
        request.userName = m_entry.userName;
        request.password = m_entry.password;
        if (CVQAppStudioView* studio = GetAppStudioView())
            studio->OnBeforeLogin(request.userName);
    }

    const Exchange exchange = Send(m_isNewUser ? krv::Register : krv::Login, request);
    if (exchange.result < 0 || !exchange.identity) {
        MessageBeep();
        ShowSystemMessageInfo(exchange.connectionBroken ? "登陆KRV服务器失败!" : exchange.identity.Reason());
        return false;
    }
    const KrvIdentity& identity = *exchange.identity;
    const std::string name = WithoutPrefix(request.echoedUserName.empty() ? request.userName : request.echoedUserName);
    m_entry = {.userName = name.substr(0, FindText(name, "@")),
               .password = request.password,
               .rememberPassword = m_isNewUser || m_entry.rememberPassword,
               .description = name,
               .nodeId = identity.nodeId,
               .documentNodeId = identity.nodeId,
               .userId = identity.userId,
               .displayName = name,
               .proxy = m_entry.proxy};
    SetVQFrameStatusSave(m_entry);
    m_outcome = {exchange.answer, identity.DocumentKey(), identity.extra, {}};
    return true;
}

bool CDialog_Regist::Complain(std::string_view text)
{
    VQMessageBox(this, text, "信息", MB_ICONERROR);
    return false;
}

}  // namespace tt::login

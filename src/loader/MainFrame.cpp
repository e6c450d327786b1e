#include "loader/MainFrame.h"

#include "base/Log.h"
#include "frameworkapi/login/PracticeSettings.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "launcher/upgrade/api/UpgradeHandshake.h"
#include "tools/logbook/api/LogEntry.h"

namespace tt::loader {
namespace {

/// Nobody may take practice data for a real market.
std::string Title()
{
    const bool practiceQuotes = PracticeSettings::Read().quoteServer.empty();
    return Format("%s - %s", kApplicationName, practiceQuotes ? "模拟行情 · 模拟交易" : "模拟交易");
}

UserIdentity IdentityOf(const UserEntry& user)
{
    // A local user's name holds no dot, so the two kinds of folder cannot meet.
    const std::string folder = user.dataFolder.empty() ? user.documentNodeId + '.' + user.userId : user.userName;
    return {user.userName, user.displayName, folder, user.nodeId};
}

TRADEUSERENTRY ForTradeChannel(const UserEntry& user)
{
    const VQNETFRAMEPROCESSOR_PROXY& proxy = user.proxy;
    return {.szLogin = user.userName,
            .bUseProxy = proxy.inUse,
            .nProxyKind = static_cast<int>(proxy.type),
            .szProxyHost = proxy.host,
            .nProxyPort = proxy.port,
            .szProxyUser = proxy.user,
            .szProxyPassword = proxy.password,
            .szProxyDomain = proxy.domain};
}

upgrade::UpgradeRecord UpgradeRecordOf(const CKrvNode& answer)
{
    const auto server = [&](std::string_view path) {
        return answer.GetValue(path).empty() ? std::nullopt : std::optional(answer.GetValue(path));
    };
    return {answer.GetInt("Upgrade/Compulsory") != 0, server("Upgrade/LocalServer"), server("Upgrade/RemoteServer")};
}

void TellOfUpdate(const CWnd& frame, const CKrvNode& answer)
{
    const upgrade::UpdateNotice notice{answer.GetValue("Upgrade/Version"), UpgradeRecordOf(answer).compulsory};
    const auto [first, second, third, fourth] = GetProgramVersion();
    const auto advice = upgrade::CheckUpdateNotice(notice.version.empty() ? std::nullopt : std::optional(notice),
                                                   Format("%d.%d.%d.%d", first, second, third, fourth));
    if (advice == upgrade::UpdateAdvice::ShowNotice)
        ShowSystemMessageInfo(Format("有新版本 %s 可供升级", notice.version), "升级");
    else if (advice == upgrade::UpdateAdvice::Compel)
        VQMessageBox(&frame, Format("必须升级到版本 %s", notice.version), "升级", MB_ICONWARNING);
}

}  // namespace

bool CMainFrame::Start()
{
    // The plug-ins' libraries are being opened on a worker, since the log was opened, while the main window is made.
    const UserEntry first = FirstUser();
    // The hashes of its login take as long as a good part of the plug-ins, beside which they are derived.
    PrepareLogin(first);
    if (!InitilizeVQMainFrame(Title()))
        return false;
    SetMainFramePopupMenu("文件", "切换用户...", [this] { ChangeUser(); });
    LoadPlugins(PluginList());

    const auto admission = AdmitFirstUser(first);
    if (!admission || !Enter(*admission))
        return false;
    ShowWindow();
    logbook::SetLogForwardWindow(GetSafeHwnd());
    m_updaterWanted = NamedLock::Acquire(upgrade::UpdaterWantedEvent());
    return true;
}

/// The user of the practice market, with the password that the settings hold.
UserEntry CMainFrame::PracticeUser()
{
    const PracticeSettings practice = PracticeSettings::Read();
    UserEntry user{practice.userName};
    user.password = practice.password;
    return user;
}

/// The last user, else the practice user.
UserEntry CMainFrame::FirstUser()
{
    const UserEntry practice = PracticeUser();
    UserEntry user = GetLastUserEntry().value_or(practice);
    if (user.userName == practice.userName)
        user.password = practice.password;
    return user;
}

/// The practice user, and one whose password is remembered, come in without a question.
std::optional<Admission> CMainFrame::AdmitFirstUser(const UserEntry& user)
{
    if (!user.password.empty()) {
        const auto admitted = Admit(user);
        if (admitted)
            return *admitted;
        LogWarning("自动登录失败：%s", admitted.Reason());
    }
    ShowWindow();
    return LoginDialog(user).Ask(*this);
}

bool CMainFrame::Enter(const Admission& admission)
{
    LogInfo("用户 %s 登录", admission.user.userName);
    tradechannel::SetUserEntry(ForTradeChannel(admission.user));
    const CKrvNode* answer = admission.answer ? &*admission.answer : nullptr;
    if (answer) {
        upgrade::WriteUpgradeIni(UpgradeRecordOf(*answer));
        TellOfUpdate(*this, *answer);
    }
    if (OpenUserDocument(IdentityOf(admission.user), answer))
        return true;
    VQMessageBox(this, Format("无法使用用户 %s 的文件夹", admission.user.userName), "错误", MB_ICONERROR);
    return false;
}

void CMainFrame::ChangeUser()
{
    // Filled in, so that coming back to the practice market takes one click.
    const auto admission = LoginDialog(PracticeUser()).Ask(*this);
    if (admission && !Enter(*admission))
        PostQuitMessage(EXIT_FAILURE);
}

bool CMainFrame::OnQueryExit()
{
    return login::CVQKrvClientFrame::Logout();
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // There is no monitor service to pass the record on to.
    if (message == logbook::WM_LOGMODULE_FORWARD)
        return wParam ? 1 : -1;
    return CVQMainFrame::OnMessage(message, wParam, lParam);
}

}  // namespace tt::loader

#include "launcher/loginclient/api/KrvClientFrame.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/ui/Application.h"
#include "launcher/loginclient/RegistDialog.h"
#include "launcher/loginclient/Requests.h"
#include "launcher/loginclient/api/ExitDialogs.h"

namespace tt::login {
namespace {

constexpr std::size_t kAppIdLength = 12;
constexpr std::size_t kNodeNameLength = 3;
constexpr int kQueryRequest = 3;

void TakeIdentity(UserEntry& entry, const KrvIdentity& identity)
{
    entry.dataFolder.clear();
    entry.nodeId = entry.documentNodeId = identity.nodeId;
    entry.userId = identity.userId;
    entry.displayName = identity.displayName;
}

/// Brings over the settings files that an earlier version kept in another place. Nothing is overwritten.
void CopyOldFiles(const Path& from, const Path& to)
{
    for (const Path& folder : ListFolders(from))
        CopyOldFiles(folder, to / folder.filename());
    for (const Path& path : ListFiles(from)) {
        auto file = SaveDataFile::Load(path);
        if (!file || FileExists(to / path.filename()))
            continue;
        file->title = "设置文件";
        // Behind the login dialog: the user's first start reads the copies with what waits to be written.
        WriteBehind::Shared().Write(to / path.filename(), file->Encode(), Durability::Synced,
                                    [](const Failure& failure) { LogError("%s", failure.reason); });
    }
}

}  // namespace

CVQKrvClientFrame::LoginResult CVQKrvClientFrame::Login(UserEntry& entry, const KRVServerAddress& server,
                                                        LoginOutcome& outcome)
{
    outcome = {};
    if (const Status checked = CheckCredentials(entry.userName, entry.password); !checked) {
        outcome.error = checked.Reason();
        return BadUserName;
    }
    if (!GetResourceClass(krv::kResource)) {
        outcome.error = "未加载KRV通讯模块!";
        return NoClient;
    }
    if (CVQAppStudioView* studio = GetAppStudioView())
        studio->OnBeforeLogin(entry.userName);
    SetProxyParament(entry.proxy);

    tagKrvLogin request{.server = server,
                        .userName = entry.userName,
                        .password = entry.password,
                        .nodeId = entry.nodeId,
                        .version = ClientVersion(),
                        .invisible = entry.invisible,
                        .fields = entry.loginFields};
    const Exchange exchange = Send(krv::Login, request);
    if (exchange.result < 0 && exchange.connectionBroken) {
        outcome.error = "连接中断，请稍候重试!";
        return ConnectionBroken;
    }
    if (exchange.result < 0 || !exchange.identity) {
        outcome.error = "登陆用户认证服务器失败!\n\n" + exchange.identity.Reason();
        return Refused;
    }
    TakeIdentity(entry, *exchange.identity);
    entry.loginFields.oneTimeCode.clear();
    SetVQFrameStatusSave(entry);
    outcome = {exchange.answer, exchange.identity->DocumentKey(), exchange.identity->extra, {}};
    return LoggedIn;
}

std::optional<std::string> CVQKrvClientFrame::Offline(UserEntry& entry)
{
    const auto known = FindUserEntry(entry.userName);
    if (!known || !known->dataFolder.empty() || !IsRememberedPassword(entry.userName, entry.password))
        return std::nullopt;
    const KrvIdentity identity{known->documentNodeId, known->userId, known->displayName, {}};
    TakeIdentity(entry, identity);
    SetVQFrameStatusSave(entry);
    return identity.DocumentKey();
}

int CVQKrvClientFrame::GetLostPassword(UserEntry& entry, const KRVServerAddress& server)
{
    if (!CheckCredentials(entry.userName, {}))
        return 0;
    if (!GetResourceClass(krv::kResource))
        return NoClient;
    SetProxyParament(entry.proxy);
    tagKrvLogin request{.server = server, .userName = entry.userName, .nodeId = entry.nodeId};
    if (const Exchange exchange = Send(krv::RecoverPassword, request); exchange.result < 0)
        return exchange.connectionBroken ? ConnectionBroken : exchange.result;
    entry.password = CutText(request.password, tagKrvLogin::kLongestPassword);
    return 1;
}

Result<CKrvNode> CVQKrvClientFrame::GetServiveResource(const UserEntry& entry)
{
    std::string appId = GetApplicationString(APPSTRING_APP_ID);
    if (appId.empty())
        appId = GetPrivateProfileString_UserDef("AppID");
    if (appId.size() != kAppIdLength)
        return Failure{};
    SetApplicationString(APPSTRING_APP_ID, appId);

    const std::string ownNode = GetCurrentUser().krvId;
    CClntRequest request{"Service!QueryList", kQueryRequest,
                         ownNode.empty() ? entry.nodeId.substr(0, kNodeNameLength) : ownNode, CKrvNode("Business")};
    request.body.AddNode("Service")
        .SetValue("AppID", appId)
        .SetValue("ISP", std::to_string(entry.provider))
        .SetValue("UserName", entry.userId)
        .SetValue("UserID", entry.userId)
        .SetValue("OEMID", Format("%08x", GetKrvOEM_Information()))
        .SetValue("DataLevel", std::to_string(GetApplicationInt(APPINT_DATA_LEVEL)));

    std::string error;
    if (krv::SendRequest(request, error) < 0 || !request.answer)
        return Failure{error};
    if (!request.answer->succeeded)
        return Failure{request.answer->error};
    return request.answer->node;
}

Result<bool> CVQKrvClientFrame::CreateLocalUser(UserEntry& entry)
{
    entry.dataFolder = GetVQKrvSystemInformation(SYSINFO_DOC_DIR);
    entry.userId = entry.userName;
    const bool isNew = !FindUserEntry(entry.userName);
    if (const Status created = OnCreateLocalUser(entry); !created)
        return Failure{created.Reason()};
    if (isNew)
        CopyOldFiles(DataPath("用户档案\\" + entry.userName), DataPath(entry.dataFolder + '\\' + entry.userName));
    return isNew;
}

bool CVQKrvClientFrame::Regist(UserEntry& entry, LoginOutcome& outcome, const std::vector<KRVServerAddress>& sites)
{
    CDialog_Regist dialog(sites);
    if (dialog.DoModal(GetMainWnd()) != IDOK)
        return false;
    entry = dialog.Entry();
    outcome = dialog.Outcome();
    return true;
}

bool CVQKrvClientFrame::Logout()
{
    return CDialog_VQKrvLogout().DoModal(GetMainWnd()) == IDOK;
}

}  // namespace tt::login

#include "frameworkapi/login/LoginFrame.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/net/Digests.h"
#include "frameworkapi/net/NetFrameProcessor.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/login/Passwords.h"

#include <QNetworkProxy>
#include <algorithm>

namespace tt {
namespace {

/// A user's name cannot hold a dot, so no user's section is called this.
constexpr std::string_view kStatusSection = ".Status";

constexpr std::pair<std::string_view, std::string UserEntry::*> kNotedTexts[] = {
    {"Description", &UserEntry::description}, {"DataFolder", &UserEntry::dataFolder},
    {"NodeID", &UserEntry::nodeId},           {"DocumentNodeID", &UserEntry::documentNodeId},
    {"UserID", &UserEntry::userId},           {"DisplayName", &UserEntry::displayName},
};

Path UserListFile()
{
    return DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\Users.ini");
}

IniFile Settings()
{
    return GetSettingsFile();
}

/// The list of users with this user noted as the last one in.
Result<IniFile> NotedList(const UserEntry& user)
{
    auto list = IniFile::Load(UserListFile());
    if (!list)
        return Failure{list.Reason()};
    for (const auto& [key, text] : kNotedTexts)
        list->Set(user.userName, key, user.*text);
    list->Set(user.userName, "PasswordHash", HashPassword(user.password));

    if (user.rememberPassword)
        platform::RememberPassword(user.userName, user.password);
    else if (list->GetInt(user.userName, "RememberPassword"))
        platform::ForgetPassword(user.userName);
    list->Set(user.userName, "RememberPassword", user.rememberPassword);
    list->Set(kStatusSection, "LastUser", user.userName);
    return list;
}

}  // namespace

int GetClientID()
{
    return Settings().GetInt(kApplicationName, "ClientID");
}

std::string GetWorkRoomID()
{
    return std::string(CutText(Settings().GetText(kApplicationName, "WorkRoomID"), 19));
}

std::string GetUserNamePrefix()
{
    return Settings().GetText(kApplicationName, "UserNamePrefix");
}

bool IsValidUserName(std::string_view name)
{
    return IsSafeFileName(name) && name == Trim(name) && Split(name, "'.%[]", EmptyPieces::Keep).size() == 1;
}

Result<KrvIdentity> OnProcessLoginKRVAnswer(const CResponse& response, CKrvNode& answer)
{
    if (!response.succeeded)
        return Failure{response.error};
    const CKrvNode& node = response.node;
    const KrvIdentity identity{node.GetValue("User/NodeID"), node.GetValue("User/UserID"),
                               node.GetValue("User/NickName"), node.GetValue("User/Extra")};
    if (!IsValidUserName(identity.nodeId) || !IsValidUserName(identity.userId))
        return Failure{"服务器给出的用户标识无效"};
    answer = node;
    return identity;
}

void SetProxyParament(const VQNETFRAMEPROCESSOR_PROXY& proxy)
{
    const std::string user = proxy.domain.empty() ? proxy.user : proxy.domain + '\\' + proxy.user;
    // The links to the servers go through the user's proxy of any kind, SOCKS 4 too, which the links speak themselves.
    constexpr std::pair<ProxyType, LinkProxy::Kind> kKinds[] = {{ProxyType::Http, LinkProxy::Kind::Http},
                                                                {ProxyType::Socks5, LinkProxy::Kind::Socks5},
                                                                {ProxyType::Socks4, LinkProxy::Kind::Socks4}};
    const auto kind = std::ranges::find(kKinds, proxy.type, &std::pair<ProxyType, LinkProxy::Kind>::first);
    SetUserProxy(proxy.inUse && kind != std::end(kKinds)
                     ? std::optional(LinkProxy{kind->second, proxy.host, proxy.port, user, proxy.password})
                     : std::nullopt);
    // Web pages go through Qt's proxy, which speaks no SOCKS 4: trying SOCKS 5 fails visibly there, where going direct
    // would bypass the proxy in silence.
    const auto type = proxy.type == ProxyType::Http ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy;
    const auto text = [](std::string_view gbk) { return QString::fromStdString(ToUtf8(gbk)); };
    QNetworkProxy::setApplicationProxy({proxy.inUse ? type : QNetworkProxy::NoProxy, text(proxy.host),
                                        static_cast<quint16>(proxy.port), text(user), text(proxy.password)});
}

Status OnCreateLocalUser(const UserEntry& user)
{
    if (!IsValidUserName(user.userName))
        return Failure{"用户名称不能为空，也不能含有 ' \" \\ / ? * . % 等字符"};
    if (const auto known = FindUserEntry(user.userName)) {
        if (known->dataFolder.empty())
            return Failure{"该名称已属于一个网络用户"};
        if (!IsRememberedPassword(user.userName, user.password))
            return Failure{"用户已存在，但密码不正确"};
    }
    if (Status created = CreateFolder(DataPath(user.dataFolder + '\\' + user.userName)); !created)
        return created;
    const auto list = NotedList(user);
    if (!list)
        return Failure{list.Reason()};
    // Behind, as the last user is noted: the user's folder is there, so a list that cannot be written loses nothing
    // of the user's and is told, and the user is made again at the next start.
    list->SaveBehind(UserListFile(), [name = user.userName](const Failure& failure) {
        const std::string text = Format("用户“%s”未能记入用户列表：%s", name, failure.reason);
        LogError("%s", text);
        PostToUiThread([text] { ShowSystemMessageInfo(text, "文件错误"); });
    });
    return {};
}

void PrepareLogin(const UserEntry& user)
{
    if (user.password.empty())
        return;
    // Only a local user's password is checked against the hash kept here.
    const auto known = FindUserEntry(user.userName);
    const bool local = known && !known->dataFolder.empty();
    platform::DeriveHashesAhead(
        user.password, local ? IniFile::LoadOrEmpty(UserListFile()).GetText(user.userName, "PasswordHash") : "");
}

void SetVQFrameStatusSave(const UserEntry& user)
{
    NoteUserPassword(user.password);
    // A local user's hash is its only password, so a user of the service with the same name must not replace it.
    const auto known = FindUserEntry(user.userName);
    if (known && !known->dataFolder.empty() && user.dataFolder.empty())
        return;
    const auto list = NotedList(user);
    if (!list) {
        LogError("%s", list.Reason());
        return;
    }
    // Written behind, since the first screen waits for the login and a synced replace may take a busy disk's while;
    // the list is read with what waits to be written.
    list->SaveBehind(UserListFile(), [](const Failure& failure) { LogError("%s", failure.reason); });
}

std::optional<UserEntry> FindUserEntry(std::string_view userName)
{
    const IniFile list = IniFile::LoadOrEmpty(UserListFile());
    if (!list.Find(userName, "PasswordHash"))
        return std::nullopt;
    UserEntry user{.userName = std::string(userName),
                   .rememberPassword = list.GetInt(userName, "RememberPassword") != 0};
    for (const auto& [key, text] : kNotedTexts)
        user.*text = list.GetText(userName, key);
    return user;
}

std::optional<UserEntry> GetLastUserEntry()
{
    auto user = FindUserEntry(IniFile::LoadOrEmpty(UserListFile()).GetText(kStatusSection, "LastUser"));
    if (user && user->rememberPassword)
        user->password = platform::RecallPassword(user->userName);
    return user;
}

bool IsRememberedPassword(std::string_view userName, std::string_view password)
{
    return MatchesPasswordHash(password, IniFile::LoadOrEmpty(UserListFile()).GetText(userName, "PasswordHash"));
}

}  // namespace tt

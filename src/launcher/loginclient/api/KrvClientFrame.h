#pragma once

#include "frameworkapi/login/LoginFrame.h"

namespace tt::login {

/// What a login or registration gives back beside the entry.
struct LoginOutcome {
    CKrvNode answer;
    std::string documentKey;
    std::string extra;
    std::string error;
};

/// Logs users in to the service and creates local ones. Each call is complete when it returns.
class TT_API CVQKrvClientFrame {
public:
    enum LoginResult { BadUserName = -3, ConnectionBroken = -2, NoClient = -1, Refused = 0, LoggedIn = 1 };

    static LoginResult Login(UserEntry& entry, const KRVServerAddress& server, LoginOutcome& outcome);
    /// The document key of a user who has logged in before, with the same password.
    static std::optional<std::string> Offline(UserEntry& entry);
    /// 1 with the password in the entry; 0 for a bad name; else NoClient, ConnectionBroken or the service's result.
    static int GetLostPassword(UserEntry& entry, const KRVServerAddress& server);
    /// The services of this application. Fails without a reason when the application has no id.
    static Result<CKrvNode> GetServiveResource(const UserEntry& entry);
    /// True when the user is new, false when it was there already.
    static Result<bool> CreateLocalUser(UserEntry& entry);

    /// Shows the register dialog; on "确定" fills the entry and gives true.
    static bool Regist(UserEntry& entry, LoginOutcome& outcome, const std::vector<KRVServerAddress>& sites = {});
    /// Asks whether the user really wants to leave.
    static bool Logout();
};

}  // namespace tt::login

#pragma once

// What the framework keeps about its users, for the loader and the login client.

#include "base/Result.h"
#include "frameworkapi/login/KrvClient.h"

namespace tt {

enum class ProxyType { Socks4 = 1, Socks5 = 3, Http = 4 };

struct VQNETFRAMEPROCESSOR_PROXY {
    bool inUse = false;
    ProxyType type = ProxyType::Http;
    std::string host;
    int port = 80;
    std::string user;
    std::string password;
    std::string domain;
};

/// One user of this installation.
struct VQMAINFRAME_USERDOCOUENTLIST {
    std::string userName;  ///< as typed
    std::string password = {};
    bool rememberPassword = false;
    bool invisible = false;
    int provider = 0;
    std::string description = {};
    std::string dataFolder = {};  ///< of a local user; empty for a user of the service
    std::string nodeId = {};
    std::string documentNodeId = {};
    std::string userId = {};
    std::string displayName = {};
    VQNETFRAMEPROCESSOR_PROXY proxy = {};
    KrvLoginFields loginFields = {};
};
using UserEntry = VQMAINFRAME_USERDOCOUENTLIST;

/// Who the service says the user is.
struct KrvIdentity {
    std::string nodeId;
    std::string userId;
    std::string displayName;
    std::string extra;

    std::string DocumentKey() const { return "krv:" + nodeId + '\\' + userId; }
};

/// The application strings and integers (see Environment.h) that concern the login.
inline constexpr int APPSTRING_APP_ID = 0, APPSTRING_REGISTER_PAGE = 6, APPSTRING_ADVERTISER_URL = 80;
inline constexpr int APPINT_OFFER_REGISTRATION = 1, APPINT_DATA_LEVEL = 80;

/// The loader's settings "ClientID", "WorkRoomID" and "UserNamePrefix".
TT_API int GetClientID();
TT_API std::string GetWorkRoomID();
TT_API std::string GetUserNamePrefix();

/// Whether a name or id may stand for a user: it becomes part of paths and keys.
TT_API bool IsValidUserName(std::string_view name);

/// Takes an answer to a login or registration: the identity in it, and its tree into `answer`.
TT_API Result<KrvIdentity> OnProcessLoginKRVAnswer(const CResponse& response, CKrvNode& answer);
/// Sends all further connections through this proxy, or directly.
TT_API void SetProxyParament(const VQNETFRAMEPROCESSOR_PROXY& proxy);

/// Creates a user that exists on this computer only; one that exists already must give its password.
TT_API Status OnCreateLocalUser(const UserEntry& user);
/// For a user who is about to come in: derives the hashes of that login on workers, beside what the caller does
/// meanwhile, so that OnCreateLocalUser() and SetVQFrameStatusSave() find them ready.
TT_API void PrepareLogin(const UserEntry& user);
/// Notes the user as the last one in. Of the password a salted hash is kept; the password itself only on request, and
/// only in the system's keychain.
TT_API void SetVQFrameStatusSave(const UserEntry& user);
/// What was noted about a user, without the password; nothing for a stranger.
TT_API std::optional<UserEntry> FindUserEntry(std::string_view userName);
/// The last user in, with the password if the keychain has it.
TT_API std::optional<UserEntry> GetLastUserEntry();
/// False too when nothing was noted about the user.
TT_API bool IsRememberedPassword(std::string_view userName, std::string_view password);

/// A salted hash as text, and its check.
TT_API std::string HashPassword(std::string_view password);
TT_API bool MatchesPasswordHash(std::string_view password, std::string_view hash);

}  // namespace tt

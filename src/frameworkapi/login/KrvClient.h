#pragma once

// The resource "VQKrvClient": the link to the service that knows the users and names the quote servers.

#include "frameworkapi/framework/KrvNode.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/ui/Types.h"

#include <optional>
#include <vector>

namespace tt {

struct KRVServerAddress {
    std::string name;
    std::string host = {};
    int port = 0;
    int secondPort = 0;
    int kind = 0;
};

/// What a distributor's login dialog adds to a login; the service alone knows its meaning.
struct KrvLoginFields {
    int method = 0;
    std::string certificate;
    std::string oneTimeCode;
    int channel = 0;
    std::string note;
};

/// The request of a login, a registration or a password recovery. The service writes its answer fields back.
struct tagKrvLogin {
    static constexpr std::size_t kLongestUserName = 15;
    static constexpr std::size_t kLongestPassword = 31;

    KRVServerAddress server;
    std::string userName = {};
    std::string password = {};
    std::string nodeId = {};
    std::string version = {};
    std::string workRoomId = {};
    int clientId = 0;
    bool invisible = false;
    KrvLoginFields fields = {};
    std::string echoedUserName = {};
};

/// The service's answer.
struct CResponse {
    bool succeeded = false;
    std::string error = {};
    CKrvNode node = {};
    std::string data = {};  ///< the bytes of a file that the answer carries, such as a picture
};

/// A named request to the service, other than a login.
struct CClntRequest {
    std::string name;
    int kind = 0;
    std::string destinationNode = {};
    CKrvNode body = {};
    std::optional<CResponse> answer = {};
    std::string user = {};  ///< the branch code, for the services that keep their data by branch
    int timeout = 0;        ///< in the service's own unit; 0 for its default
};

/// A branch that the service knows; the user's current one names the folders of the branch's information.
struct KrvBranch {
    std::string name;
    std::string code;
};

/// Sent to the request's window while the command runs; wParam points to the CResponse.
inline constexpr UINT WM_KRV_RESPONSE = 0x1401;

namespace krv {

inline constexpr std::string_view kResource = "VQKrvClient";

struct ResultFlags {
    bool connectionBroken = false;
};

/// Each gives a negative result on failure.
using UserCommand = TypedCommand<int(HWND receiver, ResultFlags& flags, tagKrvLogin& request)>;
inline constexpr UserCommand Login{kResource, 201, -1};
inline constexpr UserCommand Register{kResource, 204, -1};
inline constexpr UserCommand RecoverPassword{kResource, 206, -1};
inline constexpr TypedCommand<int(CClntRequest& request, std::string& error)> SendRequest{kResource, 12, -1};
/// Fills the branches that the service offers; the answer is the place of the current one, -1 for none.
inline constexpr TypedCommand<int(std::vector<KrvBranch>& branches)> GetBranches{kResource, 9, -1};
/// The bytes of a file that the service keeps for its branches, named "krv:<branch code>\\..."; a negative answer
/// when it has none.
inline constexpr TypedCommand<int(std::string_view path, std::string& content)> ReadFile{kResource, 13, -1};

}  // namespace krv
}  // namespace tt

#pragma once

#include "base/Clock.h"
#include "frameworkapi/framework/Resource.h"

#include <string>
#include <string_view>
#include <vector>

namespace tt::quotes {

class CVQNetFrameProcessor_HQServer;

/// A user logged in at the relay, as the user list shows it.
struct RelayUser {
    std::string user;
    std::int64_t link = 0;  ///< the session's link, by its id in the transport's link list
    DateTime since;         ///< when the login was accepted
};

/// The relay's sessions by the name of the user logged in on each, for the process.
class UserListManager {
public:
    /// A session whose login was accepted, under its user's name.
    static void InesrtUser(CVQNetFrameProcessor_HQServer& session, std::string_view user);
    /// A session that has gone.
    static void DeleteUser(const CVQNetFrameProcessor_HQServer& session);
    static void ClearUser();
    /// Asks the newest session of that user to stop serving; false when the user has none.
    static bool CloseUser(std::string_view user);
    /// Everyone logged in now, the oldest login first.
    static std::vector<RelayUser> Users();
};

/// Stops the session of a user for any plug-in: command 500 with the user's name.
class CVQAuthProcessResource : public CVQResource {
public:
    static constexpr std::string_view kName = "VQAuthProcess";
    static constexpr std::uint32_t kCloseUser = 500;

    CommandValue ResourceData(const ResourceCommand& command) override;
};

}  // namespace tt::quotes

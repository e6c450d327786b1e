#pragma once

#include "frameworkapi/framework/Resource.h"

#include <string>
#include <string_view>

namespace tt::quotes {

class CVQNetFrameProcessor_HQServer;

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
};

/// Stops the session of a user for any plug-in: command 500 with the user's name.
class CVQAuthProcessResource : public CVQResource {
public:
    static constexpr std::string_view kName = "VQAuthProcess";
    static constexpr std::uint32_t kCloseUser = 500;

    CommandValue ResourceData(const ResourceCommand& command) override;
};

}  // namespace tt::quotes

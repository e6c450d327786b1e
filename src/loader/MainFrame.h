#pragma once

#include "base/NamedLock.h"
#include "base/Paths.h"
#include "frameworkapi/framework/MainFrame.h"
#include "loader/LoginDialog.h"

namespace tt::loader {

/// The terminal's main window, and the steps from an empty frame to a user at work.
class CMainFrame : public CVQMainFrame {
public:
    /// The list of the plug-ins that the start loads.
    static Path PluginList() { return ProgramFolder() / "plugins" / "plugins.list"; }

    /// False when there is nothing to run: no user was let in, or the user's folder is unusable.
    bool Start();

    bool OnQueryExit() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static UserEntry PracticeUser();
    static UserEntry FirstUser();
    std::optional<Admission> AdmitFirstUser(const UserEntry& user);
    bool Enter(const Admission& admission);
    void ChangeUser();

    std::optional<NamedLock> m_updaterWanted;
};

}  // namespace tt::loader

#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "launcher/loginclient/api/KrvClientFrame.h"

namespace tt::loader {

/// A user who has been let in.
struct Admission {
    UserEntry user;
    /// What the service answered; nothing offline and for a local user.
    std::optional<CKrvNode> answer = {};
};

/// Logs a user in to the service, or checks a local user's password.
Result<Admission> Admit(UserEntry user);

/// Asks for a name and a password; also the way to work offline and to register.
class LoginDialog : public CVQDialog {
public:
    explicit LoginDialog(UserEntry user);
    /// Nothing when the user gives up.
    std::optional<Admission> Ask(CWnd& owner);

private:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    void WorkOffline();
    void Register();

    UserEntry m_user;
    std::optional<Admission> m_admission;
};

}  // namespace tt::loader

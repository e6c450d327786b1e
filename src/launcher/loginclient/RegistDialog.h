#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "launcher/loginclient/api/KrvClientFrame.h"

namespace tt::login {

/// Creates a local user, or registers with the service or logs in to it.
class CDialog_Regist : public CVQDialog {
public:
    explicit CDialog_Regist(const std::vector<KRVServerAddress>& sites);

    /// The results, after "确定".
    const UserEntry& Entry() const { return m_entry; }
    const LoginOutcome& Outcome() const { return m_outcome; }

private:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

    void DescribeChoice(Form& form);
    void DescribeUser(Form& form);
    void DescribeProxy(Form& form);

    bool IsLocal() const { return m_site == std::ssize(m_sites); }
    void OnProxyTypeChanged();
    void RecoverPassword();
    bool AcceptLocalUser();
    bool AcceptServiceUser();
    bool Complain(std::string_view text);

    std::vector<KRVServerAddress> m_sites;
    int m_site = 0;  ///< one past the sites stands for this computer
    bool m_isNewUser = true;
    std::string m_passwordAgain;
    int m_proxyChoice = 0;
    CEdit* m_passwordEdit = nullptr;
    UserEntry m_entry;
    LoginOutcome m_outcome;
};

}  // namespace tt::login

#include "loader/LoginDialog.h"

#include "frameworkapi/ui/Desktop.h"

namespace tt::loader {
namespace {

using login::CVQKrvClientFrame;

/// The login plug-in brings its own way to the service, so the site only needs a name.
const KRVServerAddress kSite{"模拟登录服务", "127.0.0.1", 708};

}  // namespace

Result<Admission> Admit(UserEntry user)
{
    if (auto known = FindUserEntry(user.userName); known && !known->dataFolder.empty()) {
        user.description = known->description;
        user.displayName = known->displayName;
        const auto checked = CVQKrvClientFrame::CreateLocalUser(user);
        return checked ? Result<Admission>({user}) : Failure{checked.Reason()};
    }

    login::LoginOutcome outcome;
    if (CVQKrvClientFrame::Login(user, kSite, outcome) != CVQKrvClientFrame::LoggedIn)
        return Failure{outcome.error};
    // An application with an id of its own gets its servers from a second request.
    const auto services = CVQKrvClientFrame::GetServiveResource(user);
    return Admission{user, services ? *services : outcome.answer};
}

LoginDialog::LoginDialog(UserEntry user) : CVQDialog("登录"), m_user(std::move(user))
{
    SetButtons("登录", "取消");
    AddButton("注册用户...", [this] { Register(); });
    AddButton("脱机", [this] { WorkOffline(); });
}

std::optional<Admission> LoginDialog::Ask(CWnd& owner)
{
    return DoModal(&owner) == IDOK ? m_admission : std::nullopt;
}

void LoginDialog::OnInitDialog(Form& form)
{
    form.Row("用户名称:").Edit(&m_user.userName, tagKrvLogin::kLongestUserName).Focus();
    form.Row("用户密码:").Password(&m_user.password, tagKrvLogin::kLongestPassword);
    form.Row().Check("记忆密码", &m_user.rememberPassword);
}

bool LoginDialog::OnOK()
{
    const auto admitted = Admit(m_user);
    if (admitted)
        m_admission = *admitted;
    else
        VQMessageBox(this, admitted.Reason(), "登录失败", MB_ICONERROR);
    return m_admission.has_value();
}

void LoginDialog::WorkOffline()
{
    if (!CVQKrvClientFrame::Offline(m_user)) {
        VQMessageBox(this, "脱机使用需要上次登录时的用户名称和密码", "登录失败", MB_ICONERROR);
        return;
    }
    m_admission = Admission{m_user};
    EndDialog(IDOK);
}

void LoginDialog::Register()
{
    login::LoginOutcome outcome;
    if (!CVQKrvClientFrame::Regist(m_user, outcome, {kSite}))
        return;
    m_admission = Admission{m_user};
    if (!outcome.documentKey.empty())
        m_admission->answer = outcome.answer;
    EndDialog(IDOK);
}

}  // namespace tt::loader

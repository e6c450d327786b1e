#include "info/landingpage/Accounts.h"

#include "base/IniFile.h"
#include "base/Log.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/AccountLogin.h"

namespace tt::startpage {

using namespace trading;

namespace {

constexpr std::string_view kLoginSection = "LogInAtStart";

Path ChoicesFile()
{
    return DataPath(GetUserDocumentPath() + "\\Accounts.ini");
}

void NoteChoice(const ACCTINFO& account)
{
    IniFile::UpdateBehind(ChoicesFile(), kLoginSection, account.szAcctNo, IsLoggedIn(account) ? "1" : "0",
                          [](const Failure& failure) { LogError("%s", failure.reason); });
}

}  // namespace

bool IsLoggedIn(const ACCTINFO& account)
{
    return account.nLoginState == LOGIN_STATE_LOGGED_IN;
}

void Accounts::Open()
{
    const std::vector<ACCTINFO> offered = ListBrokerAccounts();
    m_count = std::min(offered.size(), kMostAccounts);
    std::copy_n(offered.begin(), m_count, m_records.begin());

    const IniFile choices = IniFile::LoadOrEmpty(ChoicesFile());
    for (ACCTINFO& account : std::span(m_records).first(m_count)) {
        if (!choices.GetInt(kLoginSection, account.szAcctNo, 1))
            continue;
        if (const Status loggedIn = trading::LogIn(account))
            Announce(LINK_EVENT_LOGIN, {account.nLinkId, account.nAcctType});
        else
            ShowSystemMessageInfo(loggedIn.Reason(), account.szAcctNo);
    }
    if (onChanged)
        onChanged();
}

void Accounts::Close()
{
    for (ACCTINFO& account : std::span(m_records).first(m_count))
        Disconnect(account);
    m_count = 0;
}

Status Accounts::LogIn(std::size_t index)
{
    ACCTINFO& account = m_records.at(index);
    if (IsLoggedIn(account))
        return {};
    if (Status loggedIn = trading::LogIn(account); !loggedIn)
        return loggedIn;
    NoteChoice(account);
    Announce(LINK_EVENT_LOGIN, {account.nLinkId, account.nAcctType});
    return {};
}

void Accounts::LogOut(std::size_t index)
{
    Disconnect(m_records.at(index));
    NoteChoice(m_records[index]);
}

void Accounts::Disconnect(ACCTINFO& account)
{
    if (!IsLoggedIn(account))
        return;
    const ACCTLINKINFO link{account.nLinkId, account.nAcctType};
    trading::LogOut(account);
    Announce(LINK_EVENT_LOGOUT, link);
}

void Accounts::Announce(LinkEvent event, const ACCTLINKINFO& link) const
{
    // Each trading plug-in says which account types its view hears (`HearLinkEvents`). Only a view that exists can
    // hear; each is found again by its id, as one may close in another's turn.
    std::vector<int> hearing;
    for (const CVQView* view : GetVQViewRegistList()) {
        if (HeardAccountTypes(view->GetViewID()) & link.nAcctType)
            hearing.push_back(view->GetViewID());
    }
    for (const int view : hearing)
        SendMessageTo(view, WM_TRADE_LINK_EVENT, event, reinterpret_cast<LPARAM>(&link));
    if (onChanged)
        onChanged();
}

}  // namespace tt::startpage

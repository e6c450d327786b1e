#pragma once

#include "frameworkapi/framework/TypedCommand.h"
#include "info/landingpage/Accounts.h"
#include "info/landingpage/api/StartPage.h"

#include <map>

namespace tt::startpage {

/// Something that the home page can open.
struct Module {
    std::string title;
    std::function<void()> open;
};

/// The chart screen, if that plug-in is there, and every dock view that a plug-in lists.
std::vector<Module> ListModules();

/// The resource "StartPage".
class CVQResource_LandingPage : public CVQResource {
public:
    CVQResource_LandingPage();
    static CVQResource_LandingPage& Instance();

    Accounts& GetAccounts() { return m_accounts; }

    CommandValue ResourceData(const ResourceCommand& command) override;
    void OnInitResource() override;
    /// The broker's record, with the address of its strategy server, comes with the login.
    void OnVQKrvServerSet(const CKrvNode* loginAnswer) override;
    void OnOpenUserDocument() override;
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;

private:
    const char* ScreenStyleFile(std::uint32_t command);

    std::map<std::uint32_t, CommandHandler> m_handlers;
    Accounts m_accounts;
    std::string m_screenStyleFile;
    BrokerRecord m_broker;  ///< empty without a broker
};

}  // namespace tt::startpage

/*
 * Offers the panel to the host as a docked view and keeps it supplied. Opening a user document
 * clears the shared flags and offers the view; creating the view sets up the account list, then
 * the panel's window, then the settings pages. After that, link events change the account list,
 * settings edits are saved and may lay the panel out again, and the view closes when no account is
 * left.
 */
#include "trading/tickets/dual/api/DualTicket.h"
#include "base/CrashDump.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/SettingsPages.h"
#include "trading/tickets/common/api/TicketWindow.h"
#include "trading/tickets/dual/Desk.h"
#include "trading/tickets/dual/Settings.h"

namespace tt::trading::dual {
namespace {

constexpr const char* kCaption = "涡轮交易";
constexpr CSize kViewSize{980, 560};

/// The panel's accounts: stock, credit and options.
constexpr int kPanelAccountTypes = ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT | ACCT_TYPE_OPTION;

/// The one view: the panel's window, the accounts that come and go, and the settings pages.
class CVQView_ZazorovEravi : public LinkEventView<CVQSettingsView, kPanelAccountTypes> {
public:
    CVQView_ZazorovEravi()
    {
        m_settings.ReadSettings();
        m_quantityAfterPrice = m_services.Settings().quantityAfterPrice;
    }
    // The settings outlive the view.
    ~CVQView_ZazorovEravi() override
    {
        m_settings.onLayoutChanged = [] {};
    }

private:
    int OnCreate() override
    {
        InstallCrashDumpFilter();
        m_services.accounts.Init(this, kPanelAccountTypes);
        m_desk.onSettings = [this] { ActivePropertyPage(); };
        // -1 reports that creation failed; the settings then get neither this view nor a callback
        // into it.
        if (!m_desk.CreateDocked({}, *this))
            return -1;
        m_settings.Init(this);
        m_settings.onLayoutChanged = [this] { m_desk.ReLayout(); };
        return 0;
    }

    void OnShowWindow(bool shown) override
    {
        if (!shown)
            return;
        // std::exchange yields the old value: the first show gets false and goes on to load the
        // accounts, while later shows get true and stop here.
        if (std::exchange(m_loaded, true))
            return;
        m_services.accounts.InitUserInfo();
    }

    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override
    {
        if (event == LINK_EVENT_LOGIN) {
            m_services.accounts.AddUserInfo(link);
            return;
        }
        // Any event but a login ends here. The removal comes before the IsExistAcct check, so the
        // last account to leave also closes the view.
        m_services.accounts.DelUserInfo(link);
        if (!m_services.accounts.IsExistAcct())
            DestoryVQView(*this);
    }

    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        constexpr UINT kChartSwitchesViews = 0x800C;
        // These two commands are reported as handled and do not reach the base view.
        if (command == kChartSwitchesViews || command == quotes::DATA_NOTIFY_RELOAD)
            return true;
        return CVQView::OnVQProcessor(command, argument);
    }

    CSetMgr& ViewSettings() override { return m_settings; }

    void OnChangePropertyItemInfo(const PropertyChange& change) override
    {
        const std::int32_t after = m_settings.m_set.quantityAfterPrice;
        SaveSettingsEdit(m_settings, change);
        if (after != m_quantityAfterPrice)
            m_desk.ReLayout();
        m_quantityAfterPrice = after;
    }

    // Declared first because m_settings and m_desk are initialised from it, and members are built
    // in declaration order.
    const DeskServices m_services = LiveServices();
    CZazorovEraviSetMgr& m_settings = m_services.settings;
    VQWnd_ZazorovEravi m_desk{m_services};
    bool m_loaded = false;
    // The value last seen, so that an edit of another setting causes no new layout in
    // OnChangePropertyItemInfo.
    std::int32_t m_quantityAfterPrice = 0;
};

class CVQResource_ZazorovEravi : public CVQResource {
public:
    void OnOpenUserDocument() override
    {
        // Each flag was the choice, confirmed, of the user before.
        LiveServices().flags = {};
        OfferTicketView<CVQView_ZazorovEravi>(kViewId, kCaption, kCaption, kViewSize);
    }

    CommandValue ResourceData(const ResourceCommand&) override { return 0; }
};

}  // namespace
}  // namespace tt::trading::dual

TT_CONVENTION_PLUGIN(4615, "DualTicket", "涡轮交易", tt::trading::dual::CVQResource_ZazorovEravi)

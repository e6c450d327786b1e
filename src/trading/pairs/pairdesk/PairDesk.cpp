// "期现配对交易": a stock or fund leg and an index futures leg traded as one pair, over the stock, credit and futures
// tickets of the accounts in use.

#include "trading/pairs/pairdesk/api/PairDesk.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/DeskResource.h"
#include "trading/core/api/SettingsPages.h"
#include "trading/pairs/pairdesk/Module.h"
#include "trading/pairs/pairdesk/PairWnd.h"

namespace tt::trading::pairs {
namespace {

constexpr const char* kCaption = "期现配对";

/// The desk's accounts: the stock, credit and futures tickets'.
constexpr int kDeskAccountTypes = ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT | ACCT_TYPE_FUTURES;

class CVQView_PairDesk : public LinkEventView<CVQSettingsView, kDeskAccountTypes> {
public:
    CVQWnd_PairDesk& Desk() { return m_window; }

private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        CPairSetMgr& settings = m_desk.settings;
        settings.Init(this);
        settings.ReadTemplates();
        settings.RefreshContracts(m_desk.quotes);
        m_window.onSettings = [this] { ActivePropertyPage(); };
        return m_window.CreateDocked({}, *this) ? 0 : -1;
    }

    CSetMgr& ViewSettings() override { return m_desk.settings; }

    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override { m_window.OnLinkStatus(event, link); }

    // Opened again, as from the home page, the desk is for typing an order; a click in it keeps the keys where it was.
    void OnActivateVQView(bool active) override
    {
        if (active)
            m_window.FocusOrderEntry();
    }

    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command != quotes::DATA_NOTIFY_RELOAD)
            return CVQView::OnVQProcessor(command, argument);
        m_desk.settings.RefreshContracts(m_desk.quotes);
        m_window.ReUpLoadStock();
        return true;
    }

    // The one place where the desk reaches the process's managers; its window takes them from here.
    DeskServices m_desk = LiveServices();
    CVQWnd_PairDesk m_window{m_desk};
};

/// Nobody can ask anything of this resource.
class CVQResource_PairDesk : public DeskResource {
public:
    CVQResource_PairDesk()
        : DeskResource(FloatingView<CVQView_PairDesk>(kViewId, "期现配对交易", {1200, 700}), kCaption,
                       {.logSource = LOG_FROM_PAIR_DESK, .logName = "期现配对交易"})
    {
    }
};

}  // namespace
}  // namespace tt::trading::pairs

TT_CONVENTION_PLUGIN(tt::trading::pairs::kViewId, "PairDesk", tt::trading::pairs::kCaption,
                     tt::trading::pairs::CVQResource_PairDesk)

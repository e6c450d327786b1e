// "ETF套利": premium and discount arbitrage of ETFs against their baskets, for the stock accounts.

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Requests.h"
#include "trading/arbitrage/fundarbitrage/FundList.h"
#include "trading/arbitrage/fundarbitrage/HeadWnd.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/arbitrage/fundarbitrage/OperateTabs.h"
#include "trading/core/api/DeskResource.h"
#include "trading/core/api/SettingsPages.h"

namespace tt::trading::fundarbitrage {
namespace {

constexpr const char* kCaption = "ETF套利";

// The window of the plugin. It wires the shared desk services to two docked children, the list of
// positions on top and the tabs below, and turns login, logout, reload and key events into calls
// on them. Positions live in the services, so creating, showing and destroying the view decide
// when they are set up, loaded and torn down.
class CVQView_FundArbitrage : public LinkEventView<CVQSettingsView, ACCT_TYPE_STOCK> {
private:
    // Accounts and positions are set up before the child windows, because the list in the head
    // registers with the position book and reads its rows while it is being created.
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        m_desk.settings.Init(this);
        m_desk.Accounts().Init(this, ACCT_TYPE_STOCK);
        m_desk.positions.Setup(m_desk.Accounts(), LiveSources(m_desk.Accounts(), m_desk.quotes, m_desk.settings));
        m_tabs->CreateDocked("套利记录", *this, 2);
        m_head->CreateDocked("操作分类", *this, 1);
        // Docks the head against the tabs, so both windows must exist by now.
        DockVQWnd(*m_head, m_tabs.get(), DockSide::Top, 0.2f);
        m_head->List().onNewArbitrage = [this] { m_tabs->NewArbitrage(false); };
        return 0;
    }

    void OnDestroy() override
    {
        // Every worker ends and is joined here; a later view loads the positions again.
        m_desk.positions.TearDown();
        // Released after the teardown, since the position book was handed a pointer to this
        // service when it loaded.
        m_desk.chase.Release();
        CVQView::OnDestroy();
    }

    // Positions are loaded the first time the view is shown, not when it is created. Later shows
    // find them loaded and just refresh the settings and mark the current position active again.
    void OnShowWindow(bool shown) override
    {
        CVQView::OnShowWindow(shown);
        EtfPositionBook& manager = m_desk.positions;
        if (shown) {
            m_desk.Accounts().InitUserInfo();
            m_shown = true;
            if (!manager.IsLoaded()) {
                // The chase service goes in before loading, so that the positions already have it
                // when they come up.
                manager.SetChaseService(&m_desk.chase.Make(m_desk.Accounts(), manager));
                manager.LoadAllTL();
            }
            m_desk.settings.RefreshPropertyInfo();
        }
        manager.SetCurTLActive(shown);
    }

    CSetMgr& ViewSettings() override { return m_desk.settings; }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_SHOW_SETTINGS)
            return CVQView::OnMessage(message, wParam, lParam);
        ActivePropertyPage();
        return 1;
    }

    // A login is registered first and then looked up. A logout goes the other way round: the
    // account must be found and its positions told before its entry is deleted, or the lookup
    // would find nothing.
    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override
    {
        const auto accountOf = [&]() -> std::optional<ACCTINFO> {
            for (const ACCTINFO& account : m_desk.Accounts().GetAcctInfoByType(link.nAcctType))
                if (account.nLinkId == link.nLinkId)
                    return account;
            return std::nullopt;
        };
        if (event == LINK_EVENT_LOGIN) {
            m_desk.Accounts().AddUserInfo(link);
            if (const auto account = accountOf())
                m_desk.positions.OnAcctLogin(*account, true);
            return;
        }
        if (event != LINK_EVENT_LOGOUT && event != LINK_EVENT_REMOVED)
            return;
        if (const auto account = accountOf())
            m_desk.positions.OnAcctLogin(*account, false);
        m_desk.Accounts().DelUserInfo(link);
        // With the last account gone, a view that has been shown closes itself. The exchange
        // clears the flag, so a second logout event doesn't destroy it again.
        if (!m_desk.Accounts().IsExistAcct() && std::exchange(m_shown, false))
            DestoryVQView(*this);
    }

    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command == quotes::DATA_NOTIFY_RELOAD) {
            m_desk.positions.ResubscribeQuotes();
            m_desk.funds.RequestFundList();
            // Needed besides the request above, which returns before subscribing when there is no
            // current account or its list comes back empty. The codes known so far are renewed in
            // those cases too.
            m_desk.funds.Resubscribe();
            return true;
        }
        return CVQView::OnVQProcessor(command, argument);
    }

    // Function keys are taken here before the focused control sees them; returning true ends their
    // handling.
    bool PreTranslateMessage(MSG& message) override
    {
        if (message.IsKeyDown(VK_F7)) {
            m_tabs->NewArbitrage(false);
            return true;
        }
        for (const UINT key : {VK_F1, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6})
            if (message.IsKeyDown(key)) {
                m_tabs->Detail().OnFunctionKey(key);
                return true;
            }
        return CVQView::PreTranslateMessage(message);
    }

    // The one place where the desk reaches the process's managers; its windows take them from here.
    DeskServices m_desk = LiveServices();
    // Both windows are built from m_desk, so it must stay declared above them: members are
    // initialised in order of declaration and destroyed in reverse.
    OwnedWnd<CVQWnd_OperateTabs> m_tabs = MakeWnd<CVQWnd_OperateTabs>(m_desk);
    OwnedWnd<CVQWnd_Head> m_head = MakeWnd<CVQWnd_Head>(m_desk);
    bool m_shown = false;
};

/// Nobody can ask anything of this resource.
class CVQResource_FundArbitrage : public DeskResource {
public:
    CVQResource_FundArbitrage()
        : DeskResource(FloatingView<CVQView_FundArbitrage>(kViewId, "ETF套利  ", {1500, 760}), kCaption,
                       {.logSource = LOG_FROM_FUND_ARBITRAGE, .logName = "ETF套利交易"})
    {
    }

    // The next user may have other instruments, and another data folder: the process's list, which the next view
    // takes, forgets this user's.
    void OnCloseUserDocument() override { LiveServices().funds.Forget(); }
};

}  // namespace
}  // namespace tt::trading::fundarbitrage

TT_CONVENTION_PLUGIN(tt::trading::fundarbitrage::kViewId, "ETFAbrSys", "ETF套利",
                     tt::trading::fundarbitrage::CVQResource_FundArbitrage)

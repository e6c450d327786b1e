#include "trading/arbitrage/optionarbitrage/desk/View.h"

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "quotes/hub/api/Requests.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"
#include "trading/arbitrage/optionarbitrage/desk/MainWindow.h"
#include "trading/core/api/SettingsPages.h"

#include <mutex>

namespace tt::trading::optionarbitrage {
namespace {

/// The desk's accounts: stock, credit and options.
constexpr int kDeskAccountTypes = ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT | ACCT_TYPE_OPTION;

class CVQView_OptionArbitrage : public LinkEventView<CVQSettingsView, kDeskAccountTypes> {
public:
    ~CVQView_OptionArbitrage() override { WriteDebugLog("~CVQView_OptionArbitrage"); }

private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        m_desk.settings.Init(this);
        m_window->CreateDocked("", *this, 1);
        return 0;
    }

    void OnDestroy() override
    {
        m_desk.chase.End();
        CVQView::OnDestroy();
        WriteDebugLog("OnDestroy执行完毕！");
    }

    void OnShowWindow(bool shown) override
    {
        CVQView::OnShowWindow(shown);
        if (shown) {
            m_engine.Start(this);
            if (!std::exchange(m_shownOnce, true)) {
                // The first accounts of the bar become the accounts of the openings.
                m_window->AccountBar().OnStockAcctChanged();
                m_window->AccountBar().OnOptionAcctChanged();
            }
        }
        m_engine.OnViewShown(shown);
    }

    void OnActivateVQView(bool active) override
    {
        if (active)
            m_desk.settings.RefreshPropertyInfo();
        CVQView::OnActivateVQView(active);
    }

    CSetMgr& ViewSettings() override { return m_desk.settings; }

    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override
    {
        const std::scoped_lock lock(m_linkMutex);
        CUserInfoMgr& accounts = m_desk.accounts;
        if (event == LINK_EVENT_LOGIN)
            accounts.AddUserInfo(link);
        else if (event == LINK_EVENT_LOGOUT || event == LINK_EVENT_REMOVED)
            accounts.DelUserInfo(link);
        else
            return;
        // The positions find their accounts again; the engine goes on for the whole process, so closing the view
        // when the last account leaves loads nothing twice when it is opened again.
        m_desk.positions.RefreshTLAccounts();
        if (event != LINK_EVENT_LOGIN && !accounts.IsExistAcct())
            DestoryVQView(*this);
    }

    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command != quotes::DATA_NOTIFY_RELOAD)
            return CVQView::OnVQProcessor(command, argument);
        m_engine.OnQuotesReloaded();
        m_window->StrategyColumn().Monitor().OnQuotesReloaded();
        return true;
    }

    // With the resource, the one place where the desk reaches the process's managers and engine; its windows take them
    // from here.
    DeskServices m_desk = LiveServices();
    OptionArbitrageEngine& m_engine = LiveEngine();
    OwnedWnd<CVQWnd_OptionArbitrage> m_window = MakeWnd<CVQWnd_OptionArbitrage>(m_desk);
    std::mutex m_linkMutex;
    bool m_shownOnce = false;
};

}  // namespace

DeskView OptionArbitrageView(int id, std::string title, CSize size)
{
    return FloatingView<CVQView_OptionArbitrage>(id, std::move(title), size);
}

}  // namespace tt::trading::optionarbitrage

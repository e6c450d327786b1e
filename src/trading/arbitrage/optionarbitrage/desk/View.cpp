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

class CVQView_OptionArbitrage : public CVQSettingsView<CMySetMgr> {
public:
    ~CVQView_OptionArbitrage() override { WriteDebugLog("~CVQView_OptionArbitrage"); }

private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        CMySetMgr::GetInstance().Init(this);
        m_desk->CreateDocked("", *this, 1);
        return 0;
    }

    void OnDestroy() override
    {
        EndChaseService();
        CVQView::OnDestroy();
        WriteDebugLog("OnDestroy执行完毕！");
    }

    void OnShowWindow(bool shown) override
    {
        CVQView::OnShowWindow(shown);
        if (shown) {
            OptionArbitrageEngine::Start(this);
            if (!std::exchange(m_shownOnce, true)) {
                // The first accounts of the bar become the accounts of the openings.
                m_desk->AccountBar().OnStockAcctChanged();
                m_desk->AccountBar().OnOptionAcctChanged();
            }
        }
        OptionArbitrageEngine::OnViewShown(shown);
    }

    void OnActivateVQView(bool active) override
    {
        if (active)
            CMySetMgr::GetInstance().RefreshPropertyInfo();
        CVQView::OnActivateVQView(active);
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_TRADE_LINK_EVENT)
            return CVQView::OnMessage(message, wParam, lParam);
        OnLinkEvent(wParam, lParam ? &EventLink(lParam) : nullptr);
        return 1;
    }

    void OnLinkEvent(WPARAM event, const ACCTLINKINFO* link)
    {
        const std::scoped_lock lock(m_linkMutex);
        if (!link)
            return;
        CMyUserInfoMgr& accounts = CMyUserInfoMgr::GetInstance();
        if (event == LINK_EVENT_LOGIN)
            accounts.AddUserInfo(*link);
        else if (event == LINK_EVENT_LOGOUT || event == LINK_EVENT_REMOVED)
            accounts.DelUserInfo(*link);
        else
            return;
        // The positions find their accounts again; the engine goes on for the whole process, so closing the view
        // when the last account leaves loads nothing twice when it is opened again.
        TLMgr::GetInstance().RefreshTLAccounts();
        if (event != LINK_EVENT_LOGIN && !accounts.IsExistAcct())
            DestoryVQView(*this);
    }

    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command != quotes::DATA_NOTIFY_RELOAD)
            return CVQView::OnVQProcessor(command, argument);
        OptionArbitrageEngine::OnQuotesReloaded();
        m_desk->StrategyColumn().Monitor().OnQuotesReloaded();
        return true;
    }

    OwnedWnd<CVQWnd_OptionArbitrage> m_desk = MakeWnd<CVQWnd_OptionArbitrage>();
    std::mutex m_linkMutex;
    bool m_shownOnce = false;
};

}  // namespace

CRuntimeClass<CVQView> OptionArbitrageViewClass()
{
    return RuntimeClassOf<CVQView_OptionArbitrage>();
}

}  // namespace tt::trading::optionarbitrage

#include "trading/arbitrage/optionarbitrage/desk/View.h"

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "quotes/hub/api/Requests.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"
#include "trading/arbitrage/optionarbitrage/desk/MainWindow.h"

namespace tt::trading::optionarbitrage {
namespace {

class CVQView_OptionArbitrage : public CVQView {
private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        CMySetMgr::GetInstance().Init(this);
        CMyUserInfoMgr::GetInstance().Init(this, kServedAccountTypes);
        m_desk->CreateDocked("", *this, 1);
        return 0;
    }

    void OnDestroy() override
    {
        EndChaseService();
        CVQView::OnDestroy();
    }

    void OnShowWindow(bool shown) override
    {
        CVQView::OnShowWindow(shown);
        if (shown && !std::exchange(m_shownOnce, true)) {
            CMyUserInfoMgr::GetInstance().InitUserInfo();
            OptionArbitrageEngine::Start(this);
            // The first accounts of the bar become the accounts of the openings.
            m_desk->AccountBar().OnStockAcctChanged();
            m_desk->AccountBar().OnOptionAcctChanged();
        }
        if (shown)
            CMySetMgr::GetInstance().RefreshPropertyInfo();
        OptionArbitrageEngine::OnViewShown(shown);
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_TRADE_LINK_EVENT)
            return CVQView::OnMessage(message, wParam, lParam);
        OnLinkEvent(wParam, lParam);
        return 1;
    }

    void OnLinkEvent(WPARAM event, LPARAM link)
    {
        CMyUserInfoMgr& accounts = CMyUserInfoMgr::GetInstance();
        accounts.OnLinkEvent(event, link);
        if (!accounts.IsExistAcct() && m_shownOnce && event != LINK_EVENT_LOGIN)
            DestoryVQView(*this);
    }

    bool OnSetPropertyInfo(PropertyPages& pages) override
    {
        CMySetMgr& settings = CMySetMgr::GetInstance();
        settings.RefreshPropertyInfo();
        settings.SetPropertyInfo(pages);
        return true;
    }

    void OnChangePropertyItemInfo(const PropertyChange& change) override
    {
        CMySetMgr& settings = CMySetMgr::GetInstance();
        settings.IsRestFEE(change);
        settings.SaveSetData();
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
    bool m_shownOnce = false;
};

}  // namespace

CRuntimeClass<CVQView> OptionArbitrageViewClass()
{
    return RuntimeClassOf<CVQView_OptionArbitrage>();
}

}  // namespace tt::trading::optionarbitrage

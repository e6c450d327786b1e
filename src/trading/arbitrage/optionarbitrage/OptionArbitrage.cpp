// "个股期权套利": parity, vertical-spread and box-spread arbitrage of Shanghai's stock options. The resource takes
// strategies handed in by other plug-ins; the view starts the engine once and passes it the account links.

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Requests.h"
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"

#include <mutex>

namespace tt::trading::optionarbitrage {
namespace {

class CVQView_OptionArbitrage : public CVQView {
private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        CMySetMgr::GetInstance().Init(this);
        return 0;
    }

    void OnShowWindow(bool shown) override
    {
        CVQView::OnShowWindow(shown);
        if (shown)
            OptionArbitrageEngine::Start(this);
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
        if (message == WM_TRADE_LINK_EVENT) {
            OnLinkEvent(wParam, lParam ? &EventLink(lParam) : nullptr);
            return 1;
        }
        return CVQView::OnMessage(message, wParam, lParam);
    }

    void OnLinkEvent(WPARAM event, const ACCTLINKINFO* link)
    {
        const std::scoped_lock lock(m_linkMutex);
        if (!link)
            return;
        CMyUserInfoMgr& accounts = CMyUserInfoMgr::GetInstance();
        if (event == LINK_EVENT_LOGIN) {
            accounts.AddUserInfo(*link);
        } else if (event == LINK_EVENT_LOGOUT || event == LINK_EVENT_REMOVED) {
            accounts.DelUserInfo(*link);
        } else {
            return;
        }
        // The positions find their accounts again; the engine goes on for the whole process, so closing the view
        // when the last account leaves loads nothing twice when it is opened again.
        TLMgr::GetInstance().RefreshTLAccounts();
        if (event != LINK_EVENT_LOGIN && !accounts.IsExistAcct())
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
        if (command == quotes::DATA_NOTIFY_RELOAD) {
            OptionArbitrageEngine::OnQuotesReloaded();
            return true;
        }
        return CVQView::OnVQProcessor(command, argument);
    }

    std::mutex m_linkMutex;
};

class CVQResource_OptionArbitrage : public CVQResource {
public:
    void OnInitResource() override
    {
        LoadDockView({.id = kResourceId,
                      .title = "个股期权套利  ",
                      .viewClass = RuntimeClassOf<CVQView_OptionArbitrage>(),
                      .size = {1500, 800}});
    }

    void OnOpenUserDocument() override { tradechannel::RegisterModule(kResourceId, kResourceTitle.data()); }

    void OnReleaseResource() override { OptionArbitrageEngine::Stop(); }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        if (command.id != OPTIONARB_ADD_STRATEGY)
            return 0;
        const auto* record = command.buffer.As<const optionlab::OptionStrategy*>();
        CAddStrategy adding(StrategyMgr::GetInstance().GetSelfStrategyInfo());
        const bool added = record && adding.AddStrategy(*record);
        if (added)
            VQMessageBox(nullptr, "策略已经添加到个股期权套利模块中，请进入该模块查看！", "添加成功", MB_OK);
        else
            VQMessageBox(nullptr, "策略未能添加到个股期权套利模块中！", "添加失败", MB_OK | MB_ICONWARNING);
        return added ? 1 : 0;
    }
};

}  // namespace
}  // namespace tt::trading::optionarbitrage

TT_CONVENTION_PLUGIN(tt::trading::optionarbitrage::kResourceId, "OptionArbitrage", "个股期权套利",
                     tt::trading::optionarbitrage::CVQResource_OptionArbitrage)

// "策略交易": published and own strategies, and the arbitrage positions opened from them. The view starts the engine
// and follows the home page's accounts; it alone reaches the process's managers, and hands them to its windows.

#include "trading/strategy/desk/api/StrategyDesk.h"
#include "base/Log.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/DataCommands.h"
#include "trading/core/api/DeskResource.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/Engine.h"

#include <mutex>

namespace tt::strategy::desk {
namespace {

constexpr const char* kCaption = "策略交易";
/// The dock view's title keeps two trailing blanks, as the frame lists it.
constexpr const char* kDockTitle = "策略交易  ";
constexpr COLORREF kBackground = 0x7D;

class CVQWiew_StrategyDesk : public trading::LinkEventView<CVQView, ACCT_TYPE_CREDIT> {
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        m_services.accounts.ReadHomePage();
        m_services.strategies.LoadSelfStrategies();
        m_services.strategies.Connect();
        return m_desk.CreateDocked({}, *this) ? 0 : -1;
    }

    void OnShowWindow(bool shown) override
    {
        if (shown && !std::exchange(m_shownOnce, true)) {
            m_services.accounts.LoadAccounts(this);
            m_services.positions.LoadAll();
            m_services.settings.Load();
            CVQWnd_LinkStatus::ShowInStatusLine(m_services);
        }
        if (shown)
            m_services.strategies.Resubscribe();
        m_services.positions.SetShown(shown);
        CVQView::OnShowWindow(shown);
    }

    void OnPaint(CDC& dc) override { dc.FillSolidRect(GetClientRect(), kBackground); }

    void OnDestroy() override
    {
        LogInfo("策略交易: 等待线程结束，OnDestroy！");
        m_services.positions.StopAll();
        m_services.strategies.Shutdown();
        m_services.accounts.Release();
        LogInfo("策略交易: 线程已经结束，OnDestroy！");
        CVQView::OnDestroy();
        LogInfo("策略交易: OnDestroy执行完毕！");
    }

    /// The home page logged an account in or out; an account that was removed counts as logged out.
    void OnLinkEvent(trading::LinkEvent event, const trading::ACCTLINKINFO& link) override
    {
        // The desk's account tab first: the notice may close the view.
        m_desk.OnLinkEvent(event, link);
        const std::scoped_lock lock(m_accountNotices);
        StrategyAccounts& accounts = m_services.accounts;
        const auto textOf = [&]() -> std::string {
            for (const trading::ACCTINFO& account : accounts.GetAccounts())
                if (account.nLinkId == link.nLinkId)
                    return account.szAcctText2.str();
            return {};
        };
        if (event == trading::LINK_EVENT_LOGIN) {
            accounts.AddAccount(link);
            if (const std::string text = textOf(); !text.empty())
                m_services.strategies.AddUserAccount(text);
            return;
        }
        if (const std::string text = textOf(); !text.empty())
            m_services.strategies.RemoveUserAccount(text);
        accounts.RemoveAccount(link);
        if (accounts.GetAccounts().empty())
            DestoryVQView(*this);
    }

    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command == quotes::DATA_NOTIFY_RELOAD) {
            m_services.strategies.Resubscribe();
            m_services.positions.Resubscribe();
            return true;
        }
        return CVQView::OnVQProcessor(command, argument);
    }

    // The one place where the desk reaches the process's engine; its windows take its managers from here.
    DeskServices m_services = LiveServices();
    CVQWnd_StrategyDesk m_desk{m_services};
    std::mutex m_accountNotices;
    bool m_shownOnce = false;
};

class CVQResource_StrategyDesk : public trading::DeskResource {
public:
    CVQResource_StrategyDesk()
        : DeskResource(trading::FloatingView<CVQWiew_StrategyDesk>(kViewId, kDockTitle, {1200, 700}), kCaption,
                       {.logSource = trading::LOG_FROM_STRATEGY_DESK, .logName = "策略交易"})
    {
    }
};

}  // namespace
}  // namespace tt::strategy::desk

TT_CONVENTION_PLUGIN(tt::strategy::desk::kViewId, "StrategyDesk", "策略交易 1.0",
                     tt::strategy::desk::CVQResource_StrategyDesk)

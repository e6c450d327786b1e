#include "trading/arbitrage/optionarbitrage/api/Engine.h"

#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"

#include "frameworkapi/ui/Wnd.h"

namespace tt::trading::optionarbitrage {

void OptionArbitrageEngine::OpenDocument()
{
    // The managers live as long as the process; what they keep belongs to a data root, which may be another one now.
    Stop();
    m_desk.positions.UseRoot(OptionPositionBook::DefaultRoot());
    m_desk.strategies.UseOwnFolder(OptionStrategyMgr::DefaultOwnFolder());
    m_desk.tradeSets.UseFile(OptionTradeSets::DefaultFile());
    m_desk.autoOpen.Forget();
}

void OptionArbitrageEngine::Start(CWnd* owner)
{
    // The account managers live in the view's window: a view made again takes them over.
    CUserInfoMgr& accounts = m_desk.accounts;
    if (owner && owner->GetSafeHwnd() != m_owner) {
        m_owner = owner->GetSafeHwnd();
        accounts.Init(owner, kServedAccountTypes);
        accounts.InitUserInfo();
        m_desk.positions.RefreshTLAccounts();
    }
    // The rest once: a view made again finds the positions and strategies loaded, each with one worker.
    if (m_started.exchange(true))
        return;
    OptionPositionBook& positions = m_desk.positions;
    OptionPositionSources sources = LivePositionSources(accounts, m_desk.quotes);
    sources.fees = [&settings = m_desk.settings] { return settings.GetFeeRateSetData(); };
    sources.ownStrategies = [&own = m_desk.strategies.GetSelfStrategyInfo()] { return own.ReadFiles(); };
    positions.Setup(std::move(sources));
    positions.LoadPositions();
    m_desk.strategies.GetSelfStrategyInfo().LoadStrategies();
}

void OptionArbitrageEngine::Stop()
{
    if (!m_started.exchange(false))
        return;
    WriteDebugLog("等待线程结束！");
    m_desk.positions.StopThreads();
    m_desk.strategies.GetSelfStrategyInfo().JoinLoad();
    WriteDebugLog("线程已经结束！");
}

void OptionArbitrageEngine::OnViewShown(bool shown)
{
    if (shown) {
        m_desk.settings.RefreshPropertyInfo();
        OnQuotesReloaded();
    }
    m_desk.positions.ShowCurTL(shown);
}

void OptionArbitrageEngine::OnQuotesReloaded()
{
    m_desk.strategies.GetSelfStrategyInfo().SubscribeQuotes();
    m_desk.positions.SubscribeQuotes();
}

}  // namespace tt::trading::optionarbitrage

#include "trading/arbitrage/optionarbitrage/api/Engine.h"

#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"

#include "frameworkapi/ui/Wnd.h"

#include <atomic>

namespace tt::trading::optionarbitrage {
namespace {

std::atomic<bool> g_started = false;
/// The view whose window the account managers live in.
HWND g_owner = 0;

}  // namespace

void OptionArbitrageEngine::OpenDocument()
{
    // The managers live as long as the process; what they keep belongs to a data root, which may be another one now.
    Stop();
    TLMgr::GetInstance().UseRoot(TLMgr::DefaultRoot());
    StrategyMgr::GetInstance().UseOwnFolder(StrategyMgr::DefaultOwnFolder());
    CTradeSetMgr::GetInstance().UseFile(CTradeSetMgr::DefaultFile());
    CAutoOpenPosSetMgr::GetInstance().Forget();
}

void OptionArbitrageEngine::Start(CWnd* owner)
{
    // The account managers live in the view's window: a view made again takes them over.
    CMyUserInfoMgr& accounts = CMyUserInfoMgr::GetInstance();
    if (owner && owner->GetSafeHwnd() != g_owner) {
        g_owner = owner->GetSafeHwnd();
        accounts.Init(owner, kServedAccountTypes);
        accounts.InitUserInfo();
        TLMgr::GetInstance().RefreshTLAccounts();
    }
    // The rest once per process: a view made again finds the positions and strategies loaded, each with one worker.
    if (g_started.exchange(true))
        return;
    TLMgr& positions = TLMgr::GetInstance();
    positions.Setup(LivePositionSources(accounts));
    positions.LoadPositions();
    StrategyMgr::GetInstance().GetSelfStrategyInfo().LoadStrategies();
}

bool OptionArbitrageEngine::IsStarted()
{
    return g_started;
}

void OptionArbitrageEngine::Stop()
{
    if (!g_started.exchange(false))
        return;
    WriteDebugLog("等待线程结束！");
    TLMgr::GetInstance().StopThreads();
    StrategyMgr::GetInstance().GetSelfStrategyInfo().JoinLoad();
    WriteDebugLog("线程已经结束！");
}

void OptionArbitrageEngine::OnViewShown(bool shown)
{
    if (shown) {
        CMySetMgr::GetInstance().RefreshPropertyInfo();
        StrategyMgr::GetInstance().GetSelfStrategyInfo().SubscribeQuotes();
        TLMgr::GetInstance().SubscribeQuotes();
    }
    TLMgr::GetInstance().ShowCurTL(shown);
}

void OptionArbitrageEngine::OnQuotesReloaded()
{
    StrategyMgr::GetInstance().GetSelfStrategyInfo().SubscribeQuotes();
    TLMgr::GetInstance().SubscribeQuotes();
}

}  // namespace tt::trading::optionarbitrage

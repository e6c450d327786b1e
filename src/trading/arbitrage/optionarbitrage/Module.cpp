// The process's own managers of the desk, which the plug-in and its view alone reach; everything else takes them from
// the `DeskServices` that the view hands down.

#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"

namespace tt::trading::optionarbitrage {
namespace {

/// The managers of the running program, under the folders of the open document.
struct LiveDesk {
    CMyUserInfoMgr& accounts = CMyUserInfoMgr::GetInstance();
    CMySetMgr& settings = CMySetMgr::GetInstance();
    StockLegAccount stockLeg;
    TLMgr positions{{}, TLMgr::DefaultRoot()};
    StrategyMgr strategies{LiveStrategySources(LiveQuotes()), StrategyMgr::DefaultOwnFolder()};
    CTradeSetMgr tradeSets{CTradeSetMgr::DefaultFile()};
    CAutoOpenPosSetMgr autoOpen{LiveCalcSources(LiveQuotes(), settings, stockLeg), tradeSets, LiveQuotes()};
    DeskChase chase{accounts, positions};
};

}  // namespace

// Each is made at its first use and never destroyed: the workers of the positions may still post while the process
// ends.

CMySetMgr& CMySetMgr::GetInstance()
{
    static CMySetMgr* const settings = new CMySetMgr;
    return *settings;
}

CMyUserInfoMgr& CMyUserInfoMgr::GetInstance()
{
    static CMyUserInfoMgr* const accounts = new CMyUserInfoMgr;
    return *accounts;
}

DeskServices LiveServices()
{
    static LiveDesk* const desk = new LiveDesk;
    return {.accounts = desk->accounts,
            .settings = desk->settings,
            .stockLeg = desk->stockLeg,
            .positions = desk->positions,
            .strategies = desk->strategies,
            .tradeSets = desk->tradeSets,
            .autoOpen = desk->autoOpen,
            .chase = desk->chase,
            .quotes = LiveQuotes()};
}

OptionArbitrageEngine& LiveEngine()
{
    static OptionArbitrageEngine* const engine = new OptionArbitrageEngine(LiveServices());
    return *engine;
}

}  // namespace tt::trading::optionarbitrage

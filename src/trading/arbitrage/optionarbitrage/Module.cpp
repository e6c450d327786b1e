// The process's own managers of the desk, which the plug-in and its view alone reach; everything else takes them from
// the `DeskServices` that the view hands down.

#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"
#include "trading/core/api/ProcessDesk.h"

namespace tt::trading::optionarbitrage {
namespace {

/// The managers of the running program, under the folders of the open document. The engine comes last: it stops the
/// positions' workers as it goes, before the managers that they read.
struct LiveDesk {
    CUserInfoMgr accounts;
    CSetMgr settings;
    StockLegAccount stockLeg;
    TLMgr positions{{}, TLMgr::DefaultRoot()};
    StrategyMgr strategies{LiveStrategySources(LiveQuotes()), StrategyMgr::DefaultOwnFolder()};
    CTradeSetMgr tradeSets{CTradeSetMgr::DefaultFile()};
    CAutoOpenPosSetMgr autoOpen{LiveCalcSources(LiveQuotes(), settings, stockLeg), tradeSets, LiveQuotes()};
    DeskChase chase{accounts, positions};
    OptionArbitrageEngine engine{Services()};

    DeskServices Services()
    {
        return {.accounts = accounts,
                .settings = settings,
                .stockLeg = stockLeg,
                .positions = positions,
                .strategies = strategies,
                .tradeSets = tradeSets,
                .autoOpen = autoOpen,
                .chase = chase,
                .quotes = LiveQuotes()};
    }
};

}  // namespace

DeskServices LiveServices()
{
    return ProcessDesk<LiveDesk>().Services();
}

OptionArbitrageEngine& LiveEngine()
{
    return ProcessDesk<LiveDesk>().engine;
}

}  // namespace tt::trading::optionarbitrage

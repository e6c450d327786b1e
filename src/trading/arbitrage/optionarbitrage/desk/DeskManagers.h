#pragma once

// The desk's managers and the engine over them, made in one order wherever they keep their files: the process's under
// the program's folders, a test's under a folder of its own.

#include "frameworkapi/tradesettings/SetMgr.h"
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"

namespace tt::trading::optionarbitrage {

/// Where the desk's managers keep their files.
struct DeskFiles {
    Path positions;
    Path ownStrategies;
    Path tradeSets;

    /// The program's own folders.
    static DeskFiles Default()
    {
        return {OptionPositionBook::DefaultRoot(), OptionStrategyMgr::DefaultOwnFolder(),
                OptionTradeSets::DefaultFile()};
    }
    /// The same files, all under `root`.
    static DeskFiles Under(const Path& root)
    {
        return {root / "TLInfo", root / "SelfStrategyInfo", root / "TradeV2.Set"};
    }
};

/// The managers in the order of their making, each made from those before it. The engine comes last: it stops the
/// positions' workers as it goes, before the managers that they read.
struct DeskManagers {
    explicit DeskManagers(const DeskFiles& files)
        : positions({}, files.positions), strategies(LiveStrategySources(LiveQuotes()), files.ownStrategies),
          tradeSets(files.tradeSets)
    {
    }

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

    CUserInfoMgr accounts;
    CSetMgr settings;
    StockLegAccount stockLeg;
    OptionPositionBook positions;
    OptionStrategyMgr strategies;
    OptionTradeSets tradeSets;
    CAutoOpenPosSetMgr autoOpen{LiveCalcSources(LiveQuotes(), settings, stockLeg), tradeSets, LiveQuotes()};
    DeskChase chase{accounts, positions};
    OptionArbitrageEngine engine{Services()};
};

}  // namespace tt::trading::optionarbitrage

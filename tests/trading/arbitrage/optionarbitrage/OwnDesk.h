#pragma once

// The desk's managers of a test's own and the engine over them, so that no test shares a manager with another. They
// keep their files in a folder of the test's own beside the program's, which starts empty: other tests leave theirs on
// file.

#include "frameworkapi/tradesettings/SetMgr.h"
#include "support/saves/RemoveFolder.h"
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"

#include <string_view>

namespace tt::trading::optionarbitrage {

struct OwnDesk {
    /// Under `folder`, beside the program's own folders.
    explicit OwnDesk(std::string_view folder) : root(Emptied(TLMgr::DefaultRoot().parent_path() / folder)) {}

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

    Path root;
    CSetMgr settings;
    StockLegAccount stockLeg;
    CUserInfoMgr accounts;
    TLMgr positions{{}, root / "TLInfo"};
    StrategyMgr strategies{LiveStrategySources(LiveQuotes()), root / "SelfStrategyInfo"};
    CTradeSetMgr tradeSets{root / "TradeV2.Set"};
    CAutoOpenPosSetMgr autoOpen{LiveCalcSources(LiveQuotes(), settings, stockLeg), tradeSets, LiveQuotes()};
    DeskChase chase{accounts, positions};
    /// Stopped first, when the desk goes.
    OptionArbitrageEngine engine{Services()};

private:
    static Path Emptied(Path folder)
    {
        test::RemoveFolder(folder);
        return folder;
    }
};

}  // namespace tt::trading::optionarbitrage

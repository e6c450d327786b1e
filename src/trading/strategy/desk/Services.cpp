/*
 * Gathers the engine's singletons into one DeskServices value that desk code can be handed instead
 * of reaching for each itself.
 */
#include "trading/strategy/desk/Services.h"

#include "trading/strategy/engine/api/StrategyMgr.h"
#include "trading/strategy/engine/api/TLMgr.h"
#include "trading/strategy/engine/api/TradeHub.h"
#include "trading/strategy/engine/api/TradeSetMgr.h"
#include "trading/strategy/engine/api/UserInfoMgr.h"

namespace tt::strategy::desk {

DeskServices LiveServices()
{
    // Designated initializers must keep the order in which DeskServices declares its members.
    return {.strategies = StrategyMgr::GetInstance(),
            .positions = TLMgr::GetInstance(),
            .accounts = CUserInfoMgr::GetInstance(),
            .hub = CData2TradeMgr::GetInstance(),
            .settings = CTradeSetMgr::GetInstance()};
}

}  // namespace tt::strategy::desk

#include "trading/strategy/desk/Module.h"

#include "trading/strategy/engine/api/Engine.h"

namespace tt::strategy::desk {

DeskServices ServicesOf(Engine& engine, trading::DeskQuotes& quotes)
{
    return {.strategies = engine.strategies,
            .positions = engine.positions,
            .accounts = engine.accounts,
            .settings = engine.settings,
            .quotes = quotes};
}

DeskServices LiveServices()
{
    return ServicesOf(LiveEngine(), trading::LiveQuotes());
}

}  // namespace tt::strategy::desk

/*
 * Binds an engine's managers and quotes into one DeskServices value; it holds references and
 * copies nothing, so the engine must outlive the windows that use it.
 */
#include "trading/strategy/desk/Module.h"

#include "trading/strategy/engine/api/Engine.h"

namespace tt::strategy::desk {

DeskServices ServicesOf(Engine& engine)
{
    return {.strategies = engine.strategies,
            .positions = engine.positions,
            .accounts = engine.accounts,
            .settings = engine.settings,
            .quotes = engine.quotes};
}

DeskServices LiveServices()
{
    return ServicesOf(LiveEngine());
}

}  // namespace tt::strategy::desk

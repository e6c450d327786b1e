#include "trading/strategy/engine/api/Engine.h"

namespace tt::strategy {

// Each manager is handed the others before they are made; none uses them before the engine is whole.
Engine::Engine()
    : accounts(hub, strategies), hub(accounts), positions(hub, accounts, strategies), strategies(accounts, positions)
{
}

Engine::~Engine() = default;

Engine& LiveEngine()
{
    static Engine engine;
    return engine;
}

}  // namespace tt::strategy

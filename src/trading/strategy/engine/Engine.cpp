#include "trading/strategy/engine/api/Engine.h"

#include "trading/core/api/ProcessDesk.h"

#include <memory>

TT_PROCESS_DESK(tt::strategy::Engine)

namespace tt::strategy {

// Each manager is handed the others before they are made; none uses them before the engine is whole. The accounts take
// the strategies by their address, which the compiler does not take for a read of the unmade object.
Engine::Engine(trading::DeskQuotes& quotes)
    : quotes(quotes), accounts(*std::addressof(strategies)), positions(accounts, strategies, quotes),
      strategies(accounts, positions, quotes)
{
}

Engine::~Engine() = default;

Engine& LiveEngine()
{
    return trading::ProcessDesk<Engine>();
}

}  // namespace tt::strategy

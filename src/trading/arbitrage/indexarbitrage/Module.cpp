/*
 * Builds each LiveDesk from the process-wide managers, adding a set of view managers that the desk
 * owns and deriving its services from both.
 */
#include "trading/arbitrage/indexarbitrage/api/Module.h"

#include "trading/arbitrage/indexarbitrage/DeskManagers.h"
#include "trading/core/api/ProcessDesk.h"

TT_PROCESS_DESK(tt::trading::indexarbitrage::DeskProcessManagers)

namespace tt::trading::indexarbitrage {

ProcessManagers LiveManagers()
{
    return ProcessDesk<DeskProcessManagers>().Managers();
}

LiveDesk::LiveDesk() : LiveDesk(LiveManagers()) {}

// m_view must be declared before m_services, whose initializer dereferences it.
LiveDesk::LiveDesk(const ProcessManagers& live)
    : m_view(std::make_unique<ViewManagers>(live)), m_services(ServicesOf(live, *m_view))
{
}

LiveDesk::~LiveDesk() = default;

}  // namespace tt::trading::indexarbitrage

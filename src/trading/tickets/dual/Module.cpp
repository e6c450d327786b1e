/*
 * Hands out references into the process's one DualPanelManagers, so every caller shares its state.
 */
#include "trading/tickets/dual/Module.h"

#include "trading/core/api/ProcessDesk.h"

TT_PROCESS_DESK(tt::trading::dual::DualPanelManagers)

namespace tt::trading::dual {

DeskServices LiveServices()
{
    return ProcessDesk<DualPanelManagers>().Services();
}

}  // namespace tt::trading::dual

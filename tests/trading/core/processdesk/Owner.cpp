#include "Probe.h"

#include "trading/core/api/ProcessDesk.h"

TT_PROCESS_DESK(Probe)

Probe& OwnersProbe()
{
    return tt::trading::ProcessDesk<Probe>();
}

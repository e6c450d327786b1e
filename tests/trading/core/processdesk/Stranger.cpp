#include "Probe.h"

#include "trading/core/api/ProcessDesk.h"

TT_API Probe& StrangersProbe()
{
    return tt::trading::ProcessDesk<Probe>();
}

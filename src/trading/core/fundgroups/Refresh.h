#pragma once

#include "frameworkapi/quoteengine/DynamicData.h"
#include "trading/core/fundgroups/api/FundGroups.h"

namespace tt::trading::fundgroups {

/// Takes the prices, IOPV and volume of an ETF's Level-2 record into its group record.
void ApplyLevel2(struFundGroups& record, const KrvDynamicData_Packet& level2);

}  // namespace tt::trading::fundgroups

#pragma once

#include "charts/analysis/api/FieldCatalogue.h"

namespace tt::charts {

/// The catalogues before their names are translated and the minute periods put in.
std::vector<VQPRICEFIELD_ITEM> BuiltInTodayFields();
std::vector<VQPRICEFIELD_ITEM> BuiltInPastDayFields();

}  // namespace tt::charts

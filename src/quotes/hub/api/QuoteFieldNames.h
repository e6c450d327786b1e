#pragma once

// What the service asks of the chart module, which knows the names of the quote fields, and what the modules below the
// chart module read of it.

#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "quotes/hub/api/DataCommands.h"

namespace tt::quotes {

/// The chart module's resource.
inline constexpr std::string_view kChartModule = "VQPLXChart";
/// Its registered number that is 1 when the user keeps the hot keys of the "CT" scheme.
inline constexpr int REGINT_CT_HOT_KEYS = 1;

/// The columns that quote lists offer, by plain name; `kind` is left to the service. Set 1 is the second table.
inline constexpr TypedCommand<std::vector<BaseDataFieldDefine>(int set)> GetPriceFieldTable{kChartModule, 0x70001010};
/// Their groups, in the interface language.
inline constexpr TypedCommand<std::vector<BaseDataGradeDefine>(int set)> GetFieldGroupTable{kChartModule, 0x70001011};
/// Has the attention marks of a `ListKind` put into a list's description, before it is sorted.
inline constexpr TypedCommand<void(winInformation&, int listKind)> GetPriceTableSet{kChartModule, 0x10000028};

}  // namespace tt::quotes

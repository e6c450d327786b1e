#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/ui/Guid.h"
#include "frameworkapi/ui/Types.h"

#include <optional>
#include <string>

namespace tt::chartkernel {

/// The translated name of a period, with `n` for the "X" of an N-period when it is above 0; empty for an unknown id.
TT_API std::string GetPeriodName(int period, int n = 0);
/// The command that selects a K-line period; 0 for any other id.
TT_API UINT CommandOfPeriod(int period);
/// The period that a command selects.
TT_API std::optional<int> PeriodOfCommand(UINT command);
/// The period after or before `period` whose bit is clear in `skipMask`; nothing when all are skipped.
TT_API std::optional<int> StepPeriod(int period, bool forward, std::uint32_t skipMask);
/// The code by which linked windows know a custom index.
TT_API std::string FormatIndexKey(const GUID& classId, std::uint32_t number);

}  // namespace tt::chartkernel

#pragma once

#include "frameworkapi/quoteengine/Classes.h"

namespace tt::quotes {

/// The earliest day that an index may be based on or calculated from.
inline constexpr int kFirstIndexDate = 19930701;

/// Puts back the defaults when any parameter lies outside its range; false then.
bool ValidateIndexCalcSettings(VQINDEX_CalcSet& settings);
/// Whether both dates lie on or after `kFirstIndexDate`.
bool HasIndexDates(const VQINDEX_CalcSet& settings);

}  // namespace tt::quotes

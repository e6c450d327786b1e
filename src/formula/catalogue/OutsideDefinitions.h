#pragma once

#include "formula/api/IndicatorDefinition.h"
#include "frameworkapi/ui/Guid.h"

// The indicators that the catalogue does not hold. A definition that cannot be had comes back cleared.

namespace tt::formula {

/// An indicator that the server computes.
analysis_LineProperty ServerDefinition(const GUID& id);
/// A user's formula or group of conditions, under the given key.
analysis_LineProperty FormulaDefinition(int key, const GUID& id);

}  // namespace tt::formula

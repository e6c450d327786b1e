#pragma once

#include "chartkernel/api/ChartParamete.h"

namespace tt::chartkernel {

/// The settings that a line of this indicator starts with in a chart with this store.
analysis_Paramete DefaultSettings(const formula::analysis_LineProperty& definition, const CVQChartParamete& store);

/// Sets the colours, styles and widths that a definition dictates, whatever the user has stored.
void ApplyLockedPens(const formula::analysis_LineProperty& definition, LinePens& pens);

/// The pens of a new store in the dark looks.
LinePens DarkPens();

}  // namespace tt::chartkernel

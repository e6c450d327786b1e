#pragma once

// The earnings lines that the chart summaries and the intraday quote lines show.

#include "base/Export.h"

#include <string>

namespace tt::chartkernel {

/// The label of the earnings of the report of `date`: "23年收益:" for a year's, "24年2季收益:" for a quarter's.
TT_API std::string EarningsLabel(int date);
/// Earnings per share as reported, and per present share where new shares have diluted them.
TT_API std::string EarningsText(double asReported, double onPresentShares);

}  // namespace tt::chartkernel

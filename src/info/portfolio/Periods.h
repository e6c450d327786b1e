#pragma once

// The reporting periods that a book offers: its whole span, each year, quarter and month since its first record, and
// last and this week with their days.

#include "info/portfolio/Holdings.h"

namespace tt::portfolio {

struct PeriodItem {
    std::string text;  ///< as the tree shows it
    Period period;
    std::string title;  ///< as the window titles name it
    std::vector<PeriodItem> children;
};

/// The periods for a book whose first record is `firstDate` (0 for none: today), on `today`.
std::vector<PeriodItem> PeriodTree(std::int32_t firstDate, std::int32_t today);

}  // namespace tt::portfolio

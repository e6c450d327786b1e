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
    /// The place of a custom period among the book's 20; -1 for the others.
    int customSlot = -1;
    /// The folder of the custom periods, which stands for no period.
    bool customFolder = false;
};

/// The periods for a book whose first record is `firstDate` (0 for none: today), on `today`; second the folder of its
/// custom periods, one item for each place in use.
std::vector<PeriodItem> PeriodTree(std::int32_t firstDate, std::int32_t today, const INVEST_BOOKHEAD& head = {});

/// The period that a chosen item puts in force: its end no later than today, as the whole span ends, so that an entry
/// dated ahead counts in no period until its day. The titles keep the item's own end.
Period PeriodInForce(const Period& chosen, std::int32_t today);

/// The text of a custom period: "26.01.05至26.03.31".
std::string CustomPeriodText(std::int32_t start, std::int32_t end);
/// Why a custom period is refused, or nothing: its end before its start.
std::optional<std::string> CheckCustomPeriod(std::int32_t start, std::int32_t end);

}  // namespace tt::portfolio

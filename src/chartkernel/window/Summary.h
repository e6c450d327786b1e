#pragma once

// The texts of a chart's title and summary strip.

#include "frameworkapi/quoteengine/Quote.h"

#include <string>

namespace tt::chartkernel {

/// The code, and the name unless that is the same.
std::string SecurityText(const stock_hq& quote);

/// A figure of the summary strip; both texts are empty when it is not known.
struct Fundamental {
    std::string label;
    std::string value;
};

/// Net assets, last year's earnings and the latest earnings, all per share. `reportDates` belong to the reports.
std::array<Fundamental, 3> Fundamentals(const BaseData_HZ* finance, const std::array<std::int32_t, 6>& reportDates);

}  // namespace tt::chartkernel

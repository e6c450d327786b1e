#pragma once

#include "frameworkapi/quoteengine/Bars.h"

#include <span>
#include <vector>

namespace tt::formula {

/// The state of the parabolic stop-and-reverse after one bar.
struct SarStep {
    double stop = 0;            ///< for the next bar
    bool rising = false;        ///< the trend after this bar
    bool firstOfTrend = false;  ///< this is bar 0 or the bar after a turn, and it did not turn itself
};

/// One step per bar; none for fewer than four bars. `step` and `limit` of the acceleration are in thousandths.
std::vector<SarStep> ParabolicSar(std::span<const analysisdata> bars, double step, double limit,
                                  double analysisdata::*price = &analysisdata::close);

}  // namespace tt::formula

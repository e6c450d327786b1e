#pragma once

#include "charts/analysis/api/RealChartMini.h"
#include "frameworkapi/quoteengine/BaseData.h"

#include <vector>

namespace tt::charts {

struct OverlayCode {
    SecurityKey security;
    OverlayKind kind = OverlayKind::Derivative;
};

/// The derivatives, the underlying and the related securities that base data name, as far as each kind is
/// switched on: at most four of a kind and seven in all.
std::vector<OverlayCode> ParseOverlayCodes(const BaseData_HZ& finance, bool derivatives, bool underlying, bool related);

}  // namespace tt::charts

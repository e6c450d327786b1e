#pragma once

#include "base/Format.h"

namespace tt::trading {

/// An amount of yuan as the tickets show funds and sums: in ten thousands, "12.35万".
inline std::string TenThousandYuan(double yuan)
{
    // A loss of a few yuan rounds to nought, which Format prints without a sign.
    return Format("%0.2f", yuan / 10000) + "万";
}

}  // namespace tt::trading

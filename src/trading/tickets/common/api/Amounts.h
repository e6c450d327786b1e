#pragma once

#include "base/Format.h"

namespace tt::trading {

/// An amount of yuan as the tickets show funds and sums: in ten thousands, "12.35万".
inline std::string TenThousandYuan(double yuan)
{
    return Format("%0.2f万", yuan / 10000);
}

}  // namespace tt::trading

#pragma once

#include "base/Format.h"

namespace tt::trading {

/// An amount of yuan as the tickets show funds and sums: in ten thousands, "12.35万".
inline std::string TenThousandYuan(double yuan)
{
    std::string text = Format("%0.2f", yuan / 10000);
    // A loss of a few yuan rounds to nought, which has no sign.
    if (text == "-0.00")
        text.erase(0, 1);
    return text + "万";
}

}  // namespace tt::trading

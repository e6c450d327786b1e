#pragma once

// A side's market value as the close panes of the desks show it beside their positions.

#include "base/Format.h"

#include <string>
#include <string_view>

namespace tt::trading {

/// "持多 12.34万元": a side's market value in yuan, shown in ten thousands.
inline std::string HoldingText(std::string_view side, double value)
{
    return Format("%s %0.2f万元", side, value / 10000);
}

}  // namespace tt::trading

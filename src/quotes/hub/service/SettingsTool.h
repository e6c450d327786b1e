#pragma once

#include "base/Result.h"

namespace tt::quotes {

/// Starts the separate settings program that may be installed beside the terminal, unless it still runs.
Status RunSettingsTool();

}  // namespace tt::quotes

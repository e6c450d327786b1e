#pragma once

#include "base/Export.h"

#include <string_view>

namespace tt::formula {

/// Shows the progress of a long job in a small window, which hides once `current` reaches `total`, or with a total
/// below 1. Window thread only.
TT_API void display_Progress(std::string_view text, int current, int total);

}  // namespace tt::formula

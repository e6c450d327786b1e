#pragma once

namespace tt::trading::dual {

inline constexpr int kViewId = 4615;

}  // namespace tt::trading::dual

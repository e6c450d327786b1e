#pragma once

namespace tt::trading::pairs {

/// The resource "PairDesk" and its view "期现配对交易".
inline constexpr int kViewId = 4607;

}  // namespace tt::trading::pairs

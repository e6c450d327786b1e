#pragma once

namespace tt::strategy::desk {

/// The resource "StrategyDesk" and its view "策略交易".
inline constexpr int kViewId = 4601;

}  // namespace tt::strategy::desk

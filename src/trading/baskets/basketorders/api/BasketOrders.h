#pragma once

namespace tt::trading::basketorders {

/// The resource "BasketOrders" and its view "组合交易".
inline constexpr int kViewId = 4618;

}  // namespace tt::trading::basketorders

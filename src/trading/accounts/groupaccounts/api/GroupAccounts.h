#pragma once

namespace tt::trading::groupaccounts {

/// The resource "VQKVSGroupAccounts" and its view "多账户交易".
inline constexpr int kViewId = 4621;

}  // namespace tt::trading::groupaccounts

#pragma once

namespace tt::trading::etfdesk {

/// The resource "EtfDesk" and its view "ETF自助交易".
inline constexpr int kViewId = 4612;

}  // namespace tt::trading::etfdesk

#pragma once

// The editions whose words differ from the standard one (see GetKrvOEM_Information).

namespace tt::charts {

/// Speaks of "阶段统计" for range statistics and of "价格还权" for ex-rights handling.
inline constexpr int kPeriodWordsEdition = 0x300000D;

}  // namespace tt::charts

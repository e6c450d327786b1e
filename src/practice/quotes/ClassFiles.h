#pragma once

#include "practice/quotes/PracticeFolder.h"

namespace tt::practice {

/// Offers the market's industries, regions, index members and block indexes as class files, and for Hong Kong the
/// members of its indexes and the groups of shares that they follow (blue chips, red chips, H shares, conglomerates).
void OfferClassFiles(PracticeFolder& folder, TradingDay& day);

}  // namespace tt::practice

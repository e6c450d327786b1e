#pragma once

#include "practice/quotes/PracticeFolder.h"

namespace tt::practice {

/// Offers the market's industries, regions, index members and block indexes as class files.
void OfferClassFiles(PracticeFolder& folder, TradingDay& day);

}  // namespace tt::practice

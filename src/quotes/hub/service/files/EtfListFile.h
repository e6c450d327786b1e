#pragma once

// The exchanges' ETF lists: "key=value" lines, a line "TAGTAG", then a line for each component.

#include "quotes/hub/api/EtfList.h"

namespace tt::quotes {

/// Reads a list's text. Whatever it lacks stays 0.
VQETFCreationRedemptionList ParseEtfList(std::string_view text);

/// Reads a fund's list file; an empty list when there is none.
VQETFCreationRedemptionList ReadETFCreationRedemptionList(Code fund, MarketText market);

}  // namespace tt::quotes

#pragma once

// "替代停牌": the members of the basket being ordered that cannot trade today, and the stocks that take their value.

#include "frameworkapi/ui/Wnd.h"
#include "trading/baskets/basketorders/StopReplace.h"

namespace tt::trading::basketorders {

/// Edits the replacement of a basket's legs, starting from its saved choice. On "确认" the choice is saved (a failed
/// save is told) and returned, for the caller to apply to its legs. The dialog keeps its own copy of the legs: the
/// caller's are priced again while it is open.
std::optional<Replacement> EditReplacement(CWnd* owner, const DeskQuotes& quotes, ReplacementSettings& store,
                                           std::int64_t basketId, std::vector<COMBLEG> legs);

/// The legs after the basket's saved replacement, when "是否自动替代" is on and the basket has one.
std::vector<COMBLEG> AutoReplace(const DeskQuotes& quotes, const ReplacementSettings& store, std::int64_t basketId,
                                 std::vector<COMBLEG> legs);

}  // namespace tt::trading::basketorders

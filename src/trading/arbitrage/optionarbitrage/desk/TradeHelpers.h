#pragma once

// What the desk's windows share beyond the trading core.

#include "trading/core/api/AcctInfo.h"

#include <string>
#include <string_view>

namespace tt::trading::optionarbitrage {

/// Shows the quick ticket of the account's type with that account current. Nothing for a type without a ticket, or
/// while its plug-in is not loaded.
void OpenQuickTicketModule(const ACCTINFO& account);

}  // namespace tt::trading::optionarbitrage

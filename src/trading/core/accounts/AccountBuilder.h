#pragma once

#include "trading/core/api/AcctInfo.h"

#include <optional>

namespace tt::trading {

/// The account of a link, from its rows; nothing when it has no shareholder account of the link's type.
std::optional<ACCTINFO> BuildAccount(const ACCTLINKINFO& link, std::span<const tagAns_Fun1002_0> accountRows,
                                     std::span<const tagAns_Fun1020_Ext> holderRows);

/// Logs in with the settings that a record keeps. Gives the link, or -1.
int LogInSaved(const ACCTINFO& saved);

/// After a link has logged in again, its requests must carry the new session.
void RenewSession(ACCTINFO& account);

}  // namespace tt::trading

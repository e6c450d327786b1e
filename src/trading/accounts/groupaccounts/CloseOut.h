#pragma once

// "一键平仓": one batch that sells every position of an account that can be sold now.

#include "trading/accounts/groupaccounts/Records.h"
#include "trading/core/api/AcctInfo.h"

#include <memory>
#include <span>

namespace tt {
class CWnd;
}

namespace tt::trading::groupaccounts {

class CAccount;
struct PositionRow;

/// One group order per position, for the smaller of the position and what is available, at the best bid. Positions
/// with nothing available are left out.
std::shared_ptr<CTask> BuildCloseOutBatch(CAccount& account, std::span<const PositionRow> positions);

/// Asks and sends the close-out of a home page account over `owner`; 1 when a batch went out. An account that the
/// module does not know gets a message and no order: it must never fall back on all accounts.
int OpenCloseOut(const ACCTINFO& account, CWnd* owner);

}  // namespace tt::trading::groupaccounts

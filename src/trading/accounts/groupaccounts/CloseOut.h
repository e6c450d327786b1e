#pragma once

// "一键平仓": one batch that closes every position of an account, or of every member of a group, that can be closed
// now: a holding or a long futures position is sold, a short one bought back, what a futures position opened today
// going out as "平今仓" and the rest as "平仓".

#include "trading/accounts/groupaccounts/Module.h"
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

/// The close orders of one account's positions: one per position, against its direction, for the smaller of the
/// position and what is available, priced by the book ("自动盘口"); a futures position gives one for its part opened
/// today and one for the rest. Positions with nothing available are left out.
std::vector<CGroupOrder> CloseOrders(const DeskQuotes& quotes, CAccount& account,
                                     std::span<const PositionRow> positions);
/// Names a close batch after the account or group that it closes and the way it was asked for ("平仓",
/// "全部平仓").
void NameCloseOutBatch(CTask& task, CAccount& shown, std::string_view caption);
/// The batch's group orders become the close orders of an account, or of every member of a group, which are asked
/// for their positions again; the batch names the account or group.
void FillCloseOutBatch(const DeskQuotes& quotes, CTask& task, CAccount& chosen);
/// A new close-out batch of an account or group.
std::shared_ptr<CTask> BuildCloseOutBatch(const DeskQuotes& quotes, CAccount& chosen);

/// Opens the close-out of a home page account over `owner`; 1 when a batch went out. An account that the module does
/// not know gets a message and no order: it must never fall back on all accounts.
int OpenCloseOut(const DeskServices& desk, const ACCTINFO& account, CWnd* owner);

}  // namespace tt::trading::groupaccounts

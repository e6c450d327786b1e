#pragma once

// What every window of the plug-in shares: the desk's managers, which the view hands to each window it makes.

#include "frameworkapi/tradesettings/SetMgr.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/ViewIds.h"
#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/tickets/common/api/TicketAccount.h"

#include <optional>

namespace tt::trading::fundgroups {
class CFundGroupsMgr;
}

namespace tt::trading::fundarbitrage {

class EtfPositionBook;
class FundArbitrageEtfs;

/// The resource "ETFAbrSys" and its view "ETF套利".
inline constexpr int kViewId = TradingModuleIdOf("FundArbitrage");

/// The desk's cancel-and-chase service: made when the view is first shown, let go with the view.
class ChaseSlot {
public:
    /// Makes it once, telling the position manager of each chase's outcome.
    CKCDMgr& Make(CUserInfoMgr& accounts, EtfPositionBook& positions);
    /// Stops following chases and lets the service go; a later `Make` makes a new one.
    void Release();

private:
    std::optional<CKCDMgr> m_chase;
};

/// The managers that the desk's windows and dialogs work with. The view makes it once, from the process's own
/// managers, and hands it to every window it makes; a test builds a desk of its own.
struct DeskServices {
    TicketAccount& account;  ///< the stock account that orders go to, and its registry
    EtfPositionBook& positions;
    FundArbitrageEtfs& funds;  ///< the ETFs of the account, and the chosen one's definition
    fundgroups::CFundGroupsMgr& groups;
    DeskQuotes& quotes;  ///< the ETFs' and their members' quotes and books
    CSetMgr& settings;   ///< the fee rates and their page; the desk keeps no settings of its own
    ChaseSlot& chase;    ///< where the view keeps the positions' cancel-and-chase service

    CUserInfoMgr& Accounts() const { return account.Registry(); }
    /// The cancel-and-chase service that the positions use; null until the view is first shown.
    CKCDMgr* Chase() const;
};

/// The desk's services over the process's managers, which live here alone: only the plug-in's files call it.
DeskServices LiveServices();

}  // namespace tt::trading::fundarbitrage

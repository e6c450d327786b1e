#pragma once

// The desk's managers, a test's own: its windows and dialogs are built over them, and no test sees what another left
// in them. The positions keep their files where the program's do.

#include "trading/arbitrage/fundarbitrage/FundList.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/core/fundgroups/api/FundGroups.h"

namespace tt::trading::fundarbitrage {

/// A stock account, the positions' manager (not set up), the ETF list of the account, an ETF groups registry, the fee
/// rates and no chase service yet.
struct OwnDesk {
    /// Over a registry of the desk's own, with no account logged in.
    OwnDesk() : account(ACCT_TYPE_STOCK) {}
    /// Over a registry whose accounts are logged in already, such as a trading test's.
    explicit OwnDesk(CUserInfoMgr& accounts) : account(ACCT_TYPE_STOCK, accounts) {}

    /// The managers as the view hands them to its windows.
    DeskServices Services()
    {
        return {.account = account,
                .positions = positions,
                .funds = funds,
                .groups = groups,
                .quotes = LiveQuotes(),
                .settings = settings,
                .chase = chase};
    }

    TicketAccount account;
    EtfPositionBook positions;
    FundArbitrageEtfs funds{account.Registry(), LiveQuotes()};
    fundgroups::CFundGroupsMgr groups;
    CSetMgr settings;
    ChaseSlot chase;
};

}  // namespace tt::trading::fundarbitrage

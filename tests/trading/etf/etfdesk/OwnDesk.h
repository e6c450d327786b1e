#pragma once

// The desk's managers, a test's own: its windows and its basket are built over them, and no test sees another's.

#include "trading/core/fundgroups/api/FundGroups.h"
#include "trading/etf/etfdesk/GlobalData.h"
#include "trading/etf/etfdesk/Module.h"

namespace tt::trading::etfdesk {

/// A stock account, the basket's state with its worker, the settings at their defaults, "委托不确认" off and an ETF
/// groups registry that no window has taken up, so that its groups are empty.
struct OwnDesk {
    OwnDesk() { settings.Settings() = {}; }
    ~OwnDesk() { data.StopThread(); }

    TicketAccount account{ACCT_TYPE_STOCK};
    CMySetMgr settings;
    CGlobalData data{account.Registry(), settings, LiveQuotes()};
    bool noConfirm = false;
    fundgroups::CFundGroupsMgr groups;
    const DeskServices services{.account = account,
                                .data = data,
                                .settings = settings,
                                .noConfirm = noConfirm,
                                .groups = groups,
                                .quotes = LiveQuotes()};
};

}  // namespace tt::trading::etfdesk

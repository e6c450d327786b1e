#pragma once

// The desk's managers, a test's own: its windows and its basket are built over them, and no test sees another's.

#include "trading/core/fundgroups/api/FundGroups.h"
#include "trading/etf/etfdesk/GlobalData.h"
#include "trading/etf/etfdesk/Module.h"

namespace tt::trading::etfdesk {

/// A stock account, the basket's state with its worker, the settings at their defaults and "委托不确认" off.
struct OwnDesk {
    OwnDesk() { settings.Settings() = {}; }
    ~OwnDesk() { data.StopThread(); }

    TicketAccount account{ACCT_TYPE_STOCK};
    CMySetMgr settings;
    CGlobalData data{account.Registry(), settings};
    bool noConfirm = false;
    const DeskServices services{.account = account,
                                .data = data,
                                .settings = settings,
                                .noConfirm = noConfirm,
                                // The ETF groups are the process's, as the groups plug-in keeps them: the desk only
                                // reads them.
                                .groups = *fundgroups::CFundGroupsMgr::GetInstance()};
};

}  // namespace tt::trading::etfdesk

#pragma once

// The managers that every window of the desk shares, which the view hands to each window it makes.

#include "trading/core/api/DeskQuotes.h"
#include "trading/etf/etfdesk/Settings.h"
#include "trading/tickets/common/api/TicketAccount.h"

namespace tt::trading::fundgroups {
class CFundGroupsMgr;
}

namespace tt::trading::etfdesk {

class CGlobalData;

/// The managers that the desk's windows and dialogs work with. The view makes it once, from the process's own
/// managers, and hands it to every window it makes; a test hands in its own.
struct DeskServices {
    TicketAccount& account;  ///< the stock account that the desk trades with, and its registry
    CGlobalData& data;       ///< the ETFs of the accounts, the basket of the current one, and its worker
    CMySetMgr& settings;
    bool& noConfirm;  ///< "委托不确认" of the single order, which the cancels follow too
    fundgroups::CFundGroupsMgr& groups;
    DeskQuotes& quotes;  ///< the ETFs' and their members' quotes and books

    CUserInfoMgr& Accounts() const { return account.Registry(); }
    const EtfDeskSettings& Settings() const { return settings.Settings(); }
};

/// The desk's services over the process's managers.
DeskServices LiveServices();

}  // namespace tt::trading::etfdesk

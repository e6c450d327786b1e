#pragma once

// What every window of the plug-in shares: its stock accounts, its settings, its cancel-and-chase service, and the
// services that the view hands to each window.

#include "frameworkapi/tradesettings/SetMgr.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/tickets/common/api/TicketAccount.h"

namespace tt::trading::fundgroups {
class CFundGroupsMgr;
}

namespace tt::trading::fundarbitrage {

class TLMgr;
class CFundBasketsMgr;

/// The resource "ETFAbrSys" and its view "ETF套利".
inline constexpr int kViewId = 4603;

/// The fee rates and their page; the module keeps no settings of its own.
class CMySetMgr : public CSetMgr {
public:
    /// The process's: the settings view finds its pages by this name (`CVQSettingsView`).
    static CMySetMgr& GetInstance();
};

/// The module's cancel-and-chase service, made when the view is first shown.
class CMyKCDMgr : public CKCDMgr {
public:
    using CKCDMgr::CKCDMgr;
    /// Makes it once, telling the position manager of each chase's outcome.
    static CMyKCDMgr& Create(CUserInfoMgr& accounts, TLMgr& positions);
    /// Stops following chases and forgets the service; a later `Create` makes a new one.
    static void Destroy();
};

/// The managers that the desk's windows and dialogs work with. The view makes it once, from the process's own
/// managers, and hands it to every window it makes; a test builds a desk of its own.
struct DeskServices {
    TicketAccount& account;  ///< the stock account that orders go to, and its registry
    TLMgr& positions;
    CFundBasketsMgr& funds;  ///< the ETFs of the account, and the chosen one's definition
    fundgroups::CFundGroupsMgr& groups;
    DeskQuotes& quotes;  ///< the ETFs' and their members' quotes and books

    CUserInfoMgr& Accounts() const { return account.Registry(); }
    /// The cancel-and-chase service that the positions use; null until the view is first shown.
    CKCDMgr* Chase() const;
};

/// The desk's services over the process's managers, which live here alone: only the plug-in's files call it.
DeskServices LiveServices();

}  // namespace tt::trading::fundarbitrage

#pragma once

// What every window of the plug-in shares: its stock accounts, its settings and its cancel-and-chase service.

#include "frameworkapi/tradesettings/SetMgr.h"
#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/tickets/common/api/TicketAccount.h"

namespace tt::trading::fundarbitrage {

/// The resource "ETFAbrSys" and its view "ETF套利".
inline constexpr int kViewId = 4603;

/// The plug-in's stock accounts.
TicketAccount& FundAccount();
inline CUserInfoMgr& Accounts()
{
    return FundAccount().Registry();
}

/// The fee rates and their page; the module keeps no settings of its own.
class CMySetMgr : public CSetMgr {
public:
    static CMySetMgr& GetInstance();
};

/// The module's cancel-and-chase service, made when the view is first shown.
class CMyKCDMgr : public CKCDMgr {
public:
    using CKCDMgr::CKCDMgr;
    /// Null before `Create`.
    static CMyKCDMgr* GetInstance();
    /// Makes it once, telling the position manager of each chase's outcome.
    static CMyKCDMgr& Create();
    /// Stops following chases and forgets the service; a later `Create` makes a new one.
    static void Destroy();
};

}  // namespace tt::trading::fundarbitrage

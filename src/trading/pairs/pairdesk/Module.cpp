#include "trading/pairs/pairdesk/Module.h"

#include "trading/pairs/pairdesk/Settings.h"

namespace tt::trading::pairs {

CPairSetMgr& CPairSetMgr::GetInstance()
{
    static CPairSetMgr manager;
    return manager;
}

DeskServices LiveServices()
{
    static CUserInfoMgr accounts;
    return {.accounts = accounts, .settings = CPairSetMgr::GetInstance(), .quotes = LiveQuotes()};
}

}  // namespace tt::trading::pairs

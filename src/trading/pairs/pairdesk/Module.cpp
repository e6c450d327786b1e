#include "trading/pairs/pairdesk/Module.h"

#include "trading/core/api/ProcessDesk.h"
#include "trading/pairs/pairdesk/Settings.h"

namespace tt::trading::pairs {
namespace {

/// The process's managers, in the order of their making.
struct LiveDesk {
    CUserInfoMgr accounts;
    CPairSetMgr settings;

    DeskServices Services() { return {.accounts = accounts, .settings = settings, .quotes = LiveQuotes()}; }
};

}  // namespace

DeskServices LiveServices()
{
    return ProcessDesk<LiveDesk>().Services();
}

}  // namespace tt::trading::pairs

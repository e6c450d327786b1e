#include "trading/pairs/pairdesk/Module.h"

#include "trading/core/api/ProcessDesk.h"
#include "trading/pairs/pairdesk/Settings.h"

namespace tt::trading::pairs {
namespace {

/// The process's managers, in the order of their making.
struct PairDeskManagers {
    CUserInfoMgr accounts;
    CPairSetMgr settings;

    DeskServices Services() { return {.accounts = accounts, .settings = settings, .quotes = LiveQuotes()}; }
};

}  // namespace

}  // namespace tt::trading::pairs

TT_PROCESS_DESK(tt::trading::pairs::PairDeskManagers)

namespace tt::trading::pairs {

DeskServices LiveServices()
{
    return ProcessDesk<PairDeskManagers>().Services();
}

}  // namespace tt::trading::pairs

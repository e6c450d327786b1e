#include "trading/accounts/groupaccounts/Module.h"

#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/ProcessDesk.h"

namespace tt::trading::groupaccounts {
namespace {

/// The process's managers, in the order of their making. The batches outlive the desk, whose answer thread hands them
/// the accounts' answers until it is joined, and the directory outlives both: the desk takes its accounts out of it as
/// it stops.
struct GroupAccountsManagers {
    AccountDirectory accounts;
    CTaskManager tasks{accounts, LiveQuotes()};
    CGroupAccountsDesk desk{tasks};

    DeskServices Services() { return {.desk = desk, .tasks = tasks, .accounts = accounts, .quotes = tasks.Quotes()}; }
};

}  // namespace

}  // namespace tt::trading::groupaccounts

TT_PROCESS_DESK(tt::trading::groupaccounts::GroupAccountsManagers)

namespace tt::trading::groupaccounts {

DeskServices LiveServices()
{
    return ProcessDesk<GroupAccountsManagers>().Services();
}

}  // namespace tt::trading::groupaccounts

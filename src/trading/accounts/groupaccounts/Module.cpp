#include "trading/accounts/groupaccounts/Module.h"

#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/TaskManager.h"

namespace tt::trading::groupaccounts {

DeskServices LiveServices()
{
    // The batches outlive the desk, whose answer thread hands them the accounts' answers until it is joined, and the
    // directory outlives both: the desk takes its accounts out of it as it stops.
    static AccountDirectory accounts;
    static CTaskManager tasks(accounts, LiveQuotes());
    static CGroupAccountsDesk desk(tasks);
    return {.desk = desk, .tasks = tasks, .accounts = accounts, .quotes = tasks.Quotes()};
}

}  // namespace tt::trading::groupaccounts

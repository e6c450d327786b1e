#include "trading/accounts/groupaccounts/Module.h"

#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/TaskManager.h"

namespace tt::trading::groupaccounts {

DeskServices LiveServices()
{
    // The batches outlive the desk, whose answer thread hands them the accounts' answers until it is joined.
    static CTaskManager tasks;
    static CGroupAccountsDesk desk(tasks);
    return {.desk = desk, .tasks = tasks};
}

}  // namespace tt::trading::groupaccounts

#pragma once

#include "support/ui/UiTest.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/TaskManager.h"

namespace tt::trading::groupaccounts::testing {

/// Executes a batch as 确认 does, and waits on the window thread until it went out, once its store held it.
[[nodiscard]] inline bool ExecuteAndWait(tt::test::UiDriver& ui, CTaskManager& manager, std::shared_ptr<CTask> task)
{
    return manager.Execute(std::move(task)) && ui.WaitUntil([&] { return !manager.Sending(); });
}

/// Starts the desk and waits on the window thread until its stores are open and read.
[[nodiscard]] inline bool StartAndWait(tt::test::UiDriver& ui, CGroupAccountsDesk& desk)
{
    return desk.Start() && ui.WaitUntil([&] { return desk.StoresReady(); });
}

}  // namespace tt::trading::groupaccounts::testing

#pragma once

// The managers that every window of the plug-in shares, which the view hands to each window it makes.

#include "base/Export.h"
#include "trading/core/api/DeskQuotes.h"

namespace tt::trading::groupaccounts {

class AccountDirectory;
class CGroupAccountsDesk;
class CTaskManager;

/// The managers that the desk's windows and dialogs work with. The view and the resource make it from the process's
/// own managers, and hand it to every window they make; a test hands in its own.
struct DeskServices {
    CGroupAccountsDesk& desk;  ///< the accounts, their groups and presets, and the trade store
    CTaskManager& tasks;       ///< the batches, made over `accounts`
    /// Where an order that knows its account by broker and id only finds it: the desk lists its accounts here.
    AccountDirectory& accounts;
    DeskQuotes& quotes;  ///< what the batches and windows read of the securities
};

/// The desk's services over the process's managers.
TT_API DeskServices LiveServices();

}  // namespace tt::trading::groupaccounts

#pragma once

// The managers that the desk's window works with, which the view hands to it.

#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/UserInfoMgr.h"

namespace tt::trading::pairs {

class CPairSetMgr;

/// The view makes it once, from the process's own managers; a test hands in its own.
struct DeskServices {
    CUserInfoMgr& accounts;  ///< the desk's one registry of its stock, futures and credit accounts
    CPairSetMgr& settings;   ///< the templates, and the quotes of the index futures and their indexes
    DeskQuotes& quotes;
};

/// The desk's services over the process's managers.
DeskServices LiveServices();

}  // namespace tt::trading::pairs

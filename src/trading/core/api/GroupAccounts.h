#pragma once

// What the trading plug-ins ask of the multi-account trading, which the resource "VQKVSGroupAccounts" serves.

#include "frameworkapi/framework/TypedCommand.h"
#include "trading/core/api/AcctInfo.h"

namespace tt {
class CWnd;
}

namespace tt::trading {

/// The name of that resource.
inline constexpr std::string_view kGroupAccounts = "VQKVSGroupAccounts";
/// Its command that opens the batch task dialog for an account.
inline constexpr std::uint32_t RESCMD_GROUP_ACCOUNTS_TASK = 0;

/// Opens the modal batch task dialog of the multi-account trading for an account, over `owner`; without the resource
/// nothing happens.
inline constexpr TypedCommand<int(const ACCTINFO& account, CWnd* owner)> OpenGroupAccountsTask{
    kGroupAccounts, RESCMD_GROUP_ACCOUNTS_TASK, -1};

}  // namespace tt::trading

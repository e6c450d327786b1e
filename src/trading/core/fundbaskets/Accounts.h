#pragma once

#include "trading/core/api/UserInfoMgr.h"

namespace tt::trading::fundbaskets {

/// The stock accounts of the plug-in, shared by its view and its commands.
CUserInfoMgr& Accounts();

}  // namespace tt::trading::fundbaskets

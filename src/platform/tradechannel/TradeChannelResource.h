#pragma once

#include "frameworkapi/framework/Resource.h"

namespace tt::platform {

/// The trade channel's resource, for programs that register it without loading the plug-in.
TT_API ResourceRegistration TradeChannelResource();

}  // namespace tt::platform

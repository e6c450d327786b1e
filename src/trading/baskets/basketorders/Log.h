#pragma once

#include <string_view>

namespace tt::trading::basketorders {

/// Writes a line to the system log under the plug-in's name, with the order group it concerns.
void LogBasket(std::string_view text, std::string_view orderGroup, bool failure = false);

}  // namespace tt::trading::basketorders

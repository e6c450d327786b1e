#pragma once

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/TypedCommand.h"

namespace tt::practice {

/// Puts out a user who takes quotes from the relay, with the text that the relay sends them. A practice command: a
/// real registry decides for itself whom to put out.
inline constexpr TypedCommand<void(std::string_view user, std::string_view text)> KickRelayUser{"StartPage", 5100};

/// The registry of a relay build, as resource "StartPage".
ResourceRegistration RelayUsersRegistration();

}  // namespace tt::practice

#pragma once

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "quotes/hub/api/RelayRegistry.h"

#include <string>
#include <vector>

namespace tt::practice {

/// Puts out a user who takes quotes from the relay, with the text that the relay sends them. A practice command: a
/// real registry decides for itself whom to put out.
inline constexpr TypedCommand<void(std::string_view user, std::string_view text)> KickRelayUser{"StartPage", 5100};

/// What the relay last passed on of a user's own counts, and the user's last note. Practice commands, for the tests.
inline constexpr TypedCommand<quotes::registry::ClientCounters(std::string_view user)> LastClientCounters{"StartPage",
                                                                                                          5101};
inline constexpr TypedCommand<std::string(std::string_view user)> LastClientNote{"StartPage", 5102};
/// The name of the last mini client that the relay told of.
inline constexpr TypedCommand<std::string()> LastMiniClient{"StartPage", 5103};
/// The relay's lines of the status log, oldest first, as far back as the practice home page keeps them.
inline constexpr TypedCommand<std::vector<std::string>()> StatusLog{"StartPage", 5104};

/// The registry of a relay build, as resource "StartPage".
ResourceRegistration RelayUsersRegistration();

}  // namespace tt::practice

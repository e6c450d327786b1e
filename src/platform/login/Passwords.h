#pragma once

#include <string>
#include <string_view>

namespace tt::platform {

/// Starts deriving, on workers, what a login with this password will ask for: the check against `hash` (a stored
/// one, or empty) and a fresh salted hash. HashPassword() and MatchesPasswordHash() take them when they come.
void DeriveHashesAhead(std::string_view password, std::string_view hash);

/// The system's keychain. Where there is none, nothing is remembered and a password reads as empty.
void RememberPassword(std::string_view userName, std::string_view password);
void ForgetPassword(std::string_view userName);
std::string RecallPassword(std::string_view userName);

}  // namespace tt::platform

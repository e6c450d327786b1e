#pragma once

#include "base/SharedLibrary.h"

#include <string>
#include <string_view>

// The entries of the keychain library, which the login loads when it first remembers, forgets or recalls a password:
// the system's keychain comes with a library of its own that no start needs, and that every start would otherwise
// load and bind before the program runs.

namespace tt::keychain {

/// The service under which the terminal's passwords are kept; `key` names one of them.
using RememberEntry = void(std::string_view key, std::string_view password);
using ForgetEntry = void(std::string_view key);
using RecallEntry = std::string(std::string_view key);

constexpr LibraryEntry<RememberEntry> kRememberEntry{"RememberInKeychain"};
constexpr LibraryEntry<ForgetEntry> kForgetEntry{"ForgetInKeychain"};
constexpr LibraryEntry<RecallEntry> kRecallEntry{"RecallFromKeychain"};

}  // namespace tt::keychain

#pragma once

#include <string>
#include <string_view>

namespace tt::platform {

/// The system's keychain. Where there is none, nothing is remembered and a password reads as empty.
void RememberPassword(std::string_view userName, std::string_view password);
void ForgetPassword(std::string_view userName);
std::string RecallPassword(std::string_view userName);

}  // namespace tt::platform

#pragma once

#include "frameworkapi/login/LoginFrame.h"

#include <functional>

namespace tt::login {

/// The name as the service knows it: behind the installation's prefix, unless it is an account number.
std::string WithPrefix(std::string_view name);
std::string WithoutPrefix(std::string_view name);

/// Whether the name is valid, and name and password fit the service's fields.
Status CheckCredentials(std::string_view name, std::string_view password);
std::string ClientVersion();

/// How a request to the service ended.
struct Exchange {
    int result = -1;
    bool connectionBroken = false;
    Result<KrvIdentity> identity = Failure{};  ///< without a reason when no answer came
    CKrvNode answer;
};

/// Sends a request under the prefixed name and takes the answer that arrives meanwhile.
Exchange Send(const krv::UserCommand& command, tagKrvLogin& request);

}  // namespace tt::login

#pragma once

#include "frameworkapi/framework/Environment.h"

namespace tt::platform {

/// Sets what `GetCurrentUser` and `IsUserDocumentOpened` answer.
void SetCurrentUser(UserIdentity user);
void SetUserDocumentOpened(bool opened);

}  // namespace tt::platform

#pragma once

#include <functional>

class QObject;

namespace tt::platform {

/// Calls `action` on the window thread whenever the process is asked to terminate (SIGTERM), as the desktop session
/// does when it ends, for as long as `owner` lives.
void OnTerminationRequest(QObject& owner, std::function<void()> action);

}  // namespace tt::platform

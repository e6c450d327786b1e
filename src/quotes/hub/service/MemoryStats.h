#pragma once

// What the day's quotes take in memory, for whoever watches the program over a long run.

#include "frameworkapi/ui/Application.h"
#include "quotes/hub/service/ServicePart.h"

namespace tt::quotes {

/// Writes "day-streams BYTES" to log\TradeTerm.stats every few seconds while a user is in. The day's streams grow
/// until the close as they must; a watcher takes them from the program's memory to see whether the rest grows.
class MemoryStats : public ServicePart {
public:
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;

private:
    Timer m_timer;
};

}  // namespace tt::quotes

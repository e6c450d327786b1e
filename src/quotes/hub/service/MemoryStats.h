#pragma once

// What the day's quotes take in memory, for whoever watches the program over a long run.

#include "quotes/hub/service/ServicePart.h"

#include <thread>

namespace tt::quotes {

/// Writes "day-streams BYTES" to log\TradeTerm.stats every few seconds while a user is in. The day's streams grow
/// until the close as they must; a watcher takes them from the program's memory to see whether the rest grows.
class MemoryStats : public ServicePart {
public:
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;

private:
    /// Replacing a file can wait for the disk while another program writes much, and the window thread must not.
    std::jthread m_writer;
};

}  // namespace tt::quotes

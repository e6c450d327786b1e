/*
 * While a user's document is open, a background thread writes the size of the day's streams to a
 * small file once a period. Opening starts the thread and closing ends it.
 */
#include "quotes/hub/service/MemoryStats.h"

#include "base/Files.h"
#include "base/Log.h"
#include "quotes/hub/service/DataService.h"

#include <condition_variable>
#include <mutex>

namespace tt::quotes {
namespace {

constexpr std::chrono::seconds kPeriod{5};

void WriteStats()
{
    const std::string stats = "day-streams " + std::to_string(DataService().Engine().GetDayStreamBytes()) + "\n";
    if (const Status written = ReplaceFile(DataPath("log\\TradeTerm.stats"), BytesOfAll(stats), Durability::Unsynced);
        !written)
        LogWarning("%s", written.Reason());
}

}  // namespace

void MemoryStats::OnAfterOpenUserDocument()
{
    m_writer = std::jthread([](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // The first after a period: the figure takes the engine's lock, which the first screen wants.
        while (!wake.wait_for(lock, stop, kPeriod, [&] { return stop.stop_requested(); }))
            WriteStats();
    });
}

void MemoryStats::OnCloseUserDocument()
{
    // Assigning an empty jthread asks the old thread to stop, which ends its wait at once, and
    // joins it, so no write runs after this returns.
    m_writer = {};
}

}  // namespace tt::quotes

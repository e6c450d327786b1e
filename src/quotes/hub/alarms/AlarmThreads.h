#pragma once

// The two workers that drive the alarms: the intake hears of every changed security and runs the cheap tests at once,
// the scan works through the formula tests that the intake queued.

#include "frameworkapi/quoteengine/Security.h"

#include <condition_variable>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace tt::quotes::alarms {

/// What the alarm workers call. Both calls come inside their worker's lock.
class AlarmWatcher {
public:
    virtual ~AlarmWatcher() = default;
    /// The security's quote has changed since the last call: the tests that take no formula.
    virtual void OnStockUpdate(StockPosition position) = 0;
    /// The same for several, which a watcher may test under one taking of its locks.
    virtual void OnStockUpdates(std::span<const StockPosition> positions)
    {
        for (const StockPosition position : positions)
            OnStockUpdate(position);
    }
    /// The next queued formula test; false when none was queued.
    virtual bool ScanNext() = 0;
};

/// The securities whose quotes changed since the last drain, each once, in the order of their first change.
/// Pushing never waits for the drain's work: it takes a lock only to mark the security and append it.
class ChangedSecurities {
public:
    /// True when the set was empty before.
    bool Push(StockPosition position);
    /// Moves the changed securities into `out`, which is cleared first.
    void Drain(std::vector<StockPosition>& out);
    bool Empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<StockPosition> m_changed;
    std::array<std::vector<std::uint8_t>, kMarketCount> m_marked;  ///< by stock index; made at a market's first push
};

/// The intake and the scan workers, with the watchers they serve.
class AlarmThreads {
public:
    AlarmThreads() = default;
    AlarmThreads(const AlarmThreads&) = delete;
    AlarmThreads& operator=(const AlarmThreads&) = delete;
    ~AlarmThreads() { Stop(); }

    /// Starts both workers.
    void Start();
    /// Stops and joins them; what is pending stays for the next start.
    void Stop();
    bool IsRunning() const { return m_intake.joinable(); }

    /// Notes a changed security. Any thread; cheap.
    void Push(StockPosition position);
    /// Runs the tests of everything pending, and the queued formula tests, on the calling thread.
    void RunPending();

    void Register(AlarmWatcher& watcher);
    void Unregister(AlarmWatcher& watcher);

    /// Keeps both workers away from the watchers while their alarms and settings change.
    [[nodiscard]] std::scoped_lock<std::mutex, std::mutex> Lock()
    {
        return std::scoped_lock(m_intakeMutex, m_scanMutex);
    }

private:
    void Intake(std::stop_token stop);
    void Scan(std::stop_token stop);
    void Evaluate(const std::vector<StockPosition>& changed);
    /// A round of formula tests; true when a watcher had more queued than the round took.
    bool ScanRound();

    ChangedSecurities m_changed;
    std::mutex m_wakeMutex;
    std::condition_variable_any m_wake;
    std::mutex m_intakeMutex;  ///< held during intake calls; guards `m_watchers` with the next
    std::mutex m_scanMutex;    ///< held during scan calls
    std::vector<AlarmWatcher*> m_watchers;
    std::jthread m_intake;
    std::jthread m_scan;
};

/// The workers of the process, which the data service starts and the engine's listener feeds.
AlarmThreads& Alarms();

}  // namespace tt::quotes::alarms

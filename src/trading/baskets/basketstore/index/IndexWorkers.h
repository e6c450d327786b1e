#pragma once

// The two index workers: the historical pass, started from the calculation dialog, and the live index, which
// renews every basket's quote every 5 seconds of the trading day. Both work on copies of the index table.

#include "trading/baskets/basketstore/index/HistoryPass.h"

#include <condition_variable>
#include <thread>

namespace tt::baskets {

/// What the live index reads and where its results go; the quote service's and the store's by default.
struct LiveSources {
    /// The live figures of the members of these rows, in their order: nothing for a code that is not quoted. A cycle
    /// asks once, for all of its members.
    std::function<std::vector<std::optional<LiveMember>>(std::span<const VQCOMBDETAIL> rows)> members;
    /// The index close of the previous day in points, as the quote service holds it; 0 while it has none.
    std::function<double(const CombIndexRecord& record)> storedPreviousClose;
    /// Whether a cycle should compute: trading hours, quotes connected, no market being cleared.
    std::function<bool()> ready;
    /// Makes a basket's quote from its values.
    std::function<void(const CombIndexRecord& record, std::size_t place, const BasketValues& values)> publish;
    /// Hands the limit counts to the store of the basket.
    std::function<void(const VQCOMBHEAD& head)> limitCounts;
};
/// `limitCounts` is left to the caller.
LiveSources LiveQuoteSources();

class CVQCalcThreadMgr {
public:
    CVQCalcThreadMgr(CombIndexTable& table, HistorySources history, LiveSources live,
                     std::chrono::milliseconds liveInterval = std::chrono::seconds(5));
    /// Stops and joins both workers.
    ~CVQCalcThreadMgr();

    /// Starts a pass over all baskets, or the one of `code`, unless one runs; the live index waits meanwhile and
    /// takes the new table afterwards. The progress outlives whoever watches it.
    std::shared_ptr<PassProgress> StartHisCalc(std::string code = {});
    /// Stops a running pass; nothing of it is stored.
    void InterruptHisCalc();
    bool IsHisCalcRunning() const { return m_historyRunning; }

    /// Starts the live index, or lets it go on with a fresh copy of the table.
    void StartDynCalc();
    bool IsDynCalcRunning() const { return m_live.joinable(); }

    void Stop();

    /// One live cycle over the given copy; the worker runs it every interval.
    void LiveCycle(std::vector<CombIndexRecord>& records);
    /// Member lookups of the last live cycle.
    std::size_t LastLiveLookups() const { return m_lastLookups; }

private:
    void LiveLoop(std::stop_token stop);
    void JoinHistory();

    CombIndexTable& m_table;
    HistorySources m_historySources;
    LiveSources m_liveSources;
    std::chrono::milliseconds m_liveInterval;
    std::mutex m_mutex;  ///< starting and joining the workers
    std::jthread m_history;
    std::atomic<bool> m_historyRunning = false;
    std::jthread m_live;
    std::atomic<bool> m_livePaused = false;
    std::atomic<bool> m_liveReload = true;
    std::atomic<std::size_t> m_lastLookups = 0;
    std::mutex m_wakeMutex;
    std::condition_variable_any m_wake;
};

}  // namespace tt::baskets

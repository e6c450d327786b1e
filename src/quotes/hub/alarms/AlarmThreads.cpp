#include "quotes/hub/alarms/AlarmThreads.h"

#include <algorithm>
#include <chrono>

namespace tt::quotes::alarms {
namespace {

using namespace std::chrono_literals;

/// A formula test takes milliseconds: a round stops after this long so that a change of settings soon gets the lock,
/// and the next starts at once while the queue is long.
constexpr auto kScanRound = 40ms;
/// The pause of the scan while nothing is queued.
constexpr auto kScanIdle = 50ms;
/// The intake gathers the changes of this long after the first before it reads them: a block of quotes, decoded on the
/// window thread, then wakes it once rather than once for each of its securities, each time handing it the processor.
constexpr auto kGather = 20ms;
constexpr int kStocksPerMarket = 1 << 16;

}  // namespace

bool ChangedSecurities::Push(StockPosition position)
{
    const int market = MarketOf(position);
    if (!IsMarket(market))
        return false;
    const std::scoped_lock lock(m_mutex);
    std::vector<std::uint8_t>& marked = m_marked[market];
    if (marked.empty())
        marked.resize(kStocksPerMarket);
    std::uint8_t& mark = marked[IndexOf(position)];
    if (mark)
        return false;
    mark = 1;
    m_changed.push_back(position);
    return m_changed.size() == 1;
}

void ChangedSecurities::Drain(std::vector<StockPosition>& out)
{
    out.clear();
    const std::scoped_lock lock(m_mutex);
    out.swap(m_changed);
    for (const StockPosition position : out)
        m_marked[MarketOf(position)][IndexOf(position)] = 0;
}

bool ChangedSecurities::Empty() const
{
    const std::scoped_lock lock(m_mutex);
    return m_changed.empty();
}

void AlarmThreads::Start()
{
    if (IsRunning())
        return;
    m_intake = std::jthread([this](std::stop_token stop) { Intake(stop); });
    m_scan = std::jthread([this](std::stop_token stop) { Scan(stop); });
}

void AlarmThreads::Stop()
{
    for (std::jthread* worker : {&m_intake, &m_scan}) {
        worker->request_stop();
        if (worker->joinable())
            worker->join();
    }
    m_intake = {};
    m_scan = {};
}

void AlarmThreads::Push(StockPosition position)
{
    if (m_changed.Push(position)) {
        // Taken so that the notice cannot fall between the intake's test and its wait.
        {
            const std::scoped_lock lock(m_wakeMutex);
        }
        m_wake.notify_one();
    }
}

void AlarmThreads::Register(AlarmWatcher& watcher)
{
    const auto lock = Lock();
    if (std::ranges::find(m_watchers, &watcher) == m_watchers.end())
        m_watchers.push_back(&watcher);
}

void AlarmThreads::Unregister(AlarmWatcher& watcher)
{
    const auto lock = Lock();
    std::erase(m_watchers, &watcher);
}

void AlarmThreads::Evaluate(const std::vector<StockPosition>& changed)
{
    const std::scoped_lock lock(m_intakeMutex);
    for (AlarmWatcher* watcher : m_watchers)
        watcher->OnStockUpdates(changed);
}

bool AlarmThreads::ScanRound()
{
    const std::scoped_lock lock(m_scanMutex);
    const auto end = std::chrono::steady_clock::now() + kScanRound;
    bool more = false;
    for (AlarmWatcher* watcher : m_watchers) {
        bool queued = true;
        while (queued && std::chrono::steady_clock::now() < end)
            queued = watcher->ScanNext();
        more = more || queued;
    }
    return more;
}

void AlarmThreads::RunPending()
{
    std::vector<StockPosition> changed;
    m_changed.Drain(changed);
    Evaluate(changed);
    while (ScanRound()) {
    }
}

void AlarmThreads::Intake(std::stop_token stop)
{
    std::vector<StockPosition> changed;
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(m_wakeMutex);
            m_wake.wait(lock, stop, [&] { return !m_changed.Empty(); });
            m_wake.wait_for(lock, stop, kGather, [] { return false; });
        }
        // Everything that is pending, each security once however often it changed meanwhile.
        m_changed.Drain(changed);
        Evaluate(changed);
    }
}

void AlarmThreads::Scan(std::stop_token stop)
{
    std::mutex idle;
    std::condition_variable_any pause;
    while (!stop.stop_requested()) {
        if (ScanRound())
            continue;
        std::unique_lock lock(idle);
        pause.wait_for(lock, stop, kScanIdle, [] { return false; });
    }
}

AlarmThreads& Alarms()
{
    static AlarmThreads threads;
    return threads;
}

}  // namespace tt::quotes::alarms

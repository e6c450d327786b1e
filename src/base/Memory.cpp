#include "base/Memory.h"

#include "base/Process.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace tt {
namespace {

/// What the heaps grow by while a program starts: a worker that takes in a market's day allocates a few megabytes.
constexpr int kStartingHeapStep = 4 << 20;
/// The allocator's own step.
constexpr int kUsualHeapStep = 128 << 10;
/// From this size up a block is mapped on its own. Below it, the blocks that the windows make afresh at each refresh
/// (a list's table, a chart's series, a window's image and its backing store) are taken from the heap's free room:
/// every mapping and unmapping takes the address space's lock for writing, and waits behind any thread that reads a
/// mapped file's page in from the disk under that lock.
constexpr int kMappedBlockFrom = 4 << 20;
/// The free room at a heap's top from which it is given back as a block is freed: twice the block mapped on its own,
/// as the allocator itself keeps it, so that a block freed and made again does not shrink and grow the heap each time.
constexpr int kHeapTrimFrom = 2 * kMappedBlockFrom;
/// How often the free pages between the heaps' blocks go back to the system. A heap keeps what its thread frees for the
/// next blocks, and the blocks of up to 4 MB freed between blocks that stay leave room that few blocks take again: in a
/// soak the heaps grew by 25 MB of such pages from the second minute to the sixth, with no more in use.
constexpr std::chrono::seconds kFreePagesReturnedEvery{30};

std::atomic<bool> freeingLeftToTheEnd = false;

/// Set as the releaser goes with the program's other objects of static duration, some of which may still free aside
/// as they go: from then on that is done at once.
constinit std::atomic<bool> releaserGone = false;

/// Frees and hands back in the background, in the order asked.
class Releaser {
public:
    static Releaser& Instance()
    {
        static Releaser releaser;
        return releaser;
    }
    Releaser() = default;
    Releaser(const Releaser&) = delete;
    ~Releaser() { releaserGone = true; }

    void ReturnFreePagesEvery(std::chrono::milliseconds period)
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_period = period;
            m_periodChanged = true;
        }
        m_wake.notify_one();
    }

    void Take(std::shared_ptr<void> held, bool trim)
    {
        {
            const std::scoped_lock lock(m_mutex);
            if (held)
                m_held.push_back(std::move(held));
            m_trim |= trim;
        }
        m_wake.notify_one();
    }

private:
    void Run(std::stop_token stop)
    {
        // The window thread hands it blocks at every read of a stream.
        RunThisThreadBehind();
        std::unique_lock lock(m_mutex);
        auto due = std::chrono::steady_clock::now() + m_period;
        while (!stop.stop_requested()) {
            m_wake.wait_until(lock, stop, due, [this] { return !m_held.empty() || m_trim || m_periodChanged; });
            if (std::exchange(m_periodChanged, false))
                due = std::chrono::steady_clock::now() + m_period;
            auto held = std::exchange(m_held, {});
            const bool trim = std::exchange(m_trim, false);
            const bool pagesDue = std::chrono::steady_clock::now() >= due;
            if (trim || pagesDue)
                due = std::chrono::steady_clock::now() + m_period;
            lock.unlock();
            held.clear();
            // After what was handed over is freed, so that its pages go back too.
            if (trim) {
                malloc_trim(0);
            } else if (pagesDue && !freeingLeftToTheEnd) {
                // The pages only: the main heap's top stays, which the window thread would grow again, taking the
                // address space's lock for writing.
                malloc_trim(kHeapTrimFrom);
            }
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::vector<std::shared_ptr<void>> m_held;
    bool m_trim = false;
    std::chrono::milliseconds m_period = kFreePagesReturnedEvery;
    bool m_periodChanged = false;
    /// Last, so that it stops before the rest goes.
    std::jthread m_worker{[this](std::stop_token stop) { Run(stop); }};
};

}  // namespace

void LeaveFreeingToTheEnd()
{
    freeingLeftToTheEnd = true;
}

bool IsFreeingLeftToTheEnd()
{
    return freeingLeftToTheEnd;
}

void ReturnFreeMemory()
{
    if (freeingLeftToTheEnd || releaserGone)
        return;
    Releaser::Instance().Take(nullptr, true);
}

void ReturnFreePagesEvery(std::chrono::milliseconds period)
{
    if (!releaserGone)
        Releaser::Instance().ReturnFreePagesEvery(period);
}

void FreeAside(std::shared_ptr<void> held)
{
    if (!releaserGone)
        Releaser::Instance().Take(std::move(held), false);
}

LargeHeapSteps::LargeHeapSteps()
{
    mallopt(M_TOP_PAD, kStartingHeapStep);
}

LargeHeapSteps::~LargeHeapSteps()
{
    mallopt(M_TOP_PAD, kUsualHeapStep);
    mallopt(M_MMAP_THRESHOLD, kMappedBlockFrom);
    mallopt(M_TRIM_THRESHOLD, kHeapTrimFrom);
    // From now on the free pages between the heaps' blocks go back now and then.
    if (!releaserGone)
        Releaser::Instance();
}

}  // namespace tt

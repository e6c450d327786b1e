/*
 * Hooks into the sample service's read callback to block reads made on worker threads while a test
 * holds them, and to count reads by thread. The thread that constructs the object is taken as the
 * window thread. The hook, Hold and HereAndBehind share one mutex.
 */
#pragma once

#include "support/chart/SampleBars.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace tt::test {

/// The disk as it holds the reads behind the window while asked; a read on the window thread is only counted.
class HeldDisk {
public:
    explicit HeldDisk(SampleBars& market) : m_market(market)
    {
        market.onRead = [this, window = std::this_thread::get_id()](Mb1900KDataPacket&) {
            std::unique_lock lock(m_mutex);
            if (std::this_thread::get_id() == window) {
                ++m_readsHere;
                return;
            }
            ++m_readsBehind;
            // Waiting gives up the mutex, so reads on the window thread and calls to Hold go on
            // meanwhile. A read that is never released returns after five seconds.
            m_released.wait_for(lock, std::chrono::seconds(5), [&] { return !m_held; });
        };
    }
    ~HeldDisk()
    {
        // Wakes the held reads, which would otherwise wait out their time limit.
        Hold(false);
        m_market.onRead = {};
    }

    void Hold(bool held)
    {
        const std::lock_guard lock(m_mutex);
        m_held = held;
        m_released.notify_all();
    }
    std::pair<int, int> HereAndBehind()
    {
        const std::lock_guard lock(m_mutex);
        return {m_readsHere, m_readsBehind};
    }

private:
    SampleBars& m_market;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    int m_readsHere = 0, m_readsBehind = 0;
};

}  // namespace tt::test

#pragma once

#include "base/Files.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace tt::test {

/// Every sync is late while one lives, as on a busy disk, and those that the thread which made it makes are counted:
/// for a test that holds a thread which must never wait for the disk, such as the window thread.
class SlowSyncs {
public:
    explicit SlowSyncs(std::chrono::milliseconds late = std::chrono::milliseconds(200))
    {
        SetBeforeSync([this, late, watched = std::this_thread::get_id()] {
            if (watching)
                ++anywhere;
            if (watching && std::this_thread::get_id() == watched)
                ++onWatchedThread;
            std::this_thread::sleep_for(late);
        });
    }
    ~SlowSyncs() { SetBeforeSync({}); }
    SlowSyncs(const SlowSyncs&) = delete;
    SlowSyncs& operator=(const SlowSyncs&) = delete;

    /// Whether they are counted: a test may write what it sets up itself before.
    std::atomic<bool> watching = true;
    std::atomic<int> onWatchedThread = 0;
    /// Those of every thread: a test sees by them that the syncs it holds a thread to are seen at all.
    std::atomic<int> anywhere = 0;
};

}  // namespace tt::test

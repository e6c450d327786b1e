#pragma once

// A disk whose syncs wait for the window thread, for a test that holds the window thread to never wait for the disk.

#include "base/Files.h"
#include "frameworkapi/ui/Application.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

namespace tt::test {

/// While one lives, each sync off the window thread waits, as on a slow disk, until the window thread has run what the
/// sync posts to it as it begins, for five seconds at most: a window thread that waited for the sync would not run it,
/// and one that is only busy (a logout on a loaded machine) runs it sooner. The test waits only by serving its windows
/// meanwhile (`WaitUntil`, a pump).
class ServedSyncs {
public:
    ServedSyncs()
    {
        SetBeforeSync([this] {
            if (IsUiThread()) {
                ++onWindowThread;
                return;
            }
            ++behind;
            auto served = std::make_shared<std::promise<void>>();
            PostToUiThread([served] { served->set_value(); });
            if (served->get_future().wait_for(std::chrono::seconds(5)) != std::future_status::ready)
                ++unserved;
        });
    }
    ~ServedSyncs() { SetBeforeSync({}); }
    ServedSyncs(const ServedSyncs&) = delete;
    ServedSyncs& operator=(const ServedSyncs&) = delete;

    std::atomic<int> onWindowThread = 0;
    std::atomic<int> behind = 0;    ///< made off the window thread
    std::atomic<int> unserved = 0;  ///< of those, while the window thread was not served
};

}  // namespace tt::test

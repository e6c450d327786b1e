#pragma once

#include "base/Export.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace tt {

/// A worker of one window that reads what the window thread must not wait for: the files of a security that the
/// window has just been given. A read that is asked for before the one waiting has begun takes its place.
class TT_API ReadBehind {
public:
    ReadBehind();
    ReadBehind(const ReadBehind&) = delete;
    ReadBehind& operator=(const ReadBehind&) = delete;
    /// Waits for a read under way, and drops the one waiting.
    ~ReadBehind();

    void Run(std::function<void()> read);

private:
    void Work(const std::stop_token& stop);

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::optional<std::function<void()>> m_next;
    std::jthread m_worker;
};

}  // namespace tt

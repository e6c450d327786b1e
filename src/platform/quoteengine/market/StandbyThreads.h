// Threads made before their work is known.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tt::engine {

/// Threads made ahead of the work that they are given. A thread that is made while a library is being opened waits
/// until it is open, and the start opens the plug-ins' libraries while the saved days are read: the helpers of a
/// day's reading are made beforehand, with its workers, at a moment when no library is being opened.
class StandbyThreads {
public:
    class Job;

    StandbyThreads() = default;
    /// The threads that were given nothing end.
    ~StandbyThreads();
    StandbyThreads(const StandbyThreads&) = delete;
    StandbyThreads& operator=(const StandbyThreads&) = delete;

    /// Makes `count` threads more, which wait for their work.
    void Make(int count);
    /// Runs `work` on a waiting thread, or on a new one when none is left.
    Job Run(std::function<void()> work);

private:
    struct Thread;

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Thread>> m_waiting;
};

/// Work given to a thread, which is waited for when it is joined or destroyed.
class StandbyThreads::Job {
public:
    Job() = default;
    Job(Job&&) noexcept = default;
    Job& operator=(Job&& other) noexcept;
    ~Job() { Join(); }

    bool Joinable() const { return m_thread != nullptr; }
    void Join();

private:
    friend class StandbyThreads;
    explicit Job(std::shared_ptr<Thread> thread) : m_thread(std::move(thread)) {}

    std::shared_ptr<Thread> m_thread;
};

}  // namespace tt::engine

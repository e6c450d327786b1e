#pragma once

// What the servers send for a security's history is stored on a worker.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tt::quotes {

/// Runs jobs that write files one after the other, on a worker of its own and in the order given. Replacing a file
/// can wait for the disk while another program writes much, and the window thread must not wait: it hands the bytes
/// over, and the job tells the windows once they are stored.
class StoreQueue {
public:
    StoreQueue() = default;
    StoreQueue(const StoreQueue&) = delete;
    StoreQueue& operator=(const StoreQueue&) = delete;
    /// Does the jobs given so far, and stops.
    ~StoreQueue();

    void Add(std::function<void()> job);
    /// Returns once the jobs given so far are done.
    void Finish();

private:
    void Run(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_jobs;
    bool m_working = false;
    /// Last, so that it ends before the jobs go.
    std::jthread m_worker;
};

}  // namespace tt::quotes

#pragma once

// The transport's threads: one that owns the sockets and runs their event loop, and a few that run the links'
// callbacks, each link's in order.

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QEventLoop;

namespace tt::net {

class CallbackPool;

/// Runs its tasks one after the other, in the order posted, on whichever worker of the pool is free.
class Strand : public std::enable_shared_from_this<Strand> {
public:
    explicit Strand(CallbackPool& pool) : m_pool(pool) {}

    void Post(std::function<void()> task);
    /// Runs the oldest task; the pool calls it.
    void RunOne();
    /// Forgets the tasks that have not run, as the pool ends.
    void Drop();

private:
    CallbackPool& m_pool;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    bool m_scheduled = false;
};

class CallbackPool {
public:
    explicit CallbackPool(int workers);
    ~CallbackPool();

    void Schedule(std::shared_ptr<Strand> strand);
    /// True on one of the pool's workers.
    bool IsWorker() const;

private:
    /// A worker waiting for work.
    struct Idle {
        std::condition_variable_any woken;
        bool called = false;
    };
    void Work(std::stop_token stop);

    std::mutex m_mutex;
    std::deque<std::shared_ptr<Strand>> m_queue;
    /// The most recently idle worker last: it is the one woken, as what it touched is still in its cache.
    std::vector<Idle*> m_idle;
    std::vector<std::jthread> m_workers;
};

/// The thread of the sockets. Everything that touches a socket is posted here.
class SocketThread {
public:
    /// The thread carries the name, so that a view of the process's threads tells it from the window thread.
    explicit SocketThread(const char* name);
    /// Quits the loop; what is still open is deleted on the thread before it ends.
    ~SocketThread();

    void Post(std::function<void()> task);
    /// Runs a task there and waits for it; only for work that does not wait on the network.
    template <class Result>
    Result Call(std::function<Result()> task);
    bool IsCurrent() const { return std::this_thread::get_id() == m_id; }
    /// The owner of the thread's sockets and timers: deleting it at the end deletes them.
    QObject& Context() { return *m_context; }

private:
    void Run(std::stop_token stop);
    /// Runs the posted tasks, on the thread.
    void RunPosted();

    std::thread::id m_id;
    QObject* m_context = nullptr;
    QEventLoop* m_loop = nullptr;
    /// The tasks wait here rather than in the event loop's queue, whose lock the thread checker cannot see: this
    /// lock is what orders a task's making before its running. The loop is woken through a counter of the kernel,
    /// which carries no memory from thread to thread.
    std::mutex m_postedLock;
    std::deque<std::function<void()>> m_posted;
    bool m_wakePending = false;
    int m_wake = -1;
    std::jthread m_thread;
};

template <class Result>
Result SocketThread::Call(std::function<Result()> task)
{
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result> result;
    Post([&] {
        Result value = task();
        const std::lock_guard lock(mutex);
        result = std::move(value);
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return result.has_value(); });
    return std::move(*result);
}

}  // namespace tt::net

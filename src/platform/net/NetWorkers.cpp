/*
 * Runs callbacks on a pool of threads and socket work on one thread with a Qt event loop. A Strand
 * keeps its tasks in order by standing in the pool's queue at most once: a worker runs one task,
 * then the strand queues itself again while tasks remain. No mutex here is held while a task runs.
 */
#include "platform/net/NetWorkers.h"

#include <QEventLoop>
#include <future>

namespace tt::net {

void Strand::Post(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        // Three posts to an idle strand before it runs make one Schedule here; RunOne makes the
        // other two.
        if (std::exchange(m_scheduled, true))
            return;
    }
    m_pool.Schedule(shared_from_this());
}

void Strand::RunOne()
{
    std::function<void()> task;
    {
        const std::lock_guard lock(m_mutex);
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
    }
    // A task may post to its own strand: the lock is free, and m_scheduled is still true, so no
    // second worker takes the strand meanwhile.
    task();
    {
        const std::lock_guard lock(m_mutex);
        if (m_tasks.empty()) {
            m_scheduled = false;
            return;
        }
    }
    // Back to the end of the queue, so that a busy link leaves the others their turn.
    m_pool.Schedule(shared_from_this());
}

CallbackPool::CallbackPool(int workers)
{
    for (int index = 0; index < workers; ++index)
        m_workers.emplace_back([this](std::stop_token stop) { Work(stop); });
}

CallbackPool::~CallbackPool()
{
    for (std::jthread& worker : m_workers)
        worker.request_stop();
    m_ready.notify_all();
}

void CallbackPool::Schedule(std::shared_ptr<Strand> strand)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(strand));
    }
    m_ready.notify_one();
}

bool CallbackPool::IsWorker() const
{
    return std::ranges::any_of(
        m_workers, [](const std::jthread& worker) { return worker.get_id() == std::this_thread::get_id(); });
}

void CallbackPool::Work(std::stop_token stop)
{
    while (true) {
        std::shared_ptr<Strand> strand;
        {
            std::unique_lock lock(m_mutex);
            // The wait yields the predicate's value even after a stop, so a worker leaves only
            // once the queue is empty too.
            if (!m_ready.wait(lock, stop, [this] { return !m_queue.empty(); }))
                return;
            strand = std::move(m_queue.front());
            m_queue.pop_front();
        }
        strand->RunOne();
    }
}

SocketThread::SocketThread()
{
    std::promise<void> started;
    m_thread = std::jthread([this, &started](std::stop_token stop) {
        m_id = std::this_thread::get_id();
        QEventLoop loop;
        QObject context;
        m_loop = &loop;
        m_context = &context;
        started.set_value();
        Run(stop);
        // The sockets and servers are children of the context and go with it, on their own thread.
    });
    // m_loop and m_context point at the new thread's locals, and Post needs them set.
    started.get_future().wait();
}

SocketThread::~SocketThread()
{
    m_thread.request_stop();
    QMetaObject::invokeMethod(
        m_context, [this] { m_loop->quit(); }, Qt::QueuedConnection);
}

void SocketThread::Run(std::stop_token stop)
{
    if (!stop.stop_requested())
        m_loop->exec();
}

void SocketThread::Post(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_context, std::move(task), Qt::QueuedConnection);
}

}  // namespace tt::net

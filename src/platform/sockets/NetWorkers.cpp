#include "platform/sockets/NetWorkers.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <future>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tt::net {
namespace {

/// What `top -H` and a debugger show for the calling thread; at most 15 letters.
void NameThisThread(const char* name)
{
    pthread_setname_np(pthread_self(), name);
}

}  // namespace

void Strand::Post(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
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

void Strand::Drop()
{
    std::deque<std::function<void()>> tasks;
    {
        const std::lock_guard lock(m_mutex);
        tasks.swap(m_tasks);
        m_scheduled = false;
    }
    // Destroyed outside the lock: what a task holds may be the last owner of this strand's link.
}

CallbackPool::CallbackPool(int workers)
{
    for (int index = 0; index < workers; ++index)
        m_workers.emplace_back([this](std::stop_token stop) {
            NameThisThread("net callbacks");
            Work(stop);
        });
}

CallbackPool::~CallbackPool()
{
    // A waiting worker wakes on its stop request.
    for (std::jthread& worker : m_workers)
        worker.request_stop();
    m_workers.clear();
    // A task that never ran may hold the link that holds its strand, as the end of a socket closed on the way out
    // does: dropping the tasks lets both go.
    for (const std::shared_ptr<Strand>& strand : std::exchange(m_queue, {}))
        strand->Drop();
}

void CallbackPool::Schedule(std::shared_ptr<Strand> strand)
{
    const std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(strand));
    if (m_idle.empty())
        return;
    Idle* worker = m_idle.back();
    m_idle.pop_back();
    worker->called = true;
    worker->woken.notify_one();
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
            while (m_queue.empty()) {
                Idle idle;
                m_idle.push_back(&idle);
                idle.woken.wait(lock, stop, [&] { return idle.called; });
                if (!idle.called)
                    std::erase(m_idle, &idle);
                if (stop.stop_requested())
                    return;
            }
            strand = std::move(m_queue.front());
            m_queue.pop_front();
        }
        strand->RunOne();
    }
}

SocketThread::SocketThread(const char* name) : m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    std::promise<void> started;
    m_thread = std::jthread([this, &started, name](std::stop_token stop) {
        NameThisThread(name);
        m_id = std::this_thread::get_id();
        QEventLoop loop;
        QObject context;
        QSocketNotifier woken(m_wake, QSocketNotifier::Read, &context);
        QObject::connect(&woken, &QSocketNotifier::activated, &context, [this] {
            std::uint64_t count = 0;
            static_cast<void>(read(m_wake, &count, sizeof count));
            RunPosted();
        });
        m_loop = &loop;
        m_context = &context;
        started.set_value();
        Run(stop);
        // The sockets and servers are children of the context and go with it, on their own thread.
    });
    started.get_future().wait();
}

SocketThread::~SocketThread()
{
    m_thread.request_stop();
    Post([this] { m_loop->quit(); });
    m_thread.join();
    close(m_wake);
}

void SocketThread::Run(std::stop_token stop)
{
    if (!stop.stop_requested())
        m_loop->exec();
}

void SocketThread::Post(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_postedLock);
        m_posted.push_back(std::move(task));
        // One wake-up serves every task posted before the loop gets to it.
        if (std::exchange(m_wakePending, true))
            return;
    }
    const std::uint64_t one = 1;
    static_cast<void>(write(m_wake, &one, sizeof one));
}

void SocketThread::RunPosted()
{
    std::deque<std::function<void()>> tasks;
    {
        const std::lock_guard lock(m_postedLock);
        tasks.swap(m_posted);
        m_wakePending = false;
    }
    for (std::function<void()>& task : tasks)
        task();
}

}  // namespace tt::net

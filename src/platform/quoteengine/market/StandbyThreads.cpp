/*
 * Keeps started threads asleep until Run() hands one its work, and starts a fresh one when none
 * waits. Each thread serves a single piece of work and then ends, so joining it waits for that
 * work. Those left over are woken with empty work and joined on destruction.
 */
#include "platform/quoteengine/market/StandbyThreads.h"

namespace tt::engine {

struct StandbyThreads::Thread {
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> work;
    bool given = false;
    std::thread thread;

    static std::shared_ptr<Thread> Start()
    {
        auto made = std::make_shared<Thread>();
        // The thread refers to its Thread without owning it: the pool or the Job must hold it
        // until it is joined, as both do.
        made->thread = std::thread([&self = *made] { self.Serve(); });
        return made;
    }

    void Give(std::function<void()> assigned)
    {
        {
            const std::scoped_lock lock(mutex);
            work = std::move(assigned);
            given = true;
        }
        wake.notify_one();
    }

    void Serve()
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return given; });
        const std::function<void()> taken = std::move(work);
        lock.unlock();
        if (taken)
            taken();
    }
};

void StandbyThreads::Make(int count)
{
    for (int made = 0; made < count; ++made) {
        std::shared_ptr<Thread> thread = Thread::Start();
        const std::scoped_lock lock(m_mutex);
        m_waiting.push_back(std::move(thread));
    }
}

StandbyThreads::~StandbyThreads()
{
    for (const auto& idle : m_waiting) {
        idle->Give({});
        idle->thread.join();
    }
}

StandbyThreads::Job StandbyThreads::Run(std::function<void()> work)
{
    std::shared_ptr<Thread> taken;
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_waiting.empty()) {
            taken = std::move(m_waiting.back());
            m_waiting.pop_back();
        }
    }
    if (!taken)
        taken = Thread::Start();
    taken->Give(std::move(work));
    return Job(std::move(taken));
}

StandbyThreads::Job& StandbyThreads::Job::operator=(Job&& other) noexcept
{
    if (this != &other) {
        // Waits for the work held so far: a std::thread destroyed while still joinable would end
        // the program.
        Join();
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

void StandbyThreads::Job::Join()
{
    // Emptied first, so that a second Join() does nothing.
    if (const std::shared_ptr<Thread> thread = std::exchange(m_thread, nullptr); thread && thread->thread.joinable())
        thread->thread.join();
}

}  // namespace tt::engine

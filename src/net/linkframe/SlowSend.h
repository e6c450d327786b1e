#pragma once

// Slow sending: a worker serves up to 64 processors, and on each pass, about every 50 ms, sends at most one queued
// frame for each, or asks a processor with an empty queue for data of its own. A frame held back for some passes
// goes behind the frames queued after it each time it comes up.

#include "base/Bytes.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tt::linkframe {

/// A bounded queue with its own lock.
template <class Elem>
class CThreadSafeCycleQueue {
public:
    explicit CThreadSafeCycleQueue(std::size_t most) : m_most(most) {}

    /// False when full; the frame is then the caller's to drop.
    bool Push(Elem elem)
    {
        const std::lock_guard lock(m_lock);
        if (m_elems.size() >= m_most)
            return false;
        m_elems.push_back(std::move(elem));
        return true;
    }
    std::optional<Elem> Pop()
    {
        const std::lock_guard lock(m_lock);
        if (m_elems.empty())
            return std::nullopt;
        Elem elem = std::move(m_elems.front());
        m_elems.pop_front();
        return elem;
    }
    void Clear()
    {
        const std::lock_guard lock(m_lock);
        m_elems.clear();
    }

private:
    std::mutex m_lock;
    std::deque<Elem> m_elems;
    const std::size_t m_most;
};

/// One queued frame, and how many more passes it waits.
template <class Target>
struct SendElem {
    std::shared_ptr<const Bytes> frame;
    Target target;  ///< the link that the frame goes to
    int delay = 0;
};

/// What a pass does for one processor; each processor kind defines it.
template <class Processor>
void ServeSlowPass(Processor& processor);

inline constexpr std::size_t kProcessorsPerWorker = 64;
inline constexpr std::chrono::milliseconds kSlowSendPass{50};

template <class Processor>
class CSlowSendThread {
public:
    explicit CSlowSendThread(int id) : m_id(id)
    {
        m_thread = std::jthread([this](std::stop_token stop) {
            std::mutex waiting;
            std::unique_lock lock(waiting);
            while (!stop.stop_requested()) {
                RunPass();
                m_wake.wait_for(lock, stop, kSlowSendPass, [] { return false; });
            }
        });
    }

    int Id() const { return m_id; }
    bool Add(std::shared_ptr<Processor> processor)
    {
        const std::lock_guard lock(m_listLock);
        if (m_processors.size() >= kProcessorsPerWorker)
            return false;
        m_processors.push_back(std::move(processor));
        return true;
    }
    /// True when the worker serves nobody any more.
    bool Remove(const Processor& processor)
    {
        const std::lock_guard lock(m_listLock);
        std::erase_if(m_processors, [&](const auto& served) { return served.get() == &processor; });
        return m_processors.empty();
    }
    void RemoveAll()
    {
        const std::lock_guard lock(m_listLock);
        m_processors.clear();
    }

private:
    void RunPass()
    {
        const std::lock_guard lock(m_listLock);
        for (const auto& processor : m_processors)
            ServeSlowPass(*processor);
    }

    const int m_id;
    std::mutex m_listLock;
    std::vector<std::shared_ptr<Processor>> m_processors;
    std::condition_variable_any m_wake;
    std::jthread m_thread;  // last, so that it stops before the list goes
};

/// The workers of one side, process-wide.
template <class Processor>
class CSlowSendThreadMgr {
public:
    /// Places the processor with the first worker that has room, or a new one; gives that worker's id.
    int AddProcessor(std::shared_ptr<Processor> processor)
    {
        const std::lock_guard lock(m_lock);
        for (const auto& worker : m_workers) {
            if (worker->Add(processor))
                return worker->Id();
        }
        m_workers.push_back(std::make_unique<CSlowSendThread<Processor>>(++m_lastId));
        m_workers.back()->Add(std::move(processor));
        return m_lastId;
    }
    /// A worker that is left with nobody ends.
    void RemoveProcessor(const Processor& processor, int workerId)
    {
        std::unique_ptr<CSlowSendThread<Processor>> ended;
        {
            const std::lock_guard lock(m_lock);
            const auto worker = std::ranges::find(m_workers, workerId, &CSlowSendThread<Processor>::Id);
            if (worker == m_workers.end() || !(*worker)->Remove(processor))
                return;
            ended = std::move(*worker);
            m_workers.erase(worker);
        }
    }
    void StopAllThreads()
    {
        std::vector<std::unique_ptr<CSlowSendThread<Processor>>> ended;
        {
            const std::lock_guard lock(m_lock);
            for (const auto& worker : m_workers)
                worker->RemoveAll();
            ended = std::move(m_workers);
            m_workers.clear();
        }
    }
    std::size_t WorkerCount() const
    {
        const std::lock_guard lock(m_lock);
        return m_workers.size();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<CSlowSendThread<Processor>>> m_workers;
    int m_lastId = 0;
};

}  // namespace tt::linkframe

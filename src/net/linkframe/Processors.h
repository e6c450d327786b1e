#pragma once

// What the client half and the server half keep alike for their processors: the registered types, and for each
// processor its keys and the frames that wait for its slow-send worker. The halves differ only in how a type is
// found (by the whole id, or by the first key alone) and in when a processor's queue is made.

#include "net/linkframe/Sending.h"
#include "net/linkframe/SlowSend.h"

#include <map>
#include <string>

namespace tt::linkframe {

/// A processor type, as it was registered.
template <class Factory>
struct CRegisterClassInfo {
    short key1 = 0, key2 = 0;
    std::string name;
    Factory make;
};

/// The types of one half, process-wide; the first one registered under a key stays.
template <class Key, class Factory>
class CRegisterClassMap {
public:
    using Type = CRegisterClassInfo<Factory>;

    bool Add(Key key, Type type)
    {
        const std::lock_guard lock(m_lock);
        return m_types.try_emplace(key, std::move(type)).second;
    }
    std::optional<Type> Find(Key key) const
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_types.find(key);
        return found == m_types.end() ? std::nullopt : std::optional(found->second);
    }

private:
    mutable std::mutex m_lock;
    std::map<Key, Type> m_types;
};

/// When a processor's queue is made, which also decides when a frame may wait in it.
enum class QueueMade {
    /// At the first frame that waits, and only while a worker serves the processor; kept over a disconnection.
    ForFirstWaitingFrame,
    /// Fresh at each `TimerSend(true)`; a frame may wait whenever there is one.
    ByTimerSend,
};

/// What LinkFrame keeps for a processor of either half. `Target` names the link that a queued frame goes to.
template <class Target>
struct ProcessorState {
    using Elem = SendElem<Target>;

    ProcessorState(std::size_t queueSlots, QueueMade made) : m_queueSlots(queueSlots), m_made(made) {}

    short key1 = 0, key2 = 0;
    ProcessorId id = 0;

    std::mutex lock;  ///< over the rest, and over what each half adds
    std::optional<int> slowSendWorker;
    std::unique_ptr<CThreadSafeCycleQueue<Elem>> queue;

    /// Frames the payload to wait `delay` passes of the worker: its length, or -1 when it may not wait (beyond the
    /// frame limit, no queue for it, or the queue full).
    int Enqueue(ByteView payload, int flags, Target target, int delay)
    {
        auto frame = FrameToQueue(id, payload, flags);
        if (!frame)
            return -1;
        const std::lock_guard guard(lock);
        CThreadSafeCycleQueue<Elem>* waiting = QueueForFrame();
        return waiting && waiting->Push({std::move(frame), std::move(target), delay}) ? static_cast<int>(payload.size())
                                                                                      : -1;
    }

    /// Registers the processor with a worker of `workers`, or ends that; turned off by request, what waits is
    /// dropped. Nothing is registered for a processor that has no owner left.
    template <class Processor>
    void SetTimedSending(CSlowSendThreadMgr<Processor>& workers, Processor& processor,
                         const std::shared_ptr<Processor>& self, bool on, bool dropQueued)
    {
        std::optional<int> worker;
        {
            const std::lock_guard guard(lock);
            if (on == slowSendWorker.has_value() || (on && !self))
                return;
            if (on && m_made == QueueMade::ByTimerSend)
                queue = MakeQueue();
            if (!on) {
                worker = std::exchange(slowSendWorker, std::nullopt);
                if (dropQueued && queue)
                    queue->Clear();
            }
        }
        if (on) {
            const int served = workers.AddProcessor(self);
            const std::lock_guard guard(lock);
            slowSendWorker = served;
        } else {
            workers.RemoveProcessor(processor, *worker);
        }
    }

    /// One pass of the worker: the frame at the head of the queue when it is due, or what the processor offers.
    /// `write(target, frame)` sends a frame; `offered()` gives the target of an offered one.
    template <class Processor, class Write, class OfferedTarget>
    void ServePass(Processor& processor, Write&& write, OfferedTarget&& offered)
    {
        std::optional<Elem> next;
        if (const std::lock_guard guard(lock); queue)
            next = queue->Pop();
        if (next && next->delay > 0) {
            // Back behind the frames queued after it; dropped when the queue has filled meanwhile.
            --next->delay;
            const std::lock_guard guard(lock);
            if (queue)
                queue->Push(std::move(*next));
            return;
        }
        if (next) {
            write(next->target, ByteView(*next->frame));
            return;
        }
        void* data = nullptr;
        const int length = processor.OnSendData(&data);
        if (!data)
            return;
        if (length > 0) {
            const Bytes frame =
                BuildFrame(id, {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)});
            write(offered(), ByteView(frame));
        }
        processor.DeleteOnSendData(data);
    }

private:
    std::unique_ptr<CThreadSafeCycleQueue<Elem>> MakeQueue() const
    {
        // A queue holds one frame fewer than its slots.
        return std::make_unique<CThreadSafeCycleQueue<Elem>>(m_queueSlots - 1);
    }
    CThreadSafeCycleQueue<Elem>* QueueForFrame()
    {
        if (m_made == QueueMade::ByTimerSend)
            return queue.get();
        // Queued frames go only to a processor that a worker serves, which is what decides whether they ever leave.
        if (!slowSendWorker)
            return nullptr;
        if (!queue)
            queue = MakeQueue();
        return queue.get();
    }

    const std::size_t m_queueSlots;
    const QueueMade m_made;
};

}  // namespace tt::linkframe

/*
 * Runs the program's timers from one list of due times that a single Qt timer wakes, so that
 * freezing or stepping the clock of that list governs them together. A Timer holds just an id,
 * while Schedule keeps the entry with its action and sets the Qt timer for the earliest entry that
 * is not running. When that goes off, a posted call fires what is due and sets it again.
 */
#include "platform/ui/UserScript.h"
#include "platform/ui/window/Window.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>

namespace tt {

using namespace platform;

namespace {

constexpr int kShortestInterval = 10;

/// All timers, served by one Qt timer, so that their time can be stopped and stepped.
class Schedule {
public:
    static Schedule& Instance()
    {
        // Never freed: timers may be held by statics of any library.
        static auto& schedule = *new Schedule;
        return schedule;
    }

    std::uint64_t Add(int delay, bool repeats, std::function<void()> action)
    {
        // A repeating timer needs at least 10 ms, because an interval of 0 marks an entry that
        // fires once.
        delay = std::max(delay, repeats ? kShortestInterval : 0);
        m_entries[++m_lastId] = {Now() + delay, repeats ? delay : 0, std::move(action)};
        Arm();
        return m_lastId;
    }

    // The alarm is left as it is: if it goes off for an entry that is gone, FireDue finds nothing
    // due and arms it anew.
    void Remove(std::uint64_t id) { m_entries.erase(id); }
    bool Has(std::uint64_t id) const { return m_entries.contains(id); }

    void Freeze(bool frozen)
    {
        const std::int64_t now = Now();
        m_frozen = frozen;
        // Keeps Now() unbroken across the switch. Frozen at clock 5000 with offset 0, the offset
        // becomes 5000; thawed at clock 9000, it becomes -4000, and time goes on from 5000.
        m_offset += now - Now();
        Arm();
    }

    void Advance(int milliseconds, const std::function<void(int)>& passing)
    {
        const std::int64_t end = Now() + milliseconds;
        do {
            // Steps from one due time to the next: with a timer due in 30 ms, advancing by 100
            // steps 30, fires it, then goes on. An overdue entry gives a stretch of 0, not a step
            // back.
            const std::int64_t stretch = std::max<std::int64_t>(0, std::min(end, NextDue().value_or(end)) - Now());
            m_offset += stretch;
            passing(static_cast<int>(stretch));
            FireDue();
            PumpMessages();
        } while (Now() < end);
    }

private:
    struct Entry {
        std::int64_t due = 0;
        int interval = 0;  ///< 0 fires once
        std::function<void()> action;
        bool running = false;  ///< its action has opened a loop, and is not entered again
    };

    std::int64_t Now() const
    {
        using namespace std::chrono;
        return m_offset + (m_frozen ? 0 : duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    std::optional<std::int64_t> NextDue() const
    {
        std::optional<std::int64_t> next;
        for (const auto& [id, entry] : m_entries)
            if (!entry.running)
                next = std::min(entry.due, next.value_or(entry.due));
        return next;
    }

    void Arm()
    {
        if (!m_alarm && qApp) {
            m_alarm = new QTimer(qApp);
            m_alarm->setSingleShot(true);
            m_alarm->setTimerType(Qt::PreciseTimer);
            // Posted, because Qt would not fire this timer again while an action keeps a message box open.
            QObject::connect(m_alarm, &QTimer::timeout, [this] { PostToUiThread([this] { FireDue(); }); });
        }
        if (!m_alarm)
            return;
        if (const auto next = NextDue(); next && !m_frozen)
            m_alarm->start(static_cast<int>(std::max<std::int64_t>(0, *next - Now())));
        else
            m_alarm->stop();
    }

    void FireDue()
    {
        // Ids are collected first because an action may add or remove entries; one added meanwhile
        // waits for the next round.
        std::vector<std::uint64_t> ids;
        for (const auto& [id, entry] : m_entries)
            ids.push_back(id);
        for (const std::uint64_t id : ids)
            if (const auto found = m_entries.find(id);
                found != m_entries.end() && !found->second.running && found->second.due <= Now())
                Fire(id, found->second);
        Arm();
    }

    void Fire(std::uint64_t id, Entry& entry)
    {
        const DispatchScope scope;
        // A copy, since the entry may be erased below or by the action itself, and is therefore
        // looked up again afterwards.
        const auto action = entry.action;
        entry.due = Now() + entry.interval;
        entry.running = true;
        if (entry.interval == 0)
            Remove(id);
        Arm();
        action();
        if (const auto found = m_entries.find(id); found != m_entries.end())
            found->second.running = false;
    }

    std::map<std::uint64_t, Entry> m_entries;
    std::uint64_t m_lastId = 0;
    QPointer<QTimer> m_alarm;
    std::int64_t m_offset = 0;
    bool m_frozen = false;
};

}  // namespace

void platform::FreezeTimers(bool frozen)
{
    Schedule::Instance().Freeze(frozen);
}

void platform::AdvanceTimers(int milliseconds, const std::function<void(int)>& passing)
{
    Schedule::Instance().Advance(milliseconds, passing);
}

void Timer::Start(int milliseconds, std::function<void()> action)
{
    Stop();
    m_id = Schedule::Instance().Add(milliseconds, true, std::move(action));
}

void Timer::StartOnce(int milliseconds, std::function<void()> action)
{
    Stop();
    m_id = Schedule::Instance().Add(milliseconds, false, std::move(action));
}

void Timer::Stop()
{
    if (m_id != 0)
        Schedule::Instance().Remove(std::exchange(m_id, 0));
}

bool Timer::IsActive() const
{
    // A single shot already reads as inactive inside its own action, because its entry is removed
    // before the call.
    return Schedule::Instance().Has(m_id);
}

}  // namespace tt

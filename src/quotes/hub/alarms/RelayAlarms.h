#pragma once

// A relay's own system alarms: it watches the Level-2 records of Shenzhen and Shanghai as any quote server does, for
// the clients that ask it (message type 29).

#include "quotes/feedwire/api/ServerAlarms.h"

#include <thread>

namespace tt {
class CVQTradeData;
}

namespace tt::quotes::alarms {

/// The worker that scans the engine's Level-2 records and keeps the newest alarms for the relay's sessions.
class CVQSystemAlarmThread {
public:
    static constexpr std::string_view kSettingKey = "SystemAlarm";

    explicit CVQSystemAlarmThread(CVQTradeData& engine) : m_engine(engine) {}
    ~CVQSystemAlarmThread() { Stop(); }

    /// Whether a relay watches for them: the user setting "SystemAlarm" is "On", as it is when missing.
    static bool IsWanted();

    void Start();
    /// Stops and joins the worker; the alarms raised stay.
    void Stop();
    bool IsRunning() const { return m_worker.joinable(); }

    /// Tests each market once, as a pass of the worker does.
    void ScanOnce();
    /// The kinds and the ring that the sessions answer from.
    const feed::ServerAlarms& Alarms() const { return m_alarms; }

private:
    void Run(std::stop_token stop);
    void ScanMarket(int market);

    CVQTradeData& m_engine;
    feed::ServerAlarms m_alarms;
    std::jthread m_worker;
};

}  // namespace tt::quotes::alarms

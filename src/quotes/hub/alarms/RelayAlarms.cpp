#include "quotes/hub/alarms/RelayAlarms.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/quoteengine/TradeData.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tt::quotes::alarms {
namespace {

using namespace std::chrono_literals;

/// A pass over both markets every 300 ms, each after a further 50 ms: two markets of about 2,500 records.
constexpr auto kBetweenPasses = 300ms, kBeforeMarket = 50ms;
constexpr int kWatchedMarkets[] = {Market::SZ, Market::SH};

/// Waits, or less when the worker is asked to stop; false then.
bool Pause(std::stop_token stop, std::chrono::milliseconds length)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, stop, length, [] { return false; }) && !stop.stop_requested();
}

}  // namespace

bool CVQSystemAlarmThread::IsWanted()
{
    return GetPrivateProfileString_UserDef(kSettingKey, "On") == "On";
}

void CVQSystemAlarmThread::Start()
{
    if (!IsRunning())
        m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void CVQSystemAlarmThread::Stop()
{
    if (!IsRunning())
        return;
    m_worker.request_stop();
    m_worker.join();
}

void CVQSystemAlarmThread::Run(std::stop_token stop)
{
    while (Pause(stop, kBetweenPasses)) {
        for (const int market : kWatchedMarkets) {
            if (!Pause(stop, kBeforeMarket))
                return;
            ScanMarket(market);
        }
    }
}

void CVQSystemAlarmThread::ScanOnce()
{
    for (const int market : kWatchedMarkets)
        ScanMarket(market);
}

// Read in place, under the engine's lock: the records are large and a scan is short.
void CVQSystemAlarmThread::ScanMarket(int market)
{
    const auto lock = m_engine.Lock();
    if (!m_engine.GetClearDataFlag(market))
        m_alarms.Scan(market, m_engine.GetExchangeFileFlag(market), m_engine.GetDynDataL2Packet(market));
}

}  // namespace tt::quotes::alarms

#pragma once

#include "base/Process.h"

#include <thread>

namespace tt::practice {

/// The practice market's server, running for as long as this object, and never longer than the terminal. The Clock
/// follows the market's, also over its leaps across the lunch break and the night.
class MarketProcess {
public:
    /// Starts the server, which comes up while the caller goes on.
    static Result<std::unique_ptr<MarketProcess>> Start(std::string_view options);
    /// Waits until the server has said where it listens, and what time its market has.
    Status Listening();
    explicit MarketProcess(Process process) : m_process(std::move(process)) {}
    ~MarketProcess();

    int Port() const { return m_port; }
    int HongKongPort() const { return m_hongKongPort; }
    int CommodityPort() const { return m_commodityPort; }
    int StrategyPort() const { return m_strategyPort; }
    /// Of the web server of the information pages.
    int PagePort() const { return m_pagePort; }

private:
    /// Takes one of the server's lines: "port N", "hongkong N", "commodity N", "strategy N", "hkinfo N" or "clock
    /// yyyymmdd hhmmss speed".
    bool TakeLine(std::chrono::milliseconds timeout);

    Process m_process;
    int m_port = 0;
    int m_hongKongPort = 0;
    int m_commodityPort = 0;
    int m_strategyPort = 0;
    int m_pagePort = 0;
    std::jthread m_listener;
};

}  // namespace tt::practice

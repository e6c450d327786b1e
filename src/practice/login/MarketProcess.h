#pragma once

#include "base/Process.h"
#include "frameworkapi/login/KrvClient.h"

namespace tt::practice {

/// The practice market's server, running for as long as this object, and never longer than the terminal.
class MarketProcess {
public:
    /// Starts it, and sets the Clock to the market's time.
    static Result<MarketProcess> Start(std::string_view options);
    MarketProcess(MarketProcess&&) = default;
    ~MarketProcess();

    const KRVServerAddress& Address() const { return m_address; }

private:
    explicit MarketProcess(Process process) : m_process(std::make_unique<Process>(std::move(process))) {}

    std::unique_ptr<Process> m_process;
    KRVServerAddress m_address{"模拟行情", "127.0.0.1"};
};

}  // namespace tt::practice

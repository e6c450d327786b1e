#pragma once

#include "base/Export.h"
#include "base/Result.h"
#include "practice/strategy/StrategyBook.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace tt::practice {

class StrategyDesk;

/// The practice strategy server: it takes any login, pushes its publications to those who ask, sends their documents,
/// and publishes a new market message every so often. It starts before the market's day is made, and pushes once the
/// day is open.
class TT_API StrategyServer {
public:
    struct Options {
        int port = 0;  ///< 0: any free one
        std::chrono::milliseconds changeEvery{std::chrono::minutes(1)};
    };

    explicit StrategyServer(Options options);
    ~StrategyServer();

    Status Start();
    int Port() const { return m_port; }
    /// Publishes for the day of this market.
    void Open(const Market& market, int date, int time);
    /// The market's time, hhmmss, which new messages carry.
    void SetTime(int time) { m_time = time; }

private:
    Options m_options;
    int m_port = 0;
    std::shared_ptr<StrategyDesk> m_desk;
    std::atomic<int> m_time = 0;
    std::jthread m_changes;
};

}  // namespace tt::practice

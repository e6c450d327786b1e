#pragma once

#include "base/Export.h"
#include "base/Result.h"
#include "practice/strategy/StrategyBook.h"

#include <memory>

namespace tt::practice {

class StrategyDesk;

/// The practice strategy server: it takes any login, pushes its publications to those who ask, sends their documents,
/// and publishes a market message when the stock market opens, breaks for lunch, resumes and closes. It starts before
/// the market's day is made, and pushes once the day is open.
class TT_API StrategyServer {
public:
    struct Options {
        int port = 0;  ///< 0: any free one
    };

    explicit StrategyServer(Options options);
    ~StrategyServer();

    Status Start();
    int Port() const { return m_port; }
    /// Publishes for the day of this market.
    void Open(const Market& market, int date, int time);
    /// The market's time, hhmmss, as it runs: a turn of the market's day that it passes is told to the followers.
    void SetTime(int time);

private:
    Options m_options;
    int m_port = 0;
    std::shared_ptr<StrategyDesk> m_desk;
};

}  // namespace tt::practice

#pragma once

#include "practice/quotes/Session.h"
#include "practice/server/PageServer.h"
#include "practice/strategy/StrategyServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <future>
#include <list>

class QTcpSocket;

namespace tt::practice {

/// Runs the practice market by its clock and serves it on loopback ports: the quotes of the mainland, of Hong Kong and
/// of the commodity futures, the strategies and the information pages.
class QuoteServer : public QObject {
public:
    struct Options {
        ServerSettings settings;
        Path folder;
        double speed = 1;  ///< market seconds for each real one
        std::optional<MarketTime> start;
        int port = 0, hongKongPort = 0, commodityPort = 0, strategyPort = 0, pagePort = 0;  ///< 0: any free one
    };

    explicit QuoteServer(Options options);

    /// Listens, reports the ports and the clock on the standard output, and opens the day.
    Status Start();
    /// Whether another thread is still making the day, which writes nothing until it is made.
    bool IsMakingDay() const;

private:
    struct Link {
        QTcpSocket* socket = nullptr;
        std::uint32_t markets = 0;
        std::unique_ptr<Session> session;  ///< none while the day is being made
    };

    Status Listen(QTcpServer& listener, int port, std::uint32_t markets);
    void Accept(QTcpSocket* socket, std::uint32_t markets);
    void OpenDay();
    void MoveClock();
    void ReportClock() const;
    void Work();
    bool IsDayOpen();
    bool Serve(Link& link);

    Options m_options;
    MarketClock m_clock;
    std::optional<TradingDay> m_day;
    std::optional<PracticeFolder> m_files;
    std::list<Link> m_links;
    /// Runs from the start; the clock last moved at its reading `m_movedAt`, in nanoseconds.
    QElapsedTimer m_running;
    std::int64_t m_movedAt = 0;
    QTimer m_timer;
    QTcpServer m_mainland, m_hongKong, m_commodities;  // after the timer, which their closing sockets start
    std::future<void> m_opening;                       // valid while another thread makes the day and its files
    StrategyServer m_strategies;
    PageServer m_pages;
};

}  // namespace tt::practice

#pragma once

#include "practice/quotes/Session.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <list>

class QTcpSocket;

namespace tt::practice {

/// Runs the practice market by its clock and serves it on two loopback ports.
class QuoteServer : public QObject {
public:
    struct Options {
        ServerSettings settings;
        Path folder;
        double speed = 1;  ///< market seconds for each real one
        std::optional<MarketTime> start;
        int port = 0, hongKongPort = 0;  ///< 0: any free one
    };

    explicit QuoteServer(Options options);

    /// Listens, reports the ports and the clock on the standard output, and opens the day.
    Status Start();

private:
    struct Link {
        Link(QTcpSocket* to, TradingDay& day, PracticeFolder& files, std::uint32_t markets)
            : socket(to), session(day, files, markets)
        {
        }

        QTcpSocket* socket;
        Session session;
    };

    Status Listen(QTcpServer& listener, int port, std::uint32_t markets);
    void Accept(QTcpSocket* socket, std::uint32_t markets);
    void OpenDay();
    void MoveClock();
    void ReportClock() const;
    void Work();
    bool Serve(Link& link);

    Options m_options;
    MarketClock m_clock;
    std::optional<TradingDay> m_day;
    std::optional<PracticeFolder> m_files;
    std::list<Link> m_links;
    QTcpServer m_mainland, m_hongKong;
    QElapsedTimer m_sinceLastMove;
    QTimer m_timer;
};

}  // namespace tt::practice

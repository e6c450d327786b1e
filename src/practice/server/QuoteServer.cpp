/*
 * Runs the market from one single-shot timer: each pass of `Work` moves the clock, serves the
 * clients' links and uses idle time to warm up the day. A day is made on another thread, and the
 * future `m_opening` stays valid until the main thread has taken it over. Until then the main
 * thread must not touch `m_day` or `m_files`, so links get only their logins answered and pages
 * are held. A new day drops all links, and clients have to connect again.
 */
#include "practice/server/QuoteServer.h"

#include "base/Clock.h"
#include "base/Log.h"
#include "practice/quotes/HongKongSite.h"

#include <QTcpSocket>
#include <cstdio>
#include <utility>

namespace tt::practice {

namespace {

constexpr std::chrono::milliseconds IdlePause{50};
/// A client that has not taken this much gets nothing more for now; quotes then reach it as fewer, larger changes.
constexpr qint64 LongestBacklog = 1 << 20;

void Report(const std::string& line)
{
    // The flush matters when the output is a pipe, where a line could otherwise sit in the buffer
    // unseen by its reader.
    std::puts(line.c_str());
    std::fflush(stdout);
}

void Write(QTcpSocket& socket, ByteView bytes)
{
    socket.write(TextOf(bytes).data(), std::ssize(bytes));
    socket.flush();
}

/// A client gives up on a login after three seconds, but waits for whatever it asks next.
void AnswerWaitingLogin(QTcpSocket& socket, std::uint32_t markets)
{
    const auto head = feed::ReadRecord<feed::VQTELEPACKET_HEAD>(
        BytesOfAll(socket.peek(sizeof(feed::VQTELEPACKET_HEAD)).toStdString()));
    // Nothing is taken until the whole packet is in. Whatever follows the login stays in the
    // socket for the session that is made once the day is open.
    if (head.type == feed::TELEPACKET_LOGIN_RESULT && head.totalLength >= sizeof head &&
        socket.bytesAvailable() >= head.totalLength) {
        socket.skip(head.totalLength);
        Write(socket, Session::AnswerLogin(head, markets));
    }
}

}  // namespace

// The clock is built from `m_options`, which is declared before it, because `options` has been
// moved from by then. The pages' function dereferences `m_day`, which holds because it is asked
// only while the pages are open.
QuoteServer::QuoteServer(Options options)
    : m_options(std::move(options)), m_clock(m_options.folder / "clock.ini", Clock::Today(), m_options.start),
      m_strategies({.port = m_options.strategyPort}),
      m_pages(std::string(kHongKongSitePath),
              [this](std::string_view address) { return HongKongSitePage(m_day->Generator(), address); })
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QuoteServer::Work);
}

Status QuoteServer::Start()
{
    if (Status listening = Listen(m_mainland, m_options.port, MainlandMarkets); !listening)
        return listening;
    if (Status listening = Listen(m_hongKong, m_options.hongKongPort, HongKongMarkets); !listening)
        return listening;
    if (Status listening = Listen(m_commodities, m_options.commodityPort, CommodityMarkets); !listening)
        return listening;
    Report(Format("port %d", m_mainland.serverPort()));
    ReportClock();
    Report(Format("hongkong %d", m_hongKong.serverPort()));
    Report(Format("commodity %d", m_commodities.serverPort()));
    if (Status listening = m_strategies.Start(); !listening)
        return listening;
    Report(Format("strategy %d", m_strategies.Port()));
    if (Status listening = m_pages.Listen(m_options.pagePort); !listening)
        return listening;
    Report(Format("hkinfo %d", m_pages.Port()));
    m_running.start();
    // Before the timer starts: `IsDayOpen` takes a future that is not valid for an open day, and
    // `m_day` would still be empty.
    OpenDay();
    m_timer.start(0);
    return {};
}

Status QuoteServer::Listen(QTcpServer& listener, int port, std::uint32_t markets)
{
    if (!listener.listen(QHostAddress::LocalHost, static_cast<quint16>(port)))
        return Failure{Format("Cannot listen on port %d: %s", port, FromUtf8(listener.errorString().toStdString()))};
    connect(&listener, &QTcpServer::newConnection, this, [this, &listener, markets] {
        while (QTcpSocket* socket = listener.nextPendingConnection())
            Accept(socket, markets);
    });
    return {};
}

void QuoteServer::Accept(QTcpSocket* socket, std::uint32_t markets)
{
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Bounds what a client can pile up here while its link is not being read, as when the day is
    // being made.
    socket->setReadBufferSize(LongestBacklog);
    m_links.push_back({socket, markets});
    // Restarting the one timer merges a burst of signals into a single pass. Written bytes count
    // too, since they may bring a link back under its backlog limit.
    const auto workNow = [this] { m_timer.start(0); };
    connect(socket, &QTcpSocket::readyRead, this, workNow);
    connect(socket, &QTcpSocket::bytesWritten, this, workNow);
    connect(socket, &QTcpSocket::disconnected, this, workNow);
}

// The order matters: the links go first, because their sessions were given the `m_day` and
// `m_files` that the other thread is about to replace.
void QuoteServer::OpenDay()
{
    // The lowest set bit of the mask stands for the whole link: a mask of binary 1100 gives market
    // 2.
    for (Link& link : m_links) {
        // A market shut for a holiday of its own stays on its last day.
        const int market = std::countr_zero(link.markets);
        if (link.session)
            Write(*link.socket,
                  link.session->AnnounceNewDay(market, LatestTradingDate(m_clock.Now().date, CalendarOf(market))));
        connect(link.socket, &QTcpSocket::disconnected, link.socket, &QObject::deleteLater);
        // Closes only after the announcement still waiting in the socket has been sent.
        link.socket->disconnectFromHost();
    }
    m_links.clear();
    // The site's pages are of the day: they wait for it, as the quotes do.
    m_pages.Hold();
    // The start time is copied here, so the other thread does not read the clock.
    m_opening = std::async(std::launch::async, [this, start = m_clock.Now()] {
        m_day.emplace(m_options.settings, start, m_options.folder / "engine");
        m_files.emplace(OfferFiles(*m_day, m_options.folder / "files"));
    });
}

bool QuoteServer::IsDayOpen()
{
    if (m_opening.valid() && m_opening.wait_for(std::chrono::seconds{0}) == std::future_status::ready) {
        // Leaves the future invalid, so this block runs once for each day made. An exception from
        // the making of the day would come out here.
        m_opening.get();
        m_day->KeepRecentDaysBehind();
        m_strategies.Open(m_day->Generator(), m_clock.Now().date, SecondsToTime(m_clock.Now().seconds));
        m_pages.Open();
    }
    return !m_opening.valid();
}

bool QuoteServer::IsMakingDay() const
{
    // Only looks, unlike `IsDayOpen`: a finished day is not taken over.
    return m_opening.valid() && m_opening.wait_for(std::chrono::seconds{0}) != std::future_status::ready;
}

void QuoteServer::ReportClock() const
{
    // 34200 seconds into the day print as 093000.
    Report(Format("clock %08d %06d %g", m_clock.Now().date, SecondsToTime(m_clock.Now().seconds), m_options.speed));
}

void QuoteServer::MoveClock()
{
    // From the last reading rather than a timer restarted at each step, which would lose the part of a millisecond
    // of every step: at a few steps a millisecond the market fell behind the speed asked, and behind the clients'
    // clocks, which run at that speed from the times that it tells them.
    const std::int64_t now = m_running.nsecsElapsed();
    // At speed 60 a pause of 50 ms is 0.05 s, which moves the market by 3 seconds. The clock does
    // not move while a day is being made, so the first step afterwards covers all of that time.
    const double elapsed = static_cast<double>(now - std::exchange(m_movedAt, now)) / 1e9;
    const MarketClock::Step step = m_clock.Advance(elapsed * m_options.speed);
    if (const Status saved = m_clock.Save(); !saved)
        LogWarning("Cannot remember the market's time: %s", saved.Reason());
    m_strategies.SetTime(SecondsToTime(m_clock.Now().seconds));
    if (step != MarketClock::Step::Ran)
        ReportClock();
    // After `OpenDay` the day belongs to the other thread, so it is advanced only on the other
    // branch.
    if (step == MarketClock::Step::NewDay)
        OpenDay();
    else
        m_day->AdvanceTo(m_clock.Now().seconds);
}

void QuoteServer::Work()
{
    // May itself start a new day, which empties `m_links` and closes the day again; hence the
    // fresh checks of `IsDayOpen` further down.
    if (IsDayOpen())
        MoveClock();
    bool busy = false;
    // `|=` does not short-circuit, so every link is served even when an earlier one was busy.
    for (Link& link : m_links)
        busy |= Serve(link);
    m_links.remove_if([](const Link& link) {
        const bool closed = link.socket->state() == QAbstractSocket::UnconnectedState;
        if (closed)
            link.socket->deleteLater();
        return closed;
    });
    // Warming up waits for a pass in which no link had work, so clients come first. It then asks
    // for another pass at once, until all securities are done.
    if (!busy && IsDayOpen() && m_day->WarmUp()) {
        busy = true;
        if (m_day->IsWarm())
            LoadSummaries(*m_day);
    }
    m_timer.start(busy ? std::chrono::milliseconds{0} : IdlePause);
}

bool QuoteServer::Serve(Link& link)
{
    if (!IsDayOpen()) {
        AnswerWaitingLogin(*link.socket, link.markets);
        return false;
    }
    if (!link.session)
        link.session = std::make_unique<Session>(*m_day, *m_files, link.markets);
    // A link this far behind is neither read nor polled; `bytesWritten` starts the next pass as it
    // drains.
    if (link.socket->bytesToWrite() > LongestBacklog)
        return false;
    const QByteArray received = link.socket->readAll();
    // A refused input cuts the connection at once, and `Work` removes the link in the same pass.
    if (!link.session->Receive(BytesOfAll(std::span(received.constData(), received.size())))) {
        link.socket->abort();
        return false;
    }
    const Bytes answers = link.session->Poll();
    if (!answers.empty())
        Write(*link.socket, answers);
    // A session that is still making something keeps the passes going without the idle pause, even
    // when it had nothing to send this time.
    return !answers.empty() || link.session->IsMaking();
}

}  // namespace tt::practice

/*
 * Answers HTTP requests for information pages on the loopback address, with one answer to a
 * connection. A request's bytes stay unread in its socket until the answer is ready, so one that
 * arrives while the pages are held can be read again from its start when they open. The open flag
 * decides whether a complete request is answered at once or queued.
 */
#include "practice/server/PageServer.h"

#include "base/Format.h"
#include "base/Text.h"

#include <QTcpSocket>
#include <algorithm>
#include <utility>

namespace tt::practice {

namespace {

/// A request's head is a line and a few fields; more than this is no request of a browser.
constexpr qint64 kLongestHead = 8 << 10;
constexpr std::string_view kEndOfHead = "\r\n\r\n";

std::string Reply(std::string_view status, std::string_view body)
{
    return Format(
               "HTTP/1.0 %s\r\nContent-Type: text/html; charset=GBK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n",
               status, body.size()) +
           std::string(body);
}

}  // namespace

Status PageServer::Listen(int port)
{
    if (!m_listener.listen(QHostAddress::LocalHost, static_cast<quint16>(port)))
        return Failure{Format("Cannot listen on port %d: %s", port, m_listener.errorString().toStdString())};
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several connections, so the queue is emptied each time.
        while (QTcpSocket* socket = m_listener.nextPendingConnection())
            Accept(socket);
    });
    return {};
}

void PageServer::Accept(QTcpSocket* socket)
{
    // Deleting the socket also empties its QPointer in `m_waiting`, which is how `Open` knows that
    // a client has gone.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { AnswerWhenOpen(*socket); });
}

void PageServer::AnswerWhenOpen(QTcpSocket& socket)
{
    // Peeking takes nothing out, so a head that comes in pieces is looked at whole each time more
    // of it arrives.
    const QByteArray waiting = socket.peek(kLongestHead);
    const std::string_view head(waiting.constData(), static_cast<std::size_t>(waiting.size()));
    const bool complete = head.find(kEndOfHead) != std::string_view::npos;
    // 8192 bytes without a blank line go on to the 400 below, even while the pages are held.
    if (!complete && waiting.size() < kLongestHead)
        return;
    if (complete && !m_open) {
        // More bytes may arrive on a socket that already waits; it is still queued only once.
        if (std::ranges::find(m_waiting, &socket, &QPointer<QTcpSocket>::data) == m_waiting.end())
            m_waiting.emplace_back(&socket);
        return;
    }
    const std::string answer = complete ? Answer(head) : Reply("400 Bad Request", "");
    socket.readAll();
    socket.write(answer.data(), std::ssize(answer));
    socket.disconnectFromHost();
}

void PageServer::Open()
{
    // Set before the loop, or `AnswerWhenOpen` would queue the same requests again.
    m_open = true;
    // A client that gave up meanwhile has taken its socket with it.
    for (const QPointer<QTcpSocket>& socket : std::exchange(m_waiting, {}))
        if (socket)
            AnswerWhenOpen(*socket);
}

void PageServer::Hold()
{
    m_open = false;
}

std::string PageServer::Answer(std::string_view head) const
{
    const std::vector<std::string_view> request = Split(head.substr(0, head.find("\r\n")), " ");
    if (request.size() != 3 || !request[2].starts_with("HTTP/"))
        return Reply("400 Bad Request", "");
    if (request[0] != "GET")
        return Reply("405 Method Not Allowed", "");
    const std::string_view target = request[1];
    // The character after the folder must be a slash: for a folder "/a", "/a/x" asks for the page
    // "/x", while "/a" and "/ab" get a 404. The size is checked before that character is read.
    if (!target.starts_with(m_folder) || target.size() <= m_folder.size() || target[m_folder.size()] != '/')
        return Reply("404 Not Found", "<html><body>404</body></html>");
    const std::optional<std::string> page = m_pages(target.substr(m_folder.size()));
    return page ? Reply("200 OK", *page) : Reply("404 Not Found", "<html><body>404</body></html>");
}

}  // namespace tt::practice

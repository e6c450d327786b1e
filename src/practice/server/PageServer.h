#pragma once

// A small web server of the practice market's information pages: it answers GET requests of the paths below one
// folder and closes each connection after its answer. While the pages cannot be read a request waits for them, as it
// would on a slow site: a page that is there is never reported missing.

#include "base/Result.h"

#include <QPointer>
#include <QTcpServer>
#include <functional>
#include <optional>
#include <vector>

namespace tt::practice {

class PageServer : public QObject {
public:
    /// The page of an address below the folder, or nothing when there is none; asked only while the pages are open.
    using Pages = std::function<std::optional<std::string>(std::string_view address)>;

    PageServer(std::string folder, Pages pages) : m_folder(std::move(folder)), m_pages(std::move(pages)) {}

    Status Listen(int port);
    int Port() const { return m_listener.serverPort(); }
    /// The pages can be read: the requests that waited for them are answered.
    void Open();
    /// The pages cannot be read for now, as while the market makes its day: requests wait until they are open again.
    void Hold();

private:
    void Accept(QTcpSocket* socket);
    /// Answers the request on the socket once its head is in, unless the pages are held.
    void AnswerWhenOpen(QTcpSocket& socket);
    /// The whole answer to a request's head.
    std::string Answer(std::string_view head) const;

    std::string m_folder;
    Pages m_pages;
    bool m_open = false;
    std::vector<QPointer<QTcpSocket>> m_waiting;  ///< whose whole request came while the pages were held
    QTcpServer m_listener;
};

}  // namespace tt::practice

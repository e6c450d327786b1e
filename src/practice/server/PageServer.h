#pragma once

// A small web server of the practice market's information pages: it answers GET requests of the paths below one
// folder and closes each connection after its answer.

#include "base/Result.h"

#include <QTcpServer>
#include <functional>
#include <optional>

namespace tt::practice {

class PageServer : public QObject {
public:
    /// The page of an address below the folder, or nothing when there is none; the market's day may not be open yet.
    using Pages = std::function<std::optional<std::string>(std::string_view address)>;

    PageServer(std::string folder, Pages pages) : m_folder(std::move(folder)), m_pages(std::move(pages)) {}

    Status Listen(int port);
    int Port() const { return m_listener.serverPort(); }

private:
    void Accept(QTcpSocket* socket);
    /// The whole answer to a request's head.
    std::string Answer(std::string_view head) const;

    std::string m_folder;
    Pages m_pages;
    QTcpServer m_listener;
};

}  // namespace tt::practice

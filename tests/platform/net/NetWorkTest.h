#pragma once

// What the transport's tests share: a plain socket for the other end, links and a client that tell what they saw, and
// a fixture that listens on a free port of its own.

#include "frameworkapi/net/VZNetWork.h"
#include "support/net/RawPeer.h"
#include "support/ui/UiTest.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace tt::nettest {

using namespace std::chrono_literals;

/// Waits for what another thread brings, for at most five seconds.
template <class Predicate>
bool Eventually(Predicate&& predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

/// A plain socket, for the other end of the links and the proxies.
struct RawSocket {
    int fd = -1;

    RawSocket() : fd(::socket(AF_INET, SOCK_STREAM, 0)) {}
    explicit RawSocket(int fd) : fd(fd) {}
    /// A socket whose link comes from that address of this computer, such as "127.0.0.2".
    explicit RawSocket(const char* from) : RawSocket()
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {inet_addr(from)}};
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    RawSocket(RawSocket&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    ~RawSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }

    static sockaddr_in Loopback(unsigned short port)
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        return address;
    }
    bool Connect(unsigned short port)
    {
        const sockaddr_in address = Loopback(port);
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    /// Listens on a free port of this computer and gives it.
    unsigned short Listen()
    {
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), size);
        ::listen(fd, 16);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }
    std::string Read(std::size_t count)
    {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            const ssize_t read = ::recv(fd, bytes.data() + got, count - got, 0);
            if (read <= 0)
                return bytes.substr(0, got);
            got += static_cast<std::size_t>(read);
        }
        return bytes;
    }
    void Write(std::string_view bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    /// Whether the other end ends the link within that time, sending nothing.
    bool Ends(std::chrono::milliseconds within = 5s)
    {
        pollfd waiting{fd, POLLIN, 0};
        char byte = 0;
        return ::poll(&waiting, 1, static_cast<int>(within.count())) == 1 && ::recv(fd, &byte, 1, 0) <= 0;
    }
};

using test::FreePort;

/// What the accepted links of a test saw.
struct Seen {
    std::mutex mutex;
    std::string received;
    std::atomic<int> polls = 0, closes = 0;
};

/// Echoes what it gets, unless told to keep quiet, and counts.
class EchoLink : public CVZNetWorkServer {
public:
    explicit EchoLink(Seen& seen, bool echoes = true) : m_seen(seen), m_echoes(echoes) {}

private:
    void OnReceive(const void* data, int length) override
    {
        {
            const std::lock_guard lock(m_seen.mutex);
            m_seen.received.append(static_cast<const char*>(data), length);
        }
        AddLinkCount(1, length);
        if (m_echoes)
            Send(data, length);
    }
    bool OnClose() override
    {
        ++m_seen.closes;
        return true;
    }
    void OnPoll() override
    {
        ++m_seen.polls;
        SetLinkText(1, "polled");
    }

    Seen& m_seen;
    bool m_echoes;
};

class TestClient : public CVZNetWorkClient {
public:
    ~TestClient() override { EndCallbacks(); }

    std::atomic<int> connects = 0, failures = 0, closes = 0;

    std::string Received()
    {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }
    bool Ended() const { return connects + failures > 0; }

protected:
    void OnConnect(bool ok) override { ++(ok ? connects : failures); }
    void OnClose() override { ++closes; }
    void OnReceive(const void* data, int length) override
    {
        const std::lock_guard lock(m_mutex);
        m_received.append(static_cast<const char*>(data), length);
    }

private:
    std::mutex m_mutex;
    std::string m_received;
};

class NetWorkTest : public test::UiTest {
protected:
    NetWorkTest() { CVZNetWorkClient::Init(); }
    ~NetWorkTest() override
    {
        CVZNetWorkServer::DestroyServer(port);
        CVZNetWorkClient::UnInit();
    }

    bool Listen(VZServerOptions options = {})
    {
        return CVZNetWorkServer::CreateServer(
            port, "internal", [this] { return std::make_unique<EchoLink>(seen); }, options);
    }
    std::vector<VZLinkInfo> Accepted() const
    {
        auto links = CVZNetWorkServer::Links();
        std::erase_if(links, [this](const VZLinkInfo& link) { return link.port != port; });
        return links;
    }

    unsigned short port = FreePort();
    Seen seen;
};

}  // namespace tt::nettest

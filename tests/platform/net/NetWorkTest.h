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

using test::Eventually;
using test::FreePort;
using test::RawPeer;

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

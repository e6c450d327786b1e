#pragma once

// Links to a port of this computer that are opened from several addresses of this computer, say nothing, and are
// opened again at once whenever the other end ends one: what a peer does that means to keep everyone else out of a
// server.

#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>
#include <vector>

namespace tt::test {

class ConnectionFlood {
public:
    /// Starts at once: `links` links in all, in turn from 127.0.0.2 and as many further addresses of this computer as
    /// `addresses` says, opened by so many threads. It stops by itself once it has lasted that long.
    ConnectionFlood(unsigned short port, int links, int addresses, std::chrono::milliseconds lasting, int threads = 4);
    ~ConnectionFlood() = default;
    ConnectionFlood(const ConnectionFlood&) = delete;
    ConnectionFlood& operator=(const ConnectionFlood&) = delete;

    /// The links made so far.
    int Connects() const { return m_connects; }

private:
    void Flood(unsigned short port, std::vector<std::uint32_t> addresses, std::chrono::steady_clock::time_point end,
               const std::stop_token& stop);

    std::atomic<int> m_connects = 0;
    std::vector<std::jthread> m_threads;
};

}  // namespace tt::test

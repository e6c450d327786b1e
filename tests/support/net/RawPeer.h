#pragma once

// The other end of a framed link, written by hand: a plain socket that reads and writes exact bytes.

#include "base/Bytes.h"
#include "support/main/Pace.h"

#include <chrono>
#include <optional>
#include <thread>

namespace tt::test {

/// Waits for what another thread brings, for at most five seconds in the development build.
template <class Predicate>
bool Eventually(Predicate&& predicate, std::chrono::milliseconds most = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + Paced(most);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class RawPeer {
public:
    RawPeer();
    explicit RawPeer(int fd) : m_fd(fd) {}
    RawPeer(RawPeer&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    ~RawPeer();

    bool Connect(unsigned short port);
    /// Listens on a free loopback port and gives it.
    unsigned short Listen();
    /// The next connection, within a few seconds.
    std::optional<RawPeer> Accept(std::chrono::milliseconds most = std::chrono::seconds(5));
    /// Exactly `count` bytes, or fewer when the link ends or five seconds pass.
    Bytes Read(std::size_t count);
    /// One whole frame.
    Bytes ReadFrame();
    void Write(ByteView bytes);
    /// Whether the other end has closed, seen within five seconds.
    bool Closed();

private:
    friend unsigned short FreePort();

    int m_fd = -1;
};

/// A port that nothing listens on, and that the system gives no other socket for a while: a server that reuses
/// addresses can listen on it.
unsigned short FreePort();

}  // namespace tt::test

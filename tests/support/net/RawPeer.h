#pragma once

// The other end of a link, written by hand: a plain socket that reads and writes exact bytes.

#include "base/Bytes.h"
#include "support/main/Pace.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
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

/// A plain loopback socket: the other end of a link in a test, or a floor's own link in a benchmark.
class RawPeer {
public:
    RawPeer();
    explicit RawPeer(int fd) : m_fd(fd) {}
    RawPeer(RawPeer&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    RawPeer& operator=(RawPeer&& other) noexcept;
    ~RawPeer();

    /// A socket whose link comes from that loopback address, as another computer's would ("127.0.0.2").
    static RawPeer From(const char* address);
    /// The same, by the address's number in the host's order (INADDR_LOOPBACK + 1).
    static RawPeer From(std::uint32_t address);

    bool Connect(unsigned short port);
    /// Listens on a free loopback port and gives it.
    unsigned short Listen();
    /// The next connection, within a few seconds.
    std::optional<RawPeer> Accept(std::chrono::milliseconds most = std::chrono::seconds(5));

    /// Exactly `count` bytes, or fewer when the link ends or five seconds pass.
    Bytes Read(std::size_t count);
    std::string ReadText(std::size_t count);
    /// One whole frame.
    Bytes ReadFrame();
    /// What is there, up to `most` bytes, waiting for the first; 0 at the end.
    std::size_t ReadSome(std::uint8_t* into, std::size_t most);
    /// Reads `count` bytes and drops them, or fewer when the link ends.
    void Skip(std::size_t count);
    /// All of `bytes`, unless the link ends.
    void Write(ByteView bytes);
    void Write(std::string_view bytes);

    /// Whether the other end ends the link within that time; what it sends meanwhile is dropped.
    bool Closed(std::chrono::milliseconds within = std::chrono::seconds(5));
    void Close();
    int Handle() const { return m_fd; }

private:
    friend unsigned short FreePort();

    int m_fd = -1;
};

/// A port that nothing listens on, and that the system gives no other socket for a while: a server that reuses
/// addresses can listen on it.
unsigned short FreePort();

}  // namespace tt::test

#pragma once

// Plain loopback sockets for the floors, and for writing prepared bytes to a link.

#include "base/Bytes.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tt::bench {

class RawSocket {
public:
    RawSocket() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {}
    explicit RawSocket(int fd) : m_fd(fd) {}
    RawSocket(RawSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    ~RawSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    unsigned short Listen()
    {
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), size);
        ::listen(m_fd, 4);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }
    RawSocket Accept() { return RawSocket(NoDelay(::accept(m_fd, nullptr, nullptr))); }
    /// From the loopback address `from` (127.0.0.1 unless said), as another computer's link would come.
    bool Connect(unsigned short port, std::uint32_t from = INADDR_LOOPBACK)
    {
        NoDelay(m_fd);
        const sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(from)}, .sin_zero = {}};
        const sockaddr_in address = Loopback(port);
        return ::bind(m_fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0 &&
               ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    void Write(ByteView bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (written <= 0)
                return;
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
    }
    /// What is there, up to `most` bytes; 0 at the end.
    std::size_t Read(std::uint8_t* into, std::size_t most)
    {
        const ssize_t read = ::recv(m_fd, into, most, 0);
        return read > 0 ? static_cast<std::size_t>(read) : 0;
    }
    void ReadExactly(std::size_t count)
    {
        std::uint8_t buffer[4096];
        while (count > 0) {
            const std::size_t read = Read(buffer, std::min(count, sizeof buffer));
            if (read == 0)
                return;
            count -= read;
        }
    }

    int Handle() const { return m_fd; }

private:
    static sockaddr_in Loopback(unsigned short port)
    {
        return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    }
    static int NoDelay(int fd)
    {
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return fd;
    }

    int m_fd = -1;
};

}  // namespace tt::bench

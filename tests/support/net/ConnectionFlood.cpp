#include "support/net/ConnectionFlood.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tt::test {
namespace {

/// A link from that address, or -1. One that the server's queue has no room for gives up soon: a flood does not wait.
int Open(unsigned short port, std::uint32_t address)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const timeval patience{.tv_sec = 0, .tv_usec = 100000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    const sockaddr_in from{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(address)}, .sin_zero = {}};
    const sockaddr_in to{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return fd;
    ::close(fd);
    return -1;
}

/// Reset rather than ended, so that the link holds no address and port of this computer afterwards.
void Drop(int fd)
{
    const linger reset{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
}

}  // namespace

ConnectionFlood::ConnectionFlood(unsigned short port, int links, int addresses, std::chrono::milliseconds lasting,
                                 int threads)
{
    std::vector<std::vector<std::uint32_t>> addressesOf(static_cast<std::size_t>(threads));
    for (int n = 0; n < links; ++n)
        addressesOf[static_cast<std::size_t>(n % threads)].push_back(INADDR_LOOPBACK + 1 +
                                                                     static_cast<std::uint32_t>(n % addresses));
    const auto end = std::chrono::steady_clock::now() + lasting;
    for (std::vector<std::uint32_t>& own : addressesOf)
        m_threads.emplace_back(
            [this, port, own = std::move(own), end](const std::stop_token& stop) { Flood(port, own, end, stop); });
}

void ConnectionFlood::Flood(unsigned short port, std::vector<std::uint32_t> addresses,
                            std::chrono::steady_clock::time_point end, const std::stop_token& stop)
{
    std::vector<pollfd> links(addresses.size(), pollfd{.fd = -1, .events = POLLIN, .revents = 0});
    const auto goesOn = [&] { return !stop.stop_requested() && std::chrono::steady_clock::now() < end; };
    while (goesOn()) {
        for (std::size_t n = 0; n < links.size() && goesOn(); ++n) {
            if (links[n].fd < 0 && (links[n].fd = Open(port, addresses[n])) >= 0)
                ++m_connects;
        }
        ::poll(links.data(), links.size(), 10);
        // A link that the server ended reads as nothing, or as reset: it is opened again at once.
        for (pollfd& link : links) {
            char bytes[256];
            if (link.fd < 0 || link.revents == 0)
                continue;
            const ssize_t got = ::recv(link.fd, bytes, sizeof bytes, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                Drop(link.fd);
                link.fd = -1;
            }
        }
    }
    for (const pollfd& link : links) {
        if (link.fd >= 0)
            Drop(link.fd);
    }
}

}  // namespace tt::test

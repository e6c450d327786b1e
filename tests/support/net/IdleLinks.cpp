#include "support/net/IdleLinks.h"

#include "support/main/Pace.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>

namespace tt::test {
namespace {

/// Files kept free for the rest of the process, and what the other end may hold of the links.
constexpr int kSpareFiles = 512;

/// How many more files the process may open, once its limit is as high as it may go.
int FreeFiles()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
    std::error_code error;
    const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd", error), {});
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20)) - static_cast<int>(open);
}

}  // namespace

IdleLinks::IdleLinks(unsigned short port, int count, int addresses)
{
    constexpr std::uint32_t kFirstAddress = INADDR_LOOPBACK + 1;
    count = std::min(count, FreeFiles() - kSpareFiles);
    for (int n = 0; n < count; ++n) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in from{.sin_family = AF_INET,
                               .sin_port = 0,
                               .sin_addr = {htonl(kFirstAddress + static_cast<std::uint32_t>(n % addresses))},
                               .sin_zero = {}};
        const sockaddr_in to{
            .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        m_links.push_back(fd);
    }
}

// Reset rather than ended: a link ended from this side would hold its address and port for a while after, which a
// later test's port could need.
IdleLinks::~IdleLinks()
{
    const linger reset{.l_onoff = 1, .l_linger = 0};
    for (const int fd : m_links) {
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
    }
}

bool IdleLinks::AllEnded(std::chrono::milliseconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + Paced(within);
    std::vector<pollfd> open;
    for (const int fd : m_links)
        open.push_back({.fd = fd, .events = POLLIN, .revents = 0});
    while (!open.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(open.data(), open.size(), static_cast<int>(left.count())) < 0)
            return false;
        // A link that ends reads as nothing, or as reset; what one is sent is read and passed over.
        std::erase_if(open, [](const pollfd& link) {
            char bytes[256];
            const ssize_t got = link.revents != 0 ? ::recv(link.fd, bytes, sizeof bytes, MSG_DONTWAIT) : 1;
            return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        });
    }
    return true;
}

}  // namespace tt::test

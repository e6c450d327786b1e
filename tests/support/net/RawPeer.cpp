#include "support/net/RawPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <mutex>

namespace tt::test {
namespace {

sockaddr_in Loopback(unsigned short port)
{
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
}

bool Readable(int fd, int milliseconds)
{
    pollfd watched{.fd = fd, .events = POLLIN, .revents = 0};
    return ::poll(&watched, 1, milliseconds) > 0;
}

}  // namespace

RawPeer::RawPeer() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {}

RawPeer& RawPeer::operator=(RawPeer&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

RawPeer::~RawPeer()
{
    Close();
}

RawPeer RawPeer::From(const char* address)
{
    return From(ntohl(inet_addr(address)));
}

RawPeer RawPeer::From(std::uint32_t address)
{
    RawPeer peer;
    const sockaddr_in source{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(address)}, .sin_zero = {}};
    ::bind(peer.m_fd, reinterpret_cast<const sockaddr*>(&source), sizeof source);
    return peer;
}

void RawPeer::Close()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

bool RawPeer::Connect(unsigned short port)
{
    const sockaddr_in address = Loopback(port);
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

unsigned short RawPeer::Listen()
{
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), size);
    ::listen(m_fd, 16);
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

std::optional<RawPeer> RawPeer::Accept(std::chrono::milliseconds most)
{
    if (!Readable(m_fd, static_cast<int>(most.count())))
        return std::nullopt;
    const int one = 1, accepted = ::accept(m_fd, nullptr, nullptr);
    ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return RawPeer(accepted);
}

Bytes RawPeer::Read(std::size_t count)
{
    Bytes bytes(count);
    std::size_t got = 0;
    while (got < count && Readable(m_fd, 5000)) {
        const ssize_t read = ::recv(m_fd, bytes.data() + got, count - got, 0);
        if (read <= 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return bytes;
}

std::string RawPeer::ReadText(std::size_t count)
{
    const Bytes bytes = Read(count);
    return {bytes.begin(), bytes.end()};
}

std::size_t RawPeer::ReadSome(std::uint8_t* into, std::size_t most)
{
    const ssize_t read = ::recv(m_fd, into, most, 0);
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}

void RawPeer::Skip(std::size_t count)
{
    std::uint8_t buffer[4096];
    while (count > 0) {
        const std::size_t read = ReadSome(buffer, std::min(count, sizeof buffer));
        if (read == 0)
            return;
        count -= read;
    }
}

Bytes RawPeer::ReadFrame()
{
    Bytes frame = Read(12);
    if (frame.size() < 12)
        return frame;
    std::uint32_t length = 0;
    std::memcpy(&length, frame.data() + 8, sizeof length);
    const Bytes rest = Read(length);
    frame.insert(frame.end(), rest.begin(), rest.end());
    return frame;
}

void RawPeer::Write(ByteView bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written <= 0)
            return;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void RawPeer::Write(std::string_view bytes)
{
    Write(ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool RawPeer::Closed(std::chrono::milliseconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::uint8_t byte = 0;
    for (auto left = within; left.count() > 0;
         left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())) {
        if (!Readable(m_fd, static_cast<int>(left.count())))
            return false;
        if (::recv(m_fd, &byte, 1, 0) <= 0)
            return true;
    }
    return false;
}

unsigned short FreePort()
{
    // A port given by the system and let go at once may be given again, to another program's link or server, before
    // the caller listens on it. So it stays bound here, listening on nothing: the system gives it to no other socket
    // meanwhile, while a server that reuses addresses, as every server here does, listens on it. The last ones asked
    // for are held, long past the moment that their servers listen.
    constexpr std::size_t kHeld = 64;
    static std::mutex mutex;
    static std::deque<RawPeer> held;
    // Bound on every address of both families, as the servers listen: the port is then free on each of them.
    RawPeer port(::socket(AF_INET6, SOCK_STREAM, 0));
    const int reuse = 1, bothFamilies = 0;
    ::setsockopt(port.m_fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    ::setsockopt(port.m_fd, IPPROTO_IPV6, IPV6_V6ONLY, &bothFamilies, sizeof bothFamilies);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_any;
    socklen_t size = sizeof address;
    ::bind(port.m_fd, reinterpret_cast<const sockaddr*>(&address), size);
    ::getsockname(port.m_fd, reinterpret_cast<sockaddr*>(&address), &size);
    const std::lock_guard lock(mutex);
    held.push_back(std::move(port));
    if (held.size() > kHeld)
        held.pop_front();
    return ntohs(address.sin6_port);
}

}  // namespace tt::test

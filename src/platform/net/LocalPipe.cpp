/*
 * Serves local clients over a Unix domain socket. Listen binds the socket and hands it to a
 * UnixPipe, whose listener thread accepts clients and starts one worker for each; the worker runs
 * the caller's Serve function on a Connection. Threads are stopped through stop tokens, which
 * AwaitInput checks between short polls. Destroying the pipe ends the listener first, then the
 * sessions, and then removes the socket's file.
 */
#include "frameworkapi/net/LocalPipe.h"

#include "base/Log.h"
#include "base/Paths.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

namespace tt {

namespace {

/// How often a waiting worker looks whether it is to stop.
constexpr int kStopCheckMilliseconds = 200;

/// Waits until there is something to read; false when the worker is to stop or the socket failed.
bool AwaitInput(int socket, const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        pollfd waiting{socket, POLLIN, 0};
        // Zero means the time ran out, so the stop token is looked at again. A hang-up also counts
        // as ready, and the read that follows then reports the end.
        if (const int ready = ::poll(&waiting, 1, kStopCheckMilliseconds); ready != 0)
            return ready > 0;
    }
    return false;
}

class Connection final : public LocalPipeConnection {
public:
    Connection(int socket, std::stop_token stop) : m_socket(socket), m_stop(std::move(stop)) {}
    ~Connection() override { ::close(m_socket); }

    // On false, part of `into` may already be filled.
    bool ReadExactly(std::span<std::uint8_t> into) override
    {
        while (!into.empty()) {
            if (!AwaitInput(m_socket, m_stop))
                return false;
            const ssize_t read = ::recv(m_socket, into.data(), into.size(), 0);
            if (read <= 0)
                return false;
            into = into.subspan(static_cast<std::size_t>(read));
        }
        return true;
    }

    bool Write(ByteView bytes) override
    {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would
            // by default end the process.
            const ssize_t written = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (written <= 0)
                return false;
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
        return true;
    }

private:
    int m_socket;
    std::stop_token m_stop;
};

class UnixPipe final : public CVQLocalPipe {
public:
    UnixPipe(std::string path, int listener, Serve serve)
        : m_path(std::move(path)), m_serve(std::move(serve)),
          m_listener([this, listener](std::stop_token stop) { Listen(stop, listener); })
    {
    }

    ~UnixPipe() override
    {
        // Joined before the sessions are taken, so that no session comes after them.
        m_listener.request_stop();
        m_listener.join();
        std::list<Session> sessions;
        {
            const std::scoped_lock lock(m_mutex);
            // Splicing moves the list nodes without copying them, so the workers' references to
            // `ended` stay valid.
            sessions.splice(sessions.end(), m_sessions);
        }
        // Each jthread asks its worker to stop and joins it.
        sessions.clear();
        ::unlink(m_path.c_str());
    }

private:
    // `worker` comes last so that it is destroyed, and thereby joined, before the flag it writes
    // to.
    struct Session {
        std::atomic<bool> ended{false};
        std::jthread worker;
    };

    void Listen(const std::stop_token& stop, int listener)
    {
        while (AwaitInput(listener, stop)) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                continue;
            const std::scoped_lock lock(m_mutex);
            // Finished sessions are cleared away only when the next client arrives.
            m_sessions.remove_if([](const Session& session) { return session.ended.load(); });
            Session& session = m_sessions.emplace_back();
            session.worker = std::jthread([this, client, &ended = session.ended](std::stop_token stop) {
                Connection connection(client, std::move(stop));
                // Runs on the session's own thread, so Serve must cope with several calls at once.
                m_serve(connection);
                ended = true;
            });
        }
        ::close(listener);
    }

    std::string m_path;
    Serve m_serve;
    std::mutex m_mutex;
    std::list<Session> m_sessions;
    std::jthread m_listener;  // last: it starts once the rest is made
};

}  // namespace

// Returns null when there is no usable path or the socket cannot be set up. A socket file left at
// the path is removed first, since bind fails on an existing one.
std::unique_ptr<CVQLocalPipe> CVQLocalPipe::Listen(std::string_view name, Serve serve)
{
    const Path path = DataPath(name);
    const std::string text = path.string();
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    // An equal size is refused too, which leaves room for the terminating zero.
    if (path.empty() || text.size() >= sizeof address.sun_path)
        return nullptr;
    std::copy(text.begin(), text.end(), address.sun_path);
    ::unlink(text.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Made for the user alone before anyone can connect.
    const mode_t before = ::umask(0077);
    // bind creates the file, so the mask, which holds for the whole process, is needed only around
    // this call.
    const bool bound =
        listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(before);
    if (!bound || ::listen(listener, SOMAXCONN) != 0) {
        LogError("%s: %s", text, std::strerror(errno));
        if (listener >= 0)
            ::close(listener);
        return nullptr;
    }
    return std::make_unique<UnixPipe>(text, listener, std::move(serve));
}

}  // namespace tt

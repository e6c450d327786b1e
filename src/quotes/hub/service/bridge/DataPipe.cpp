#include "quotes/hub/service/bridge/DataPipe.h"

#include "base/Log.h"
#include "base/Paths.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/service/bridge/Bridge.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tt::quotes {

namespace {

/// The most that a request, packet and body, may hold.
constexpr std::size_t kLongestRequest = 32768;
/// How often a waiting worker looks whether it is to stop.
constexpr int kStopCheckMilliseconds = 200;

/// Waits until there is something to read; false when the worker is to stop.
bool AwaitInput(int socket, const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        pollfd waiting{socket, POLLIN, 0};
        if (const int ready = ::poll(&waiting, 1, kStopCheckMilliseconds); ready != 0)
            return ready > 0;
    }
    return false;
}

bool ReadExactly(int socket, std::span<std::uint8_t> into, const std::stop_token& stop)
{
    while (!into.empty()) {
        if (!AwaitInput(socket, stop))
            return false;
        const ssize_t read = ::recv(socket, into.data(), into.size(), 0);
        if (read <= 0)
            return false;
        into = into.subspan(static_cast<std::size_t>(read));
    }
    return true;
}

bool WriteAll(int socket, ByteView bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

/// Answers one client until it says goodbye, breaks its request or goes.
void Serve(const std::stop_token& stop, int client)
{
    for (;;) {
        VQRESOURCEBRIDGE_PACKET packet;
        if (!ReadExactly(client, WritableBytesOf(packet), stop) || packet.command == BRIDGE_END_SESSION)
            break;
        // The body lies where the packet's size says; a request that does not fit is no request.
        const std::size_t start = packet.bodyOffset, length = static_cast<std::size_t>(std::max(packet.bodyLength, 0));
        if (start < sizeof packet || start + length > kLongestRequest)
            break;
        Bytes body(start - sizeof packet + length);
        if (!ReadExactly(client, body, stop))
            break;
        packet.bodySlot = packet.resultSlot = 0;
        packet.resultSize = 0;
        const std::optional<Bytes> result = ExtResourceData(packet, ByteView(body).subspan(start - sizeof packet));
        packet.bodyOffset = sizeof packet;
        packet.bodySlot = packet.resultSlot = 0;
        packet.resultSize = result ? static_cast<std::int32_t>(result->size()) : 0;
        Bytes answer = ToBytes(BytesOf(packet));
        if (result)
            answer.insert(answer.end(), result->begin(), result->end());
        if (!WriteAll(client, answer))
            break;
    }
    ::close(client);
}

}  // namespace

void DataPipe::AddCommands(CommandTable& commands)
{
    commands[DATA_START_PIPE] = [this](const ResourceCommand&) {
        StartDataPipeThread();
        return CommandValue();
    };
}

bool DataPipe::StartDataPipeThread()
{
    const std::scoped_lock lock(m_mutex);
    if (m_listener)
        return true;
    const Path path = DataPath(kName);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    const std::string text = path.string();
    if (path.empty() || text.size() >= sizeof address.sun_path)
        return false;
    std::ranges::copy(text, address.sun_path);
    ::unlink(text.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Made for the user alone before anyone can connect.
    const mode_t before = ::umask(0077);
    const bool bound =
        listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(before);
    if (!bound || ::listen(listener, SOMAXCONN) != 0) {
        LogError("%s: %s", kName, std::strerror(errno));
        if (listener >= 0)
            ::close(listener);
        return false;
    }
    m_listener.emplace([this, listener](std::stop_token stop) { Listen(stop, listener); });
    return true;
}

void DataPipe::Listen(std::stop_token stop, int listener)
{
    while (AwaitInput(listener, stop)) {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            continue;
        const std::scoped_lock lock(m_mutex);
        m_sessions.remove_if([](const Session& session) { return session.ended.load(); });
        Session& session = m_sessions.emplace_back();
        session.worker = std::jthread([client, &ended = session.ended](std::stop_token stop) {
            Serve(stop, client);
            ended = true;
        });
    }
    ::close(listener);
}

void DataPipe::StopDataPipeThread()
{
    std::optional<std::jthread> listener;
    std::list<Session> sessions;
    {
        const std::scoped_lock lock(m_mutex);
        listener = std::exchange(m_listener, std::nullopt);
    }
    // Joined before the sessions are taken, so that no session comes after them.
    listener.reset();
    {
        const std::scoped_lock lock(m_mutex);
        sessions.splice(sessions.end(), m_sessions);
    }
    sessions.clear();
    if (const Path path = DataPath(kName); !path.empty())
        ::unlink(path.string().c_str());
}

}  // namespace tt::quotes

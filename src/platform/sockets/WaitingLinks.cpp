// The gate of a port whose links wait to be let in: which link gives way when the port fills or one address keeps
// too many waiting, and the poll that closes those that have waited too long.

#include "platform/sockets/Channel.h"
#include "platform/sockets/Engine.h"

#include <QHash>

namespace tt::net {

void Engine::PollLinks(const Server& server)
{
    const auto now = std::chrono::steady_clock::now();
    for (const auto& channel : Channels([&server](const Channel& channel) { return channel.port == server.port; })) {
        if (!channel->admitted && channel->IsLive() && now > channel->admitBy) {
            channel->socket->abort();
            continue;
        }
        if (!channel->pollPending.exchange(true))
            channel->data->Post([channel] { channel->DeliverPoll(); });
    }
}

namespace {

/// Of links that wait, in the order of their ids, the one that has waited longest of the address that has most of
/// them waiting: a peer that opens links from many addresses gives way before a terminal that waits alone.
Channel* LongestWaitingOfBusiestAddress(const std::vector<Channel*>& waiting)
{
    QHash<QHostAddress, std::pair<int, Channel*>> byAddress;
    for (Channel* channel : waiting) {
        auto& [count, longest] = byAddress[channel->peerAddress];
        if (count++ == 0)
            longest = channel;
    }
    std::pair<int, Channel*> busiest{0, nullptr};
    // Of addresses with as many waiting, the one whose link has waited longest.
    for (Channel* channel : waiting) {
        if (const auto& address = byAddress[channel->peerAddress]; address.first > busiest.first)
            busiest = address;
    }
    return busiest.second;
}

}  // namespace

// The table is in the order of the ids, so the first link that waits has waited longest.
bool Engine::MakeRoom(const Server& server, const QHostAddress& peer)
{
    const VZServerOptions& options = server.options;
    const auto links =
        Channels([&server](const Channel& channel) { return channel.port == server.port && channel.IsLive(); });
    const bool full = std::ssize(links) >= options.maxLinks;
    if (options.admitMilliseconds <= 0)
        return !full;
    std::vector<Channel*> waiting, waitingThere;
    for (const auto& channel : links) {
        if (channel->admitted)
            continue;
        waiting.push_back(channel.get());
        if (channel->peerAddress == peer)
            waitingThere.push_back(channel.get());
    }
    Channel* givesWay = nullptr;
    if (!waitingThere.empty() && std::ssize(waitingThere) >= std::max(options.maxWaitingPerAddress, 1))
        givesWay = waitingThere.front();
    else if (!waiting.empty() && (full || std::ssize(waiting) >= std::max(options.maxWaiting, 1)))
        givesWay = LongestWaitingOfBusiestAddress(waiting);
    if (!givesWay)
        return !full;
    givesWay->socket->abort();
    return true;
}

}  // namespace tt::net

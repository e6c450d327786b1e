// The day's broadcast items, passed on as this relay's server sent them: a client is sent those that it lacks, one
// after the other, and then each that comes.

#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/hub/feed/Broadcasts.h"
#include "quotes/hub/service/relay/RelaySession.h"

namespace tt::quotes {

using namespace feed;

// A client that holds the items of another day starts again with the first; one that asks from a negative index is
// sent only those that come from now on.
void CVQNetFrameProcessor_HQServer::AnswerBroadcastInfo(const Packet& request)
{
    const auto asked = ReadRecord<TitleListRequest>(request.body);
    const ReceivedBroadcasts& broadcasts = Broadcasts();
    const int from = asked.nextItem < 0 ? broadcasts.Count() : asked.nextItem;
    Open(request.head, [this, head = request.head, version = asked.version, next = from, polls = 0]() mutable {
        // An item every 21 polls, as a client of the exchange's broadcasts is used to.
        constexpr int kPollsBetweenItems = 21;
        if (++polls < kPollsBetweenItems)
            return true;
        const ReceivedBroadcasts& items = Broadcasts();
        if (items.Version() != version) {
            version = items.Version();
            next = 0;
        }
        const std::optional<Bytes> item = items.ItemAt(version, next);
        if (!item)
            return true;
        polls = 0;
        constexpr std::size_t kLongestItem = 8192;
        const ByteView sent = ByteView(*item).first(std::min(item->size(), kLongestItem));
        const TitleListAnswer answer{
            .version = version, .item = ++next, .length = static_cast<std::uint32_t>(sent.size())};
        Answer(head, MakeBody(answer, sent));
        return true;
    });
}

}  // namespace tt::quotes

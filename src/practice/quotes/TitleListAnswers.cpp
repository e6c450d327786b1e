// A practice session's broadcasts.

#include "base/Calendar.h"
#include "info/infocenter/api/InfoRecords.h"
#include "practice/quotes/InformationFiles.h"
#include "practice/quotes/Session.h"

namespace tt::practice {

using namespace feed;

// Each broadcast due goes out as an answer of its own; if none is due, nothing is sent.
void Session::AnswerTitleList(const Packet& request)
{
    const auto asked = ReadRecord<TitleListRequest>(request.body);
    const int date = m_day.Generator().Date();
    // Made once and kept, because the client's item numbers are places in this list.
    if (m_broadcasts.empty())
        m_broadcasts = MakeBroadcasts(m_day.Generator());
    // A client that asks about another day starts again with the first.
    const std::size_t next = asked.version == date ? static_cast<std::size_t>(std::max(asked.nextItem, 0)) : 0;
    for (std::size_t item = next; item < m_broadcasts.size(); ++item) {
        const ByteView packet = m_broadcasts[item];
        // Stopping at the first later broadcast relies on the list being in order of time.
        if (ReadRecord<info::stru_MemInfoIdxHead>(packet).time > SecondsToTime(m_day.Now().seconds))
            break;
        // The item is the nextItem to go on from: m_broadcasts[2] goes out as item 3.
        const TitleListAnswer head{.version = date,
                                   .item = static_cast<std::int32_t>(item + 1),
                                   .length = static_cast<std::uint32_t>(packet.size())};
        Answer(request.head, MakeBody(head, packet));
    }
}

}  // namespace tt::practice

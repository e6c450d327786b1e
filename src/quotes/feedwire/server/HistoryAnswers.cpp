// What every server does with bars, whatever it keeps them in.

#include "quotes/feedwire/api/ServerSession.h"

#include "frameworkapi/quoteengine/Codecs.h"

namespace tt::feed {

namespace {

// The number of bars asked for at each step, and so the most that one answer is meant to carry.
constexpr std::size_t BarsPerAnswer = 480;

}  // namespace

void ServerSession::StreamBars(const Head& request, BarsAnswer answer, TakeBars take)
{
    Open(request, [this, request, answer, take = std::move(take)]() mutable {
        // Each step takes the next bars until none are left. The closing answer is the empty one,
        // so a request without bars still gets an answer marked as last.
        const std::vector<StoredBar> bars = take(BarsPerAnswer);
        const Bytes packed = bars.empty() ? Bytes{} : CompressVQKData(bars);
        answer.last = bars.empty();
        answer.count = static_cast<std::uint16_t>(bars.size());
        answer.length = static_cast<std::int32_t>(packed.size());
        Answer(request, MakeBody(answer, packed));
        return !answer.last;
    });
}

void ServerSession::SendSavedDay(const Head& request, HistoryAnswer answer, const PackedStream& day)
{
    answer.total = {day.records, static_cast<std::int32_t>(day.bytes.size())};
    // Every piece repeats the day's totals, and the one that reaches the end is marked last. A day
    // without bytes sends nothing.
    for (std::size_t offset = 0; offset < day.bytes.size(); offset += PieceSize) {
        const ByteView piece = ByteView(day.bytes).subspan(offset, std::min(PieceSize, day.bytes.size() - offset));
        answer.offset = static_cast<std::int32_t>(offset);
        answer.length = static_cast<std::int32_t>(piece.size());
        answer.last = offset + piece.size() == day.bytes.size();
        Answer(request, MakeBody(answer, piece));
    }
}

std::vector<std::int32_t> ServerSession::HeldDates(ByteView list, int count)
{
    // A count out of range and a list that cannot be unpacked both give an empty list.
    if (count < 1 || count > MostListedDates)
        return {};
    std::vector<std::int32_t> dates =
        DeCompressDate(list, static_cast<std::size_t>(count)).value_or(std::vector<std::int32_t>{});
    // IsHeld needs this order for its first entry and its binary search.
    std::ranges::sort(dates);
    return dates;
}

bool ServerSession::IsHeld(int date, const BarsRequest& request, std::span<const std::int32_t> listed)
{
    // The list decides from its oldest day on; earlier days fall back on the range. With days 5
    // and 8 listed, 6 is not held, and 3 is held only if the range covers it.
    if (!listed.empty() && date >= listed.front())
        return std::ranges::binary_search(listed, date);
    return date >= request.oldestHeld && date <= request.newestHeld;
}

}  // namespace tt::feed

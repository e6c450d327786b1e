// A practice session's answers about indexes and rankings.

#include "practice/quotes/Rankings.h"
#include "practice/quotes/Session.h"
#include "quotes/feedwire/api/ListMessages.h"

namespace tt::practice {

using namespace feed;

// Sends the members of one index with their weights by market value. A code that is not found, or
// that belongs to something other than an index, gets no answer at all.
void Session::OnIndexComponents(const Packet& request)
{
    const auto asked = ReadRecord<IndexComponentsRequest>(request.body);
    const Stock index = FindStock(asked.code, asked.market);
    const Market& market = m_day.Generator();
    if (!index || market.Securities()[index.id].kind != Kind::Index)
        return;
    const auto sharesOf = [&](int id) {
        return static_cast<double>(market.Today(id).shares) * market.Securities()[id].floatPart;
    };
    // Valued at the previous close, so the weights do not move with the day's prices.
    const auto valueOf = [&](int id) { return sharesOf(id) * market.Today(id).previousClose; };
    const std::vector<int> members = market.Members(index.id);
    // Summed before the loop because each weight is a part of it. An index without members gives 0
    // here, but then the loop below never divides by it.
    const double total = std::transform_reduce(members.begin(), members.end(), 0.0, std::plus{}, valueOf);

    IndexComponents answer{
        {.code = asked.code, .market = asked.market, .total = static_cast<std::int32_t>(members.size())}};
    for (const int id : members) {
        // The weight in ten-thousandths, and the trading shares in 10,000.
        const Security& member = market.Securities()[id];
        // Values of 50, 30 and 20 give 5000, 3000 and 2000. Each weight is rounded by itself, so
        // their sum may miss 10000 slightly.
        answer.components.push_back({{static_cast<std::uint8_t>(member.exchange), member.code},
                                     static_cast<std::uint32_t>(std::lround(10000 * valueOf(id) / total)),
                                     static_cast<std::uint32_t>(sharesOf(id) / 10000)});
    }
    Answer(request.head, WriteIndexComponents(answer));
}

// A ranking is sent at once, and again whenever the market has moved on by a few seconds.
void Session::AnswerRanking(const Packet& request)
{
    constexpr int Interval = 3;
    const std::optional<KrvLevel2DynStatData_Head> ranking = RankingOf(ReadRecord<RankingRequest>(request.body));
    if (!ranking || !Serves(ranking->market) || m_day.Settings().level < 2)
        return;
    // Starting at minus the interval makes the first call pass the test below at any time of day,
    // so the first answer waits for nothing.
    Open(request.head, [this, request = request.head, head = *ranking, sentAt = -Interval]() mutable {
        if (m_day.Now().seconds - sentAt < Interval)
            return true;
        sentAt = m_day.Now().seconds;
        const RankingAnswer answer{.market = static_cast<std::uint32_t>(head.market),
                                   .valueA = static_cast<std::uint32_t>(head.kind),
                                   .valueB = static_cast<std::uint32_t>(head.side),
                                   .valueC = head.type};
        // Ranked anew for each sending, from the head kept since the request.
        Answer(request, MakeBody(answer, CompressKrvData_DynStatData(RankMarket(m_day, head))));
        return true;
    });
}

}  // namespace tt::practice

// The exchange's Level-2 rankings, passed on as the relay's server sends them: the relay asks it for each ranking
// that a client wants, once for all of its clients, and sends a client the ranking whenever it has changed.

#include "base/Clock.h"
#include "frameworkapi/quoteengine/Codecs.h"
#include "quotes/hub/api/Rankings.h"
#include "quotes/hub/service/relay/RelaySession.h"

namespace tt::quotes {

using namespace feed;

void RelayShared::AskUpstream(const KrvLevel2DynStatData_Head& ranking)
{
    const std::scoped_lock held(m_rankingMutex);
    // Asked again in place of the last request: the server then sends it once, however many clients want it.
    RequestId& request = m_upstreamRankings.try_emplace(ranking, kNoRequest).first->second;
    request = RequestLevel2Ranking(HWND{}, request, ranking);
}

void CVQNetFrameProcessor_HQServer::AnswerLevel2Statistics(const Packet& request)
{
    const auto asked = ReadRecord<RankingRequest>(request.body);
    const std::optional<KrvLevel2DynStatData_Head> named = RankingOf(asked);
    if (!named || !Serves(named->market) || Level(named->market) < 2)
        return;
    const KrvLevel2DynStatData_Head ranking = *named;
    m_toAskRankings.push_back(ranking);
    const RankingAnswer head{
        .market = asked.market, .valueA = asked.valueA, .valueB = asked.valueB, .valueC = asked.valueC};
    Open(request.head,
         [this, request = request.head, ranking, head, sent = Bytes(), checkedAt = std::int64_t{0}]() mutable {
             // The server sends a ranking every few seconds: a look once a second sees each.
             constexpr std::int64_t kCheckMilliseconds = 1000;
             const std::int64_t now = Clock::Ticks();
             if (now - checkedAt < kCheckMilliseconds)
                 return true;
             checkedAt = now;
             const Level2Ranking held = m_engine.GetLevel2Ranking(ranking);
             if (held.time == 0 && held.orders.empty() && held.industries.empty())
                 return true;
             Bytes compressed = CompressKrvData_DynStatData(held);
             if (compressed != sent) {
                 Answer(request, MakeBody(head, compressed));
                 sent = std::move(compressed);
             }
             return true;
         });
}

}  // namespace tt::quotes

#include "quotes/hub/feed/relay/RecvThread.h"

#include "base/Clock.h"
#include "quotes/hub/feed/client/MarketSync.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr std::chrono::milliseconds kPause{10};
constexpr int kStuckMilliseconds = 4000, kStuckBytes = 32000;
/// The engine stays locked while so much is decoded.
constexpr int kBytesPerRead = 64 << 10;
constexpr std::uint8_t kMarketHeld = 1;

}  // namespace

bool ResendRule::OnStuck(std::int64_t ticks, int received)
{
    if (m_since && (ticks - *m_since < kStuckMilliseconds || received - m_received <= kStuckBytes))
        return false;
    m_received = received;
    return std::exchange(m_since, ticks).has_value();
}

DecodedStream DecodeServerStream(int market, ByteView stream, std::size_t most)
{
    const auto lock = Engine().Lock();
    DecodedStream decoded;
    while (decoded.length < most &&
           (decoded.result = Engine().OnProcessorLevel2ServerData(market, stream.subspan(decoded.length))) > 0)
        decoded.length += decoded.result;
    if (decoded.length > 0 && Engine().GetDynDataHead(market)) {
        const auto head = Engine().ChangeDynDataHead(market);
        head->streamPosition = static_cast<std::int32_t>(head->streamPosition + decoded.length);
        ++DataService().Counters().updates;
    }
    return decoded;
}

CVQHqRecvThread::CVQHqRecvThread(std::uint32_t markets, std::function<void(int, int)> resend)
    : m_resend(std::move(resend)), m_thread([this, markets = MarketsOf(markets)](std::stop_token stop) {
          while (!stop.stop_requested()) {
              for (const int market : markets)
                  DecodeMarket(market, stop);
              std::this_thread::sleep_for(kPause);
          }
      })
{
}

void CVQHqRecvThread::DecodeMarket(int market, const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        // The lock keeps a snapshot from moving the position between reading and advancing it.
        auto lock = Engine().Lock();
        const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
        const auto saved = Engine().GetLevel2SaveDataHead(market);
        const int received = saved ? saved->total - saved->baseOffset : 0;
        if (!head || head->state == kMarketHeld || head->streamPosition < 0 || head->streamPosition >= received)
            return;
        const int position = head->streamPosition;
        if (DecodeServerStream(market, Engine().GetLevel2SaveData(market, saved->baseOffset + position, kBytesPerRead))
                .length > 0) {
            m_rules[market].OnProgress();
            continue;
        }
        lock.unlock();
        if (m_rules[market].OnStuck(Clock::Ticks(), received))
            m_resend(market, position);
        return;
    }
}

}  // namespace tt::quotes

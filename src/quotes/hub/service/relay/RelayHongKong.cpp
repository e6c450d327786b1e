// What a relay passes on of the Hong Kong brokers: how many orders each has queued, and where it stands in which
// queues. A user of delayed quotes is sent neither, as they would give the live market away.

#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/hub/service/relay/RelaySession.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr int kBrokerIndexSeconds = 2, kBrokerDetailSeconds = 1;
constexpr std::size_t kMostBrokers = 64;
/// Brokers are added to an answer while it is below this.
constexpr std::size_t kDetailBytes = 12288;
constexpr std::uint8_t kSideFlags = 0xC0;

/// The broker's queues, by price, those of the selling side first.
BrokerDetail DetailOf(const VQHQHKBrokerDebug_Index& index, std::vector<VQHQHKBrokerDebug_Packet> queues)
{
    std::ranges::stable_sort(queues, {}, &VQHQHKBrokerDebug_Packet::price);
    BrokerDetail detail{.id = index.broker, .changeValue = index.version};
    for (const std::uint8_t side : {VQHQHKBrokerDebug_Packet::kSellSide, std::uint8_t{0}}) {
        for (const VQHQHKBrokerDebug_Packet& queue : queues) {
            if ((queue.flags & kSideFlags) != side)
                continue;
            detail.entries.push_back(
                {queue.level, queue.flags, static_cast<std::int16_t>(queue.stockNumber), queue.price, queue.count});
            ++(side ? detail.firstCount : detail.secondCount);
        }
    }
    return detail;
}

}  // namespace

void CVQNetFrameProcessor_HQServer::AnswerBrokerIndex(const Packet& request)
{
    Renew(request.head, kBrokerIndexSeconds, [this] {
        std::vector<BrokerCounts> brokers;
        if (!ShowsDelayedHongKong())
            for (const VQHQHKBrokerDebug_Index& entry : m_engine.GetHKBrokerHot())
                brokers.push_back({entry.broker, entry.sellCount, entry.buyCount});
        return brokers.empty() ? Bytes{} : WriteBrokerIndex(brokers);
    });
}

void CVQNetFrameProcessor_HQServer::AnswerBrokerDetails(const Packet& request)
{
    const auto asked = ReadHeaded<BrokerDetailRequest>(request.body);
    if (!asked)
        return;
    ByteReader in(asked->data);
    std::vector<int> brokers;
    while (in.Remaining() >= sizeof(BrokerDetailRequest::Item) && brokers.size() < kMostBrokers)
        brokers.push_back(in.Read<BrokerDetailRequest::Item>().broker);
    const bool variableValues = asked->head.flags & 0x80000000u;
    Renew(request.head, kBrokerDetailSeconds, [this, brokers, variableValues] {
        std::vector<BrokerDetail> details;
        std::size_t bytes = 0;
        for (const int broker : brokers) {
            const std::optional<VQHQHKBrokerDebug_Index> index = m_engine.GetHKBrokerIndex(broker);
            if (ShowsDelayedHongKong() || bytes >= kDetailBytes || !index)
                continue;
            details.push_back(DetailOf(*index, m_engine.GetHKBrokerDebugInfo(broker)));
            bytes += sizeof(BrokerDetailRequest) + details.back().entries.size() * sizeof(VQHQHKBrokerDebug_Packet);
        }
        return details.empty() ? Bytes{} : WriteBrokerDetails(details, variableValues);
    });
}

}  // namespace tt::quotes

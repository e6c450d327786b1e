#pragma once

#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/feed/client/RequestSlots.h"

namespace tt::quotes {

/// Tells the server which securities are watched, and keeps the pages of the lists that it sorts. A subscription
/// leaves out the markets that are not served and returns those that are; it returns 0 before the push has begun.
class Subscriptions {
public:
    explicit Subscriptions(CVQNetFrameProcessor_HQClient& client) : m_client(client) {}

    /// The members of a class.
    std::uint32_t SubscribeStockLists(const VQTradeData_StockClassType& type, RequestId id,
                                      const VQTradeData_RecordTable& members);
    /// The securities that a window shows. Returns only their markets, if there are any.
    std::uint32_t SubscribeQuoteRows(std::span<const SecurityKey> stocks, const GUID& subscriber);
    /// The conditions of the system alarms.
    std::uint32_t SubscribeNamedList(const AlarmSubscription& alarms);
    /// The securities that an alarm document watches.
    std::uint32_t SubscribeMarketLists(std::span<const StockPosition> positions, const GUID& subscriber);
    /// The securities with attention marks.
    std::uint32_t SubscribeCodeList(std::span<const SecurityKey> stocks);
    /// The members of the own indexes, which are wanted every so many seconds.
    void SetPushStockList(std::span<const StockPosition> positions, int seconds);

    /// Asks for the page that a list shows, unless nothing has changed and `again` is false.
    RequestId RequestPriceTable(Requester requester, const winInformation& list, bool again);
    /// All rows of the list, of which those of the received page have their positions; nothing without a page that
    /// has the list's class and order.
    std::optional<std::vector<sort_Table>> GetPriceTableRows(const winInformation& list, RequestId id);
    void OnPriceTable(const feed::Packet& packet);

private:
    std::vector<StockPosition> ServedOf(std::span<const StockPosition> positions) const;
    std::uint32_t SendPositions(feed::MessageType type, feed::SubscriptionHead head,
                                std::span<const StockPosition> served, RequestId id = kNoRequest);
    std::uint32_t Send(feed::MessageType type, ByteView body, RequestId id = kNoRequest);

    CVQNetFrameProcessor_HQClient& m_client;
    bool m_hasPushList = false;
};

}  // namespace tt::quotes

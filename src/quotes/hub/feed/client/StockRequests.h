#pragma once

#include "frameworkapi/quoteengine/Streams.h"
#include "quotes/feedwire/api/StockMessages.h"
#include "quotes/hub/feed/client/RequestSlots.h"

namespace tt::quotes {

/// The stored history from which a period's bars are made, as the `CodeFlag` that marks it as up to date.
std::uint32_t HistoryFlagOf(const datetypedef& period);
/// Whether the server has sent all that the security's history of that kind lacked.
bool IsHistoryReceived(const SecurityKey& stock, std::uint32_t flag);
/// Sets or clears that mark.
void SetHqDataTranslateFlag(const SecurityKey& stock, std::uint32_t flag, bool received = true);

/// What a connection is asked about one security: today's streams, past days and bars. Each request says what the
/// engine holds, so that only the rest is sent. They give `kNoRequest` for a security that is not listed.
class StockRequests {
public:
    explicit StockRequests(CVQNetFrameProcessor_HQClient& client) : m_client(client) {}

    /// Level 0: the quote and the ticks, by one of the four types of tick request.
    RequestId RequestStockTicks(Requester requester, const SecurityKey& stock, feed::MessageType type);
    /// One of today's streams and its continuation; `once` leaves the continuation out.
    RequestId RequestStockDynData(Requester requester, const SecurityKey& stock, StreamKind kind, bool whole,
                                  bool once = false);
    /// The quote, its book and today's minutes.
    RequestId RequestLevel2DynData(Requester requester, const SecurityKey& stock, bool whole);
    /// The saved day of a date or, with the date -1, the newest of the last `days` that is not held.
    RequestId RequestHistoryData(Requester requester, const SecurityKey& stock, SaveKind kind, int date, int days,
                                 bool force = false);
    /// The 30-minute or day bars that are not held.
    RequestId RequestMultiDayData(Requester requester, const SecurityKey& stock, int period, bool force = false);
    /// Whichever of the last two a chart of this period needs.
    RequestId RequestChartHistory(Requester requester, const SecurityKey& stock, const datetypedef& period, bool force);

    void OnStockTicks(const feed::Packet& packet);
    void OnLevel2StockData(const feed::Packet& packet);
    void OnLevel2DynData(const feed::Packet& packet);
    void OnHistoryData(const feed::Packet& packet);
    void OnMultiDayData(const feed::Packet& packet);
    void OnFinanceData(const feed::Packet& packet);

private:
    RequestId SendStreamRequest(RequestSlot& slot, std::string subject, ByteView body, bool force);

    CVQNetFrameProcessor_HQClient& m_client;
};

/// The notice of an answer about a security.
template <class Head>
AnswerNotice NoticeOf(const Head& head)
{
    return {.text = std::string(feed::CodeOf(head)), .code = feed::CodeOf(head), .market = head.market};
}

}  // namespace tt::quotes

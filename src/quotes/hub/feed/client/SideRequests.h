#pragma once

#include "frameworkapi/quoteengine/Level2Statistics.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/feed/client/RequestSlots.h"

namespace tt::quotes {

/// What a connection fetches beside quotes and files: Hong Kong tables, rankings, index members, broadcasts, alarms.
class SideRequests {
public:
    explicit SideRequests(CVQNetFrameProcessor_HQClient& client) : m_client(client) {}

    RequestId RequestHKBrokerIndex(Requester requester, int market, bool flag);
    /// The queues of these brokers; of all when there are none.
    RequestId RequestHKBrokerDetail(Requester requester, std::span<const VQHQHKBrokerDebug_Index> brokers);
    RequestId RequestHKPageTextIndex(Requester requester);
    RequestId RequestHKPageText(Requester requester, int page);
    RequestId RequestHKOptions(Requester requester, std::string_view series);
    void RequestHKMarketTable();
    /// The answer to that.
    const HKMarketTable& GetHKMarketTable() const { return m_hongKongTable; }

    RequestId RequestLevel2Ranking(Requester requester, const KrvLevel2DynStatData_Head& ranking);
    RequestId RequestMarketValue(HWND window, int market, int value);
    RequestId RequestIndexComponents(Requester requester, const SecurityKey& index);
    /// The broadcasts of the day that have not come yet.
    void RequestTitleList();
    void RequestSystemAlarms();

    void OnHongKongAnswer(const feed::Packet& packet);
    void OnLevel2Ranking(ByteView body);
    void OnIndexComponents(const feed::Packet& packet);
    void OnTitleList(const feed::Packet& packet);
    void OnSystemAlarms(ByteView body);

private:
    void PostDone(const feed::Packet& packet);

    CVQNetFrameProcessor_HQClient& m_client;
    HKMarketTable m_hongKongTable;
    RequestId m_titleListRequest = kNoRequest;
    int m_titleVersion = 0;
    int m_titleItem = -1;
};

}  // namespace tt::quotes

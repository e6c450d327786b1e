#include "quotes/hub/feed/client/SideRequests.h"

#include "base/Clock.h"
#include "frameworkapi/framework/View.h"
#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/hub/feed/Broadcasts.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

/// The characters of an option series that name its class and month.
constexpr std::size_t kSeriesKeyLength = 5;

void StoreBrokerIndex(ByteView body)
{
    std::vector<VQHQHKBrokerDebug_Index> brokers;
    for (const auto& [broker, first, second] : ReadBrokerIndex(body))
        brokers.push_back({static_cast<std::int16_t>(broker), static_cast<std::int16_t>(first + second),
                           static_cast<std::int16_t>(first), static_cast<std::int16_t>(second)});
    if (!brokers.empty())
        Engine()._PutHKBrokerIndex(brokers);
}

void StoreBrokerDetails(ByteView body)
{
    for (const BrokerDetail& detail : ReadBrokerDetails(body)) {
        std::vector<VQHQHKBrokerDebug_Packet> queues;
        for (const BrokerDetail::Entry& entry : detail.entries)
            queues.push_back(
                {entry.level, entry.sideFlags, static_cast<std::uint16_t>(entry.value), entry.amount, entry.number});
        if (!queues.empty())
            Engine()._PutHKBrokerDebugInfo(detail.id, detail.changeValue, queues);
    }
}

void StorePageIndex(ByteView body)
{
    if (const auto pages = ReadPageIndex(body); !pages.empty())
        Engine()._PutHKPageTextIndex(pages);
}

void StorePageText(ByteView body)
{
    const PageText text = ReadPageText(body);
    auto page = Engine().GetHKPageText(text.page);
    if (!page)
        return;
    for (const PageText::Line& line : text.lines) {
        page->lineVersions[line.number] = static_cast<std::uint16_t>(line.version);
        page->lines[line.number] = line.text;
    }
    Engine()._PutHKPageText(*page);
}

void StoreOptions(ByteView body)
{
    const OptionQuotes quotes = ReadOptionQuotes(body);
    for (const OptionSide& side : quotes.sides) {
        VQHQHKOptions_Packet option{.series = std::bit_cast<std::array<char, 6>>(quotes.underlying),
                                    .strike = side.option};
        if (side.side >= option.sides.size())
            continue;
        option.sides[side.side] = std::bit_cast<std::array<char, 32>>(side.text);
        Engine().SetHKOptionsData(option, side.side);
    }
}

}  // namespace

RequestId SideRequests::RequestHKBrokerIndex(Requester requester, int market, bool flag)
{
    const BrokerIndexRequest request{.flag = flag, .market = static_cast<std::uint32_t>(market)};
    return m_client.Slots().SendRequest(TELEPACKET_HK_BROKER_INDEX, requester, BytesOf(request));
}

RequestId SideRequests::RequestHKBrokerDetail(Requester requester, std::span<const VQHQHKBrokerDebug_Index> brokers)
{
    std::vector<BrokerDetailRequest::Item> items;
    for (const VQHQHKBrokerDebug_Index& broker : brokers)
        items.push_back({static_cast<std::uint32_t>(broker.version), static_cast<std::uint16_t>(broker.broker)});
    const BrokerDetailRequest request{.count = static_cast<std::uint16_t>(items.size())};
    return m_client.Slots().SendRequest(TELEPACKET_HK_BROKER_DATA, requester, MakeBody(request, BytesOfAll(items)));
}

RequestId SideRequests::RequestHKPageTextIndex(Requester requester)
{
    const PageIndexRequest request{.heldPages = static_cast<std::uint16_t>(Engine().GetHKPageTextIndex().size())};
    return m_client.Slots().SendRequest(TELEPACKET_HK_PAGE_TEXT_INDEX, requester, BytesOf(request));
}

RequestId SideRequests::RequestHKPageText(Requester requester, int page)
{
    PageTextRequest request{.page = static_cast<std::int16_t>(page)};
    if (const auto held = Engine().GetHKPageText(page))
        request.lineVersions = std::bit_cast<std::array<std::int16_t, LinesPerPage>>(held->lineVersions);
    return m_client.Slots().SendRequest(TELEPACKET_HK_PAGE_TEXT, requester, BytesOf(request));
}

RequestId SideRequests::RequestHKOptions(Requester requester, std::string_view series)
{
    series = series.substr(0, kSeriesKeyLength);
    if (series.empty())
        return kNoRequest;
    std::vector<OptionsRequest::Item> items;
    for (const VQHQHKOptions_Packet& option : Engine().GetHKOptionsData()) {
        if (BoundedText(option.series.data(), kSeriesKeyLength) == series && items.size() < OptionsRequest::MostItems)
            items.push_back({ReadRecord<std::uint32_t>(BytesOf(option.sides[0])),
                             ReadRecord<std::uint32_t>(BytesOf(option.sides[1])), option.strike});
    }
    const OptionsRequest request{.count = static_cast<std::uint16_t>(items.size()), .underlying = series};
    return m_client.Slots().SendRequest(TELEPACKET_HK_OPTIONS, requester, MakeBody(request, BytesOfAll(items)));
}

void SideRequests::RequestHKMarketTable()
{
    m_client.Slots().SendRequest(TELEPACKET_HK_MARKET_INFO, {}, BytesOf(MarketInfoRequest{}));
}

RequestId SideRequests::RequestLevel2Ranking(Requester requester, const KrvLevel2DynStatData_Head& ranking)
{
    const RankingRequest request{.market = static_cast<std::uint32_t>(ranking.market),
                                 .valueA = static_cast<std::uint32_t>(ranking.kind),
                                 .valueB = static_cast<std::uint8_t>(ranking.side),
                                 .valueC = ranking.type};
    return m_client.Slots().SendRequest(TELEPACKET_LEVEL2_STATISTICS, requester, BytesOf(request));
}

RequestId SideRequests::RequestMarketValue(HWND window, int market, int value)
{
    const MarketValueRequest request{.market = static_cast<std::uint32_t>(market),
                                     .value = static_cast<std::uint32_t>(value)};
    return m_client.Slots().SendRequest(TELEPACKET_MARKET_VALUE, {window}, BytesOf(request));
}

RequestId SideRequests::RequestIndexComponents(Requester requester, const SecurityKey& index)
{
    const IndexComponentsRequest request{.code = index.code, .market = index.market};
    return m_client.Slots().SendRequest(TELEPACKET_INDEX_COMPONENTS, requester, BytesOf(request));
}

void SideRequests::RequestTitleList()
{
    const TitleListRequest request{.version = m_titleVersion != 0 ? m_titleVersion : Clock::Today(),
                                   .nextItem = m_titleItem};
    m_titleListRequest = m_client.Slots().SendRequest(TELEPACKET_TITLE_LIST, {0, m_titleListRequest}, BytesOf(request));
}

void SideRequests::RequestSystemAlarms()
{
    const std::uint32_t markets = m_client.SiteMarkets();
    if (!(markets & MarketBit(Market::HK)) || (markets & MarketBit(Market::SZ)))
        m_client.SendPacket(TELEPACKET_SYSTEM_ALARMS, SystemAlarmsRequestId, {}, 1);
}

void SideRequests::PostDone(const Packet& packet)
{
    ++DataService().Counters().updates;
    if (const RequestSlot* slot = m_client.Slots().FindAnswerSlot(packet.head))
        m_client.Slots().PostAnswerNotice(FEED_NOTICE_DONE, *slot);
}

void SideRequests::OnHongKongAnswer(const Packet& packet)
{
    switch (packet.head.type) {
    case TELEPACKET_HK_BROKER_INDEX: StoreBrokerIndex(packet.body); break;
    case TELEPACKET_HK_BROKER_DATA: StoreBrokerDetails(packet.body); break;
    case TELEPACKET_HK_PAGE_TEXT_INDEX: StorePageIndex(packet.body); break;
    case TELEPACKET_HK_PAGE_TEXT: StorePageText(packet.body); break;
    case TELEPACKET_HK_OPTIONS: StoreOptions(packet.body); break;
    default: m_hongKongTable = ReadMarketInfo(packet.body);
    }
    PostDone(packet);
}

void SideRequests::OnLevel2Ranking(ByteView body)
{
    if (m_client.Decoder().DecodeDynStatistics(body))
        ++DataService().Counters().updates;
}

void SideRequests::OnIndexComponents(const Packet& packet)
{
    const auto answer = ReadIndexComponents(packet.body);
    if (!answer)
        return;
    std::vector<KrvDynamicData_CSIIndexComponent_Stock> members;
    for (const IndexComponent& member : answer->components)
        members.push_back({member.stock.market, member.stock.code, member.firstValue, member.secondValue});
    Engine().SetLevel2_CSIIndexComponent(answer->head.market.str() + answer->head.code.str(), members);
    PostDone(packet);
}

void SideRequests::OnTitleList(const Packet& packet)
{
    const auto answer = ReadHeaded<TitleListAnswer>(packet.body);
    if (!answer || answer->head.length > answer->data.size() || !m_client.Slots().FindAnswerSlot(packet.head))
        return;
    m_titleVersion = answer->head.version;
    m_titleItem = answer->head.item;
    Broadcasts().Add(m_titleVersion, m_titleItem, answer->data.first(answer->head.length));
    m_client.Afterwards([this, data = answer->data.first(answer->head.length)] {
        AnnounceTitleList(m_titleVersion, m_titleItem, data);
    });
}

void SideRequests::OnSystemAlarms(ByteView body)
{
    const auto answer = ReadHeaded<SystemAlarmsHead>(body);
    if (!answer)
        return;
    const bool kinds = answer->head.content == SystemAlarmsHead::KindList;
    const std::size_t itemSize = kinds ? SystemAlarmsHead::KindSize : SystemAlarmsHead::AlarmSize;
    if (answer->head.count > answer->data.size() / itemSize)
        return;
    const SystemAlarmBlock block{answer->head, answer->data.first(answer->head.count * itemSize)};
    const UINT command = (kinds ? kSystemAlarmKinds : kSystemAlarms) +
                         (m_client.ServesMarketMask(MarketBit(Market::HK)) ? kHongKongAlarmOffset : 0);
    m_client.Afterwards([block, command] {
        SendMessageTo(kSystemAlarmViewId, WM_VQPROCESSOR, command, reinterpret_cast<LPARAM>(&block));
    });
}

}  // namespace tt::quotes

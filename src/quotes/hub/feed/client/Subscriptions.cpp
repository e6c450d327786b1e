#include "quotes/hub/feed/client/Subscriptions.h"

#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::size_t kLongestList = 4096;

/// One holding of an investment list, as it is sent.
struct SentHolding {
    InvestmentRow row;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(SentHolding) == ItemListHead{}.itemSize);

/// What a slot keeps of its list.
struct PriceTable {
    std::optional<std::int32_t> sentListVersion;
    std::optional<PricePage> page;
};

template <class Identity>
ListKey KeyOf(const Identity& identity)
{
    return ReadRecord<ListKey>(BytesOf(identity));
}

}  // namespace

std::vector<StockPosition> Subscriptions::ServedOf(std::span<const StockPosition> positions) const
{
    std::vector<StockPosition> served;
    std::ranges::copy_if(positions, std::back_inserter(served), [&](StockPosition position) {
        return IsMarket(MarketOf(position)) && m_client.ServesMarketMask(MarketBit(MarketOf(position)));
    });
    return served;
}

std::uint32_t Subscriptions::Send(MessageType type, ByteView body, RequestId id)
{
    if (!m_client.Markets().IsPushing())
        return 0;
    m_client.SendPacket(type, m_client.Slots().Owns(id) ? id : m_client.Slots().NewRequestId(), body);
    return m_client.Markets().Served();
}

std::uint32_t Subscriptions::SendPositions(MessageType type, SubscriptionHead head,
                                           std::span<const StockPosition> served, RequestId id)
{
    head.count = static_cast<std::uint32_t>(served.size());
    ByteWriter out;
    out.Write(head);
    EncodePositions(out, served, m_client.PositionForm());
    return Send(type, out.View(), id);
}

std::uint32_t Subscriptions::SubscribeStockLists(const VQTradeData_StockClassType& type, RequestId id,
                                                 const VQTradeData_RecordTable& members)
{
    if (!(type.markets & m_client.Markets().Served()))
        return 0;
    if (members.documentKind == ClassKind::Investment) {
        std::vector<SentHolding> holdings;
        for (const InvestmentRow& row : members.investments | std::views::take(kLongestList))
            holdings.push_back({row});
        const ItemListHead head{.key = KeyOf(type), .count = static_cast<std::uint32_t>(holdings.size())};
        return Send(TELEPACKET_SUBSCRIBE_ITEMS, MakeBody(head, BytesOfAll(holdings)), id);
    }
    const std::span<const StockPosition> positions = members.members[ListKind::Today];
    return SendPositions(TELEPACKET_SUBSCRIBE_LISTS,
                         {.key = KeyOf(type), .option = static_cast<std::uint32_t>(members.documentKind)},
                         ServedOf(positions.first(std::min(positions.size(), kLongestList))), id);
}

std::uint32_t Subscriptions::SubscribeQuoteRows(std::span<const SecurityKey> stocks, const GUID& subscriber)
{
    std::vector<StockPosition> positions;
    for (const SecurityKey& stock : stocks)
        positions.push_back(Engine().SearchStockCode(stock.code, stock.market));
    positions = ServedOf(positions);
    std::uint32_t markets = 0;
    for (const StockPosition position : positions)
        markets |= MarketBit(MarketOf(position));
    const std::uint32_t served = SendPositions(TELEPACKET_QUOTE_ROWS, {.key = KeyOf(subscriber)}, positions);
    return markets != 0 ? markets & served : served;
}

std::uint32_t Subscriptions::SubscribeNamedList(const AlarmSubscription& alarms)
{
    const bool hasClass = alarms.stockClass && !alarms.conditions.empty();
    NamedListHead head{.hasSecondName = hasClass,
                       .securityTypes = alarms.securityTypes,
                       .count = static_cast<std::uint32_t>(alarms.conditions.size())};
    head.name = std::bit_cast<decltype(head.name)>(alarms.document);
    ByteWriter out;
    out.Write(head);
    out.WriteArray(alarms.conditions);
    out.Write(hasClass ? KeyOf(*alarms.stockClass) : ListKey{});
    out.WriteZeros(sizeof(std::uint32_t));
    return Send(TELEPACKET_NAMED_LIST, out.View());
}

std::uint32_t Subscriptions::SubscribeMarketLists(std::span<const StockPosition> positions, const GUID& subscriber)
{
    return SendPositions(TELEPACKET_MARKET_LISTS, {.key = KeyOf(subscriber)}, ServedOf(positions));
}

std::uint32_t Subscriptions::SubscribeCodeList(std::span<const SecurityKey> stocks)
{
    std::vector<CodeListItem> items;
    for (const SecurityKey& stock : stocks) {
        if (m_client.ServesMarket(stock.market))
            items.push_back({.code = stock.code, .market = stock.market});
    }
    return Send(TELEPACKET_CODE_LIST, MakeBody(static_cast<std::uint32_t>(items.size()), BytesOfAll(items)));
}

void Subscriptions::SetPushStockList(std::span<const StockPosition> positions, int seconds)
{
    if (std::exchange(m_hasPushList, !positions.empty()) || m_hasPushList)
        SendPositions(TELEPACKET_PUSH_STOCK_LIST, {.option = static_cast<std::uint32_t>(seconds)}, ServedOf(positions));
}

RequestId Subscriptions::RequestPriceTable(Requester requester, const winInformation& list, bool again)
{
    RequestSlot& slot = m_client.Slots().GetRequestSlot(TELEPACKET_PRICE_TABLE, requester);
    const PriceTableRequest request = MakePriceTableRequest(list);
    if (std::exchange(slot.sent, MakeBody(request)) == MakeBody(request) && !again)
        return slot.Id();
    PriceTable& table = slot.Kept<PriceTable>();
    if (table.page && table.page->head.classType != list.classType)
        table = {};
    const bool serverHasList = std::exchange(table.sentListVersion, list.feedListVersion) == list.feedListVersion;
    return m_client.Slots().SendRequest(
        slot, WritePriceTableRequest(request, serverHasList ? std::span<const StockPosition>() : list.feedList));
}

void Subscriptions::OnPriceTable(const Packet& packet)
{
    if (RequestSlot* slot = m_client.Slots().FindAnswerSlot(packet.head)) {
        slot->Kept<PriceTable>().page = ReadPricePage(packet.body, m_client.PositionForm());
        m_client.Slots().PostAnswerNotice(FEED_NOTICE_DONE, *slot);
        ++DataService().Counters().updates;
    }
}

std::optional<std::vector<sort_Table>> Subscriptions::GetPriceTableRows(const winInformation& list, RequestId id)
{
    RequestSlot* slot = m_client.Slots().Find(id);
    if (!slot || slot->head.type != TELEPACKET_PRICE_TABLE)
        return std::nullopt;
    if (list.orders[ListKind::Today].ByOwnClass())
        return std::nullopt;
    const std::optional<PricePage>& page = slot->Kept<PriceTable>().page;
    const PriceTableRequest wanted = MakePriceTableRequest(list);
    if (!page || list.listKind != ListKind::Today || page->positions.empty() ||
        page->head.classType != wanted.classType || page->head.sortMode != wanted.sortMode ||
        page->head.sortField != wanted.sortField || page->head.direction != wanted.direction)
        return std::nullopt;

    std::vector<sort_Table> rows(std::max<int>(+page->head.totalRows, 0), {.position = kNoPosition});
    for (int row = page->head.firstRow; const StockPosition position : page->positions) {
        if (row >= 0 && row < std::ssize(rows))
            rows[row].position = position;
        ++row;
    }
    return rows;
}

}  // namespace tt::quotes

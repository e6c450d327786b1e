#include "quotes/feedwire/api/PushLists.h"

#include "quotes/feedwire/api/Positions.h"

#include <algorithm>
#include <cstring>

namespace tt::feed {

namespace {

/// Stock lists are named by their first bytes, alarm lists by fewer.
constexpr std::size_t kStockListKey = 20, kAlarmListKey = 16, kWholeKey = sizeof(ListKey);
/// The shortest entry of a code list: a code and a market, and what the client keeps with them.
constexpr std::uint32_t kShortestEntry = 40;
/// Where the positions of a list begin, behind its head.
constexpr std::size_t kPositionsAt = sizeof(SubscriptionHead);
/// Counters beyond a market's stocks, for those that it lists later in the day.
constexpr int kSpareCounters = 64;
/// A value table is made anew when it has less room to spare than this.
constexpr int kSpareValues = 13, kValueRoom = 16;

bool SameKey(const ListKey& one, const ListKey& other, std::size_t bytes)
{
    return std::memcmp(one.data(), other.data(), bytes) == 0;
}

/// The first list with that key; the rest stay, as when they came.
template <class List>
void RemoveFirst(std::vector<List>& lists, const ListKey& key, std::size_t keyBytes, auto&& removing)
{
    const auto found = std::ranges::find_if(lists, [&](const List& list) { return SameKey(list.key, key, keyBytes); });
    if (found == lists.end())
        return;
    removing(*found);
    lists.erase(found);
}

bool InRange(std::uint32_t value, std::uint32_t lowest, std::uint32_t highest)
{
    return value >= lowest && value <= highest;
}

}  // namespace

bool PushLists::Take(const Packet& message, PositionForm form)
{
    const ByteView body = message.body;
    switch (message.head.type) {
    case TELEPACKET_SUBSCRIBE_LISTS: OnStockList(body, form, false); return true;
    case TELEPACKET_QUOTE_ROWS: OnStockList(body, form, true); return true;
    case TELEPACKET_NAMED_LIST: OnAlarmList(body); return true;
    case TELEPACKET_PRIORITY_LIST: OnPriorityList(body, form); return true;
    case TELEPACKET_MARKET_LISTS: OnRotatingList(body, form); return true;
    case TELEPACKET_CODE_LIST: OnCodeValueList(body); return true;
    case TELEPACKET_PUSH_STOCK_LIST: OnPushList(body, form); return true;
    case TELEPACKET_SUBSCRIBE_ITEMS: OnCodeList(body); return true;
    default: return false;
    }
}

std::optional<StockList> PushLists::ReadStockList(ByteView body, PositionForm form, std::uint32_t mostPositions) const
{
    const auto head = ReadRecord<SubscriptionHead>(body);
    const std::uint32_t count = std::min(+head.count, mostPositions);
    if (!InRange(count, 1, kLongestList) || body.size() < kPositionsAt)
        return std::nullopt;
    // A list that runs past the end of its message is not taken: its stocks cannot be known.
    ByteReader in(body.subspan(kPositionsAt));
    StockList list{.positions = DecodePositions(in, static_cast<int>(count), form)};
    if (!in.Ok())
        return std::nullopt;
    list.key = head.key;
    for (const StockPosition position : list.positions)
        if (IsMarket(MarketOf(position)))
            list.markets |= MarketBit(MarketOf(position));
    return list;
}

void PushLists::OnStockList(ByteView body, PositionForm form, bool watched)
{
    ++m_version;
    const auto key = ReadRecord<SubscriptionHead>(body).key;
    std::vector<StockList>& lists = watched ? m_watchedLists : m_stockLists;
    RemoveFirst(lists, key, kStockListKey, [&](const StockList& old) {
        if (watched)
            std::ranges::for_each(old.positions, [this](StockPosition p) { Unwatch(p); });
    });
    std::optional<StockList> list = ReadStockList(body, form);
    if (!list)
        return;
    if (watched)
        std::ranges::for_each(list->positions, [this](StockPosition p) { Watch(p); });
    lists.push_back(std::move(*list));
}

void PushLists::OnPriorityList(ByteView body, PositionForm form)
{
    ++m_version;
    RemoveFirst(m_priorityLists, ReadRecord<SubscriptionHead>(body).key, kWholeKey, [](const StockList&) {});
    if (std::optional<StockList> list = ReadStockList(body, form))
        m_priorityLists.push_back(std::move(*list));
}

// A rotating list that claims more stocks than its message holds in the old form is cut to what is there.
void PushLists::OnRotatingList(ByteView body, PositionForm form)
{
    ++m_version;
    RemoveFirst(m_rotatingLists, ReadRecord<SubscriptionHead>(body).key, kWholeKey, [](const RotatingList&) {});
    const std::size_t room = body.size() > kPositionsAt ? (body.size() - kPositionsAt) / sizeof(std::uint16_t) : 0;
    if (std::optional<StockList> list = ReadStockList(body, form, static_cast<std::uint32_t>(room)))
        m_rotatingLists.push_back({std::move(*list)});
}

void PushLists::OnAlarmList(ByteView body)
{
    ++m_version;
    const auto head = ReadRecord<NamedListHead>(body);
    const ListKey key = ReadRecord<ListKey>(body.first(std::min(body.size(), kAlarmListKey)));
    RemoveFirst(m_alarmLists, key, kAlarmListKey, [](const AlarmList&) {});
    if (!InRange(head.count, 1, kMostAlarmItems))
        return;
    ByteReader in(body);
    in.Skip(sizeof(NamedListHead));
    AlarmList list{.items = in.ReadArray<SysAlarmParameter>(head.count)};
    if (head.hasSecondName != 0)
        list.secondKey = in.Read<ListKey>();
    if (!in.Ok())
        return;
    list.key = ReadRecord<ListKey>(body);
    list.key[offsetof(NamedListHead, hasSecondName) / sizeof(std::uint32_t)] = 0;
    m_alarmLists.push_back(std::move(list));
}

void PushLists::OnPushList(ByteView body, PositionForm form)
{
    ++m_version;
    m_pushList = {};
    std::optional<StockList> list = ReadStockList(body, form);
    if (!list)
        return;
    m_pushList.positions = std::move(list->positions);
    const auto asked = static_cast<std::int32_t>(ReadRecord<SubscriptionHead>(body).option);
    m_pushList.seconds = std::clamp(asked, PushList::kShortest, PushList::kLongest);
}

void PushLists::OnCodeList(ByteView body)
{
    ++m_version;
    const auto head = ReadRecord<ItemListHead>(body);
    RemoveFirst(m_codeLists, head.key, kWholeKey, [](const CodeList&) {});
    if (!InRange(head.count, 1, kLongestList) || !InRange(head.itemSize, kShortestEntry, CodeList::kEntrySize))
        return;
    CodeList list{.key = head.key};
    ByteReader in(body);
    in.Seek(head.headLength);
    for (std::uint32_t n = 0; n < head.count && in.Ok(); ++n) {
        const ByteView entry = in.ReadBytes(head.itemSize);
        if (!in.Ok())
            break;
        CodeList::Entry kept;
        std::ranges::copy(entry, kept.bytes.begin());
        const auto item = ReadRecord<InvestmentRow>(entry);
        kept.position = m_engine.SearchStockCode(item.code.view(), item.market.view());
        list.entries.push_back(kept);
    }
    // A list cut short keeps the entries that came whole.
    if (!list.entries.empty())
        m_codeLists.push_back(std::move(list));
}

void PushLists::OnCodeValueList(ByteView body)
{
    ++m_version;
    for (std::vector<std::int8_t>& values : m_values)
        std::ranges::fill(values, 0);
    ByteReader in(body);
    const auto count = in.Read<std::uint32_t>();
    if (!InRange(count, 0, kLongestList))
        return;
    const std::size_t whole = std::min<std::size_t>(count, in.Remaining() / sizeof(CodeListItem));
    for (const CodeListItem& item : in.ReadArray<CodeListItem>(whole)) {
        const StockPosition position = m_engine.SearchStockCode(item.code.view(), item.market.view());
        const int market = MarketOf(position);
        if (position == kNoPosition || !IsMarket(market))
            continue;
        std::vector<std::int8_t>& values = m_values[static_cast<std::size_t>(market)];
        const int stocks = m_engine.GetStockItems(market);
        if (std::ssize(values) < stocks + kSpareValues)
            values.assign(static_cast<std::size_t>(stocks + kValueRoom), 0);
        if (IndexOf(position) < std::ssize(values))
            values[static_cast<std::size_t>(IndexOf(position))] = item.value;
    }
}

std::int8_t PushLists::ValueOf(StockPosition position) const
{
    const int market = MarketOf(position);
    if (!IsMarket(market))
        return 0;
    const std::vector<std::int8_t>& values = m_values[static_cast<std::size_t>(market)];
    return IndexOf(position) < std::ssize(values) ? values[static_cast<std::size_t>(IndexOf(position))] : 0;
}

void PushLists::ResetSubscriptions(int market)
{
    ++m_version;
    const auto inMarket = [market](StockPosition position) { return market < 0 || MarketOf(position) == market; };
    const auto dropMarket = [&](auto& lists) {
        for (auto& list : lists)
            std::erase_if(list.positions, inMarket);
        std::erase_if(lists, [](const auto& list) { return list.positions.empty(); });
    };
    if (market < 0) {
        m_stockLists.clear();
        m_watchedLists.clear();
        m_priorityLists.clear();
        m_rotatingLists.clear();
        m_alarmLists.clear();
        m_codeLists.clear();
        m_pushList = {};
        for (int each = 0; each < kMarketCount; ++each)
            ResetSubscriptions(each);
        return;
    }
    dropMarket(m_stockLists);
    dropMarket(m_watchedLists);
    dropMarket(m_priorityLists);
    dropMarket(m_rotatingLists);
    std::erase_if(m_pushList.positions, inMarket);
    for (CodeList& list : m_codeLists)
        for (CodeList::Entry& entry : list.entries)
            if (inMarket(entry.position))
                entry.position = kNoPosition;
    if (IsMarket(market)) {
        m_watchers[static_cast<std::size_t>(market)].clear();
        m_values[static_cast<std::size_t>(market)].clear();
    }
}

std::int16_t* PushLists::CounterOf(StockPosition position)
{
    const int market = MarketOf(position), index = IndexOf(position);
    if (!IsMarket(market) || index < kFirstStockIndex)
        return nullptr;
    std::vector<std::int16_t>& counters = m_watchers[static_cast<std::size_t>(market)];
    if (counters.empty())
        counters.resize(static_cast<std::size_t>(m_engine.GetStockItems(market) + kSpareCounters + kFirstStockIndex));
    return index < std::ssize(counters) ? &counters[static_cast<std::size_t>(index)] : nullptr;
}

int PushLists::Watchers(StockPosition position) const
{
    const int market = MarketOf(position), index = IndexOf(position);
    if (!IsMarket(market))
        return 0;
    const std::vector<std::int16_t>& counters = m_watchers[static_cast<std::size_t>(market)];
    return index >= 0 && index < std::ssize(counters) ? counters[static_cast<std::size_t>(index)] : 0;
}

void PushLists::Watch(StockPosition position)
{
    if (std::int16_t* counter = CounterOf(position)) {
        *counter = static_cast<std::int16_t>(std::max<int>(*counter, 0) + 1);
        ++m_version;
    }
}

void PushLists::Unwatch(StockPosition position)
{
    if (std::int16_t* counter = CounterOf(position); counter && *counter > 0) {
        --*counter;
        ++m_version;
    }
}

std::optional<std::vector<StockPosition>> PushLists::FindListByKey(const VQTradeData_StockClassType& type) const
{
    const auto key = ReadRecord<ListKey>(BytesOf(type));
    for (const StockList& list : m_stockLists)
        if (SameKey(list.key, key, kPageKeyBytes))
            return list.positions;
    for (const CodeList& list : m_codeLists) {
        if (!SameKey(list.key, key, kPageKeyBytes))
            continue;
        std::vector<StockPosition> known;
        for (const CodeList::Entry& entry : list.entries)
            if (entry.position != kNoPosition)
                known.push_back(entry.position);
        return known;
    }
    return std::nullopt;
}

}  // namespace tt::feed

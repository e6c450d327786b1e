#include "quotes/hub/feed/client/MarketSync.h"

#include "base/Log.h"
#include "base/Memory.h"
#include "quotes/feedwire/api/Level1Blocks.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/client/BaseDataFiles.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/MarketLevels.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::uint32_t kAllMarkets = (1u << kMarketCount) - 1;
constexpr int kHighestLevel = 2;
constexpr std::size_t kLargestPackedTable = 16 << 20;
constexpr int kMostTableAttempts = 3;
/// Others may have the engine's lock after so many of a push's records, which take some tenths of a millisecond.
constexpr int kBlocksPerTurn = 32;

exchange_time DefaultSessions(int market)
{
    switch (market) {
    case Market::HK: return {2, 0, {600, 870}, {750, 960}};
    case Market::SP: return {3, 0, {540, 630, 810}, {615, 690, 900}};
    case Market::CF: return {2, 0, {555, 780}, {690, 915}};
    default: return {2, 0, {570, 780}, {690, 900}};
    }
}

Level2TableRequest MakeLevel2TableRequest(int market)
{
    Level2TableRequest request{.marketNumber = static_cast<std::uint32_t>(market),
                               .market = Engine().GetExchangeFileFlag(market)};
    if (const VQHQDynamic_Head* head = Engine().GetDynDataHead(market)) {
        const TableVersion held = VersionOf(*head);
        request.date = held.date;
        request.stockCount = held.stockCount;
        request.stamp = held.stamp;
        request.loadCount = Engine().GetLastLoadTimes(market);
        request.calendar = std::bit_cast<FixedText<16>>(head->sourceWords);
    }
    return request;
}

PlainTableRequest MakePlainTableRequest(int market)
{
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
    if (!head)
        return {};
    return {.version = VersionOf(*head),
            .loadCount = static_cast<std::uint32_t>(Engine().GetLastLoadTimes(market)),
            .market = Engine().GetExchangeFileFlag(market),
            .calendar = head->sourceWords,
            .tradingTimes = head->sourceText,
            .endOfData = head->endOfData};
}

/// The table, still without codes, that the first chunk of a plain one describes.
Level2CodeTable BeginPlainTable(const PlainTableChunk& chunk)
{
    const MarketSetup& setup = chunk.setup;
    Level2CodeTable table;
    table.date = static_cast<std::int32_t>(chunk.version.date);
    table.tableStamp = static_cast<std::int32_t>(chunk.version.stamp);
    table.kind = setup.bookDepth;
    table.marketFlags = setup.bookFlags;
    table.sourceWords = setup.constants.calendar;
    if (setup.constants.times[0] > 0)
        std::copy_n(setup.constants.times.begin(), std::min(table.dayPeriods.size(), setup.constants.times.size()),
                    table.dayPeriods.begin());
    if (setup.sessions.size() <= table.sessions.starts.size()) {
        for (const MarketSetup::Session& session : setup.sessions) {
            table.sessions.starts[table.sessions.count] = session.open;
            table.sessions.ends[table.sessions.count++] = session.close;
        }
    }
    return table;
}

VQStockCode_Receive ToReceivedCode(const PlainCode& plain)
{
    VQStockCode_Receive code;
    code.code = plain.code;
    code.name = plain.name;
    code.type = plain.type;
    code.decimals = plain.decimals;
    code.lotSize = static_cast<std::int32_t>(plain.lotSize);
    return code;
}

/// True when securities came or went. The market's files are saved by the caller.
bool ApplyMarketCodeTable(int market, Level2CodeTable& table)
{
    CVQTradeData& engine = Engine();
    if (table.sessions.count < 1 || table.sessions.count > std::ssize(table.sessions.starts) ||
        table.sessions.ends[0] == 0)
        table.sessions = DefaultSessions(market);
    LogInfo("%s 本地文件日期:%d; 传送行情日期:%d", engine.GetExchangeName(market), engine.GetDataDate(market),
            table.date);
    engine.SetClearDataFlag(market, true);
    const bool positionsChanged = engine.ApplyCodeTable(market, table);
    engine.SetClearDataFlag(market, false);
    return positionsChanged;
}

}  // namespace

std::vector<int> MarketsOf(std::uint32_t mask)
{
    std::vector<int> markets;
    for (int market = 0; market < kMarketCount; ++market) {
        if (mask & MarketBit(market))
            markets.push_back(market);
    }
    return markets;
}

void ApplyMarketCodeTables(std::map<int, Level2CodeTable> tables)
{
    if (tables.empty())
        return;
    PauseCustomIndex();
    // The block indexes come last: their members are the other markets' securities.
    auto blockIndexes = tables.extract(Market::HZ);
    bool positionsChanged = false;
    bool newDay = false;
    std::vector<int> toSave;
    const auto apply = [&](int market, Level2CodeTable& table) {
        positionsChanged |= ApplyMarketCodeTable(market, table);
        if (table.writeMarketFile)
            toSave.push_back(market);
    };
    for (auto& [market, table] : tables) {
        newDay |= Engine().GetDataDate(market) != table.date;
        apply(market, table);
    }
    if (blockIndexes) {
        apply(Market::HZ, blockIndexes.mapped());
        Engine().SetVQIndexStockCodeRecordTable(Market::HZ, GetIndexClasses(Market::HZ));
    }
    // The window thread goes on while the disk takes the days, the code tables and the settings, in this order.
    Feed().Stores().Add([toSave = std::move(toSave)] {
        for (const int market : toSave) {
            if (const Status written = Engine().WriteHQDataToFile(market); !written)
                LogError("%s", written.Reason());
        }
        if (const Status saved = Engine()._SaveSystemSet(); !saved)
            LogError("%s", saved.Reason());
    });
    ++DataService().Counters().updates;
    NotifyCodeTablesChanged(positionsChanged);
    // The streams of the day before are gone.
    if (newDay)
        ReturnFreeMemory();
}

void MarketSync::SetServed(std::uint32_t markets)
{
    m_served = markets & kAllMarkets;
}

void MarketSync::RequestSystemSettings()
{
    m_settingsReceived = false;
    m_client.SendPacket(TELEPACKET_SYSTEM_SETTINGS, m_client.Slots().IdBase());
}

std::uint32_t MarketSync::GrantedMarkets(const SystemSettings& settings) const
{
    const std::uint32_t kinds = m_client.GetHongKongRights().kinds;
    const bool onlyThoseInUse = DataService().Setup().mode == DataMode::MemoryService;
    const bool hasLevels = std::ranges::any_of(settings.markets, &SystemSettings::Market::level);
    std::uint32_t granted = 0;
    for (const SystemSettings::Market& market : settings.markets) {
        // One connection cannot push both forms of record.
        if (!IsMarket(market.number) || market.level > kHighestLevel || (hasLevels && market.level == 0))
            continue;
        const VQKrvSystemSet_SSE& set = Engine().MarketSet(market.number);
        if (!set.local && !set.flag.empty() && (set.inUse || !onlyThoseInUse))
            granted |= MarketBit(market.number);
    }
    if (!(kinds & (HongKongRights::Stocks | HongKongRights::Warrants | HongKongRights::System)))
        granted &= ~MarketBit(Market::HK);
    if (!(kinds & HongKongRights::Forex))
        granted &= ~MarketBit(Market::KF);
    return granted;
}

void MarketSync::SetUpMarket(const SystemSettings::Market& market)
{
    CVQTradeData& engine = Engine();
    const bool wasInUse = engine.SetMarketInUse(market.number, true);
    engine.SetDataLevel(market.number, market.level);
    SetDynDataLevel(engine.GetExchangeFileFlag(market.number), market.level);
    if (!wasInUse)
        engine.OpenMb1900RTFile(market.number);

    // A server that only delivers class files has no table of block indexes: that is made here, from those files.
    if (market.number == SystemSettings::ClassMarket && market.version == TableVersion())
        return;
    const VQHQDynamic_Head* head = engine.GetDynDataHead(market.number);
    if (!head || VersionOf(*head) != market.version || engine.GetClearDataFlag(market.number))
        m_stale |= MarketBit(market.number);
}

void MarketSync::OnSystemSettings(ByteView body)
{
    auto settings = ReadSystemSettings(body);
    if (!settings || m_settingsReceived || m_client.GetLoginResult() != LoginState::Accepted)
        return;
    m_served = (m_served & ~m_plain) | (GrantedMarkets(*settings) & m_plain);
    m_stale = 0;
    for (const SystemSettings::Market& market : settings->markets) {
        if (IsMarket(market.number) && (m_served & m_plain & MarketBit(market.number)))
            SetUpMarket(market);
    }
    RequestBaseDataFiles(m_client, *settings);
    m_settingsReceived = true;
    m_tablesComplete = false;
    if (m_stale == 0)
        OnReceiveStockCodeOver();
}

bool MarketSync::RequestStaleTables()
{
    for (const int market : MarketsOf(m_stale))
        RequestMarketSync(market);
    return std::exchange(m_stale, 0) != 0;
}

void MarketSync::RequestMarketSync(int market)
{
    Download& download = m_downloads[market];
    download = {.attempts = download.attempts + 1};
    const int id = m_client.Slots().IdBase() + market;
    if (download.attempts > kMostTableAttempts)
        m_client.CloseFor(CloseReason::NewCodeTables);
    else if (Engine().GetDataLevel(market) > 0)
        m_client.SendPacket(TELEPACKET_CODE_TABLE_L2, id, BytesOf(MakeLevel2TableRequest(market)));
    else
        m_client.SendPacket(TELEPACKET_CODE_TABLE_PLAIN, id, BytesOf(MakePlainTableRequest(market)));
}

void MarketSync::OnCodeTableChunk(const Packet& packet)
{
    const int market = packet.head.Market();
    const auto download = m_downloads.find(market);
    if (download == m_downloads.end())
        return;
    const auto chunk = ReadPlainTableChunk(packet.body);
    if (chunk && chunk->first == PlainTableChunk::NoTable)
        return CompleteTable(market, std::nullopt);

    Level2CodeTable& table = download->second.table;
    if (chunk && chunk->first == 0)
        table = BeginPlainTable(*chunk);
    // What is left of a table that was given up is passed over, until the next one begins.
    if (chunk && chunk->first > 0 && table.codes.empty())
        return;
    if (!chunk || chunk->first != std::ssize(table.codes))
        return RequestMarketSync(market);
    std::ranges::transform(chunk->codes, std::back_inserter(table.codes), ToReceivedCode);
    if (std::ssize(table.codes) == chunk->total)
        CompleteTable(market, std::move(table));
}

void MarketSync::OnLevel2CodeTableChunk(ByteView body)
{
    const auto chunk = ReadHeaded<Level2TableChunk>(body);
    const auto download = chunk ? m_downloads.find(static_cast<int>(chunk->head.market)) : m_downloads.end();
    if (download == m_downloads.end())
        return;
    const int market = download->first;
    const Level2TableChunk& head = chunk->head;
    if (head.offset == Level2TableChunk::NoTable)
        return CompleteTable(market, std::nullopt);

    Bytes& packed = download->second.packed;
    if (head.offset == 0)
        packed.clear();
    else if (packed.empty())
        return;
    if (head.offset != std::ssize(packed) || head.length > chunk->data.size() || head.total > kLargestPackedTable ||
        packed.size() + head.length > head.total)
        return RequestMarketSync(market);
    packed.insert(packed.end(), chunk->data.begin(), chunk->data.begin() + head.length);
    if (packed.size() < head.total)
        return;
    if (auto table = DecompressLevel2CodeTable(packed))
        CompleteTable(market, std::move(table));
    else
        RequestMarketSync(market);
}

void MarketSync::CompleteTable(int market, std::optional<Level2CodeTable> table)
{
    if (table && !table->codes.empty())
        m_tables[market] = std::move(*table);
    m_downloads.erase(market);
    if (m_downloads.empty())
        OnReceiveStockCodeOver();
}

void MarketSync::OnReceiveStockCodeOver()
{
    m_client.Afterwards([this] {
        ApplyMarketCodeTables(std::exchange(m_tables, {}));
        const auto lock = LockFeed();
        m_tablesComplete = true;
        Feed().OnReceiveStockCodeOver(m_served & m_plain);
    });
}

void MarketSync::RequestQuotes(bool updatesOnly)
{
    std::uint32_t withLevels = 0;
    for (const int market : MarketsOf(m_served & m_plain)) {
        if (Engine().GetDataLevel(market) > 0)
            withLevels |= MarketBit(market);
        else if (m_pushing)
            continue;
        else if (updatesOnly)
            RequestMarketUpdate(market);
        else
            RequestMarketRefresh(market);
    }
    if (withLevels != 0)
        m_client.SendPacket(TELEPACKET_MARKET_STATISTICS, m_client.Slots().IdBase(), BytesOf(std::uint8_t{0}),
                            withLevels);
    m_pushing = true;
}

void MarketSync::RequestMarketRefresh(int market)
{
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
    const std::uint8_t endOfData = head ? head->endOfData : 0;
    m_client.SendPacket(TELEPACKET_MARKET_REFRESH, m_client.Slots().IdBase() + market, BytesOf(endOfData));
}

void MarketSync::RequestMarketUpdate(int market)
{
    m_client.SendPacket(TELEPACKET_MARKET_UPDATE, m_client.Slots().IdBase() + market);
}

void MarketSync::ReloadMarkets(std::uint32_t markets)
{
    const auto lock = Engine().Lock();
    for (const int market : MarketsOf(markets & m_served)) {
        if (const auto head = Engine().ChangeDynDataHead(market)) {
            head->tableStamp = -1;
            m_client.CloseFor(CloseReason::Clearing);
        }
    }
}

void MarketSync::OnDynRecords(const Packet& packet)
{
    const int market = packet.head.Market();
    if (!IsMarket(market) || !(m_served & MarketBit(market)))
        return;
    m_client.Decode([market, body = Bytes(packet.body.begin(), packet.body.end())](const auto& turn) {
        auto lock = Engine().Lock();
        if (!turn(lock) || !Engine().GetDynDataHead(market))
            return;
        ServiceCounters& counters = DataService().Counters();
        ByteReader in(body);
        const int count = in.Read<DynRecordsHead>().count;
        if (count == DynRecordsHead::EndOfData) {
            Engine().ChangeDynDataHead(market)->endOfData = 1;
            counters.marketReady[market] = true;
            ++counters.streamMessages[market];
        }
        for (int block = 0; block < count && !in.AtEnd(); ++block) {
            if (block > 0 && block % kBlocksPerTurn == 0 && !turn(lock))
                return;
            const DecodedBlock decoded = DecodeDynRecordBlock(Engine(), in.Rest(), market);
            if (decoded.length == 0)
                break;
            in.Skip(decoded.length);
        }
        ++counters.updates;
    });
}

void MarketSync::OnMarketStatistics(ByteView body)
{
    if (!m_tablesComplete)
        return;
    m_client.Decode([&decoder = m_client.Decoder(), body = Bytes(body.begin(), body.end())](const auto& turn) {
        if (decoder.DecodePush(body, turn) > 0)
            ++DataService().Counters().updates;
    });
}

}  // namespace tt::quotes

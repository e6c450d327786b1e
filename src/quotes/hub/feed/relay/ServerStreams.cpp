#include "quotes/hub/feed/relay/ServerStreams.h"

#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/feedwire/api/Snapshot.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/relay/RelayClient.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::int64_t kLargestTable = 16 << 20;
constexpr int kMostBadMessages = 3, kMostRepeats = 5;
/// A stream that has run further than this is not fetched from its start again.
constexpr int kLongestReload = 4 << 20;
constexpr int kDamaged = -2;
/// Those who wait for the engine's lock go first after each such part of a stream or snapshot: a market's snapshot
/// or a long burst of records takes tens of milliseconds.
constexpr std::size_t kBytesPerTurn = 16 << 10;
constexpr int kSnapshotRecordsPerTurn = 256;

std::string_view FlagOf(int market)
{
    return Engine().GetExchangeFileFlag(market);
}

void ApplySnapshotRecord(int market, const SnapshotRecord& snapshot)
{
    CVQTradeData& engine = Engine();
    const KrvDynamicData_Packet& record = snapshot.record;
    StockPosition position = MakePosition(market, snapshot.index);
    if (RowOf(position) >= engine.GetStockItems(market))
        position = engine.InsertCodeToTable(market, {.code = record.code,
                                                     .name = record.name,
                                                     .secondName = record.secondName,
                                                     .type = record.type,
                                                     .decimals = record.decimals,
                                                     .lotSize = record.lotSize});
    engine.OnProcessorKrvDynamicData(position, record);
    if (engine.GetDataLevel(market) < 2 || IsIndex(record.type))
        return;
    if (engine.GetDynDataHead(market)->flags & VQHQDynamic_Head::kQueuePerLevel)
        engine.SetVQStockDynData_AB200(position, snapshot.deepQueues);
    else
        engine.OnWriteKrvDynOrderQueueDataAB50(position, record.queues);
    if (record.lastStep.price != 0)
        engine.OnWriteKrvDynStepData(position, record.lastStep);
}

}  // namespace

ServerStreams::~ServerStreams()
{
    // The receiving worker posts to this one.
    m_thread.reset();
    m_worker.CloseThread();
}

void ServerStreams::Start(std::uint32_t markets, bool saves)
{
    const bool decodedAside = saves && DataService().Setup().splitReceiveThread;
    m_worker.CreateThread();
    m_worker.Post([this, markets, saves, decodedAside, idBase = m_client.Slots().IdBase(),
                   shortHeads = GetPrivateProfileInt_UserDef("ReceiveHQ_79") != 0] {
        m_saves = saves;
        m_decodedAside = decodedAside;
        m_idBase = idBase;
        m_shortStateHeads = shortHeads;
        for (const int market : MarketsOf(markets))
            RequestCodeTable(market, Mode::Continue);
    });
    if (!decodedAside)
        return;
    m_thread.emplace(markets, [this](int market, int position) {
        m_worker.Post([=, this] {
            m_client.PostStatusLine(Format("数据有误，请求重传当前数据传送(%d %d)!", market, position));
            RequestSnapshot(market);
        });
    });
}

void ServerStreams::Take(const Packet& packet)
{
    // Nothing is asked for before the start.
    if (m_worker.IsRunning())
        m_worker.Post([this, message = Message{packet.head.type, ToBytes(packet.body)}]() mutable {
            Receive(std::move(message));
        });
}

void ServerStreams::Receive(Message message)
{
    // A clearing closes the link: nothing that came before it may reach the fresh market.
    if (m_client.IsClosing())
        return;
    if (m_waiting)
        return m_waiting->push_back(std::move(message));
    if (message.type == TELEPACKET_CODE_TABLE)
        OnServerCodeTableChunk(message.body);
    else
        OnDynData(message.body);
}

void ServerStreams::Send(MessageType type, int market, Bytes body) const
{
    PostToUiThread([this, client = m_client.weak_from_this(), type, id = m_idBase + market, body = std::move(body)] {
        if (client.expired())
            return;
        const auto lock = LockFeed();
        m_client.SendPacket(type, id, body);
    });
}

SaveState ServerStreams::StateOf(int market, bool withHead) const
{
    const Mode mode = m_streams.at(market).mode;
    const auto lock = Engine().Lock();
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
    SaveState state = head && withHead ? KeptSaveState(market, *head) : SaveState{.market = market};
    if (mode == Mode::Current)
        state.snapshot = SaveState::Always;
    if (!head || !withHead)
        return state;
    state.position = state.pieceLength = mode == Mode::Reload ? 0 : head->streamPosition;
    if (mode == Mode::Continue) {
        state.snapshot = m_client.Settings().snapshot;
        state.snapshotKilobytes = m_client.Settings().snapshotKilobytes;
    }
    return state;
}

void ServerStreams::RequestCodeTable(int market, Mode mode)
{
    Stream& stream = m_streams[market];
    stream = {.mode = mode, .awaitsTable = true, .ignored = true, .repeats = stream.repeats};
    SaveState state = StateOf(market, mode == Mode::Continue || mode == Mode::Resume);
    if (m_shortStateHeads)
        state.headLength = SaveState::ShortLength;
    Send(TELEPACKET_CODE_TABLE, market, ToBytes(BytesOf(state).first(state.headLength)));
    m_client.PostStatusLine(Format("请求 %s 代码表!(%d,%d)", FlagOf(market), state.date, state.recordCount));
}

void ServerStreams::RequestDynData(int market)
{
    m_streams.at(market).unparsed.clear();
    const SaveState state = StateOf(market, true);
    Send(TELEPACKET_DYN_DATA, market, ToBytes(BytesOf(state)));
    m_client.PostStatusLine(Format("请求动态数据: mkt=%d pos=%d, snapshot=%d", market, state.position, state.snapshot));
}

void ServerStreams::RequestSnapshot(int market)
{
    Stream& stream = m_streams.at(market);
    stream = {.mode = Mode::Current, .ignored = true, .repeats = stream.repeats};
    RequestDynData(market);
}

void ServerStreams::OnServerCodeTableChunk(ByteView body)
{
    const auto chunk = ReadHeaded<SaveState>(body);
    const auto found = chunk ? m_streams.find(+chunk->head.market) : m_streams.end();
    if (found == m_streams.end() || !found->second.awaitsTable)
        return;
    const SaveState& head = chunk->head;
    Bytes& table = found->second.table;
    const std::int64_t total = std::int64_t{head.saveHeadLength} + head.tableLength;
    const ByteView piece = ByteReader(chunk->data).ReadBytes(static_cast<std::uint32_t>(head.pieceLength));
    // An empty piece says that the table held is the server's.
    if (head.pieceLength != 0) {
        if (piece.empty() || head.position != std::ssize(table) || total > kLargestTable ||
            std::ssize(table) + head.pieceLength > total)
            return;
        table.insert(table.end(), piece.begin(), piece.end());
        if (std::ssize(table) < total)
            return;
    }
    found->second.awaitsTable = false;
    if (std::ranges::none_of(m_streams | std::views::values, &Stream::awaitsTable))
        ApplyTables();
}

void ServerStreams::ApplyTables()
{
    auto tables = std::make_shared<std::map<int, Level2CodeTable>>();
    for (auto& [market, stream] : m_streams) {
        ByteReader in(stream.table);
        in.Seek(ReadRecord<SavedStreamHead>(stream.table).length + SavedStreamHead::TableMarkLength);
        if (auto table = DecompressLevel2CodeTable(in.Rest())) {
            m_client.PostStatusLine(
                Format("接收到 %s 代码表!(%d/%d)", FlagOf(market), table->codes.size(), stream.table.size()));
            (*tables)[market] = std::move(*table);
        } else {
            stream.table.clear();
        }
    }
    m_waiting.emplace();
    PostToUiThread([this, client = m_client.weak_from_this(), tables] {
        if (client.expired())
            return;
        ApplyMarketCodeTables(std::move(*tables));
        m_worker.Post([this] { OnTablesApplied(); });
    });
}

void ServerStreams::OnTablesApplied()
{
    for (auto& [market, stream] : m_streams) {
        const auto engineLock = Engine().Lock();
        if (!Engine().GetDynDataHead(market) || !stream.ignored)
            continue;
        if (const Bytes table = std::exchange(stream.table, {}); !table.empty()) {
            const auto saved = ReadRecord<SavedStreamHead>(table);
            {
                const auto head = Engine().ChangeDynDataHead(market);
                head->streamState[HeadLength] = saved.length;
                std::ranges::copy(saved.words, head->streamState.begin() + TableLength);
                head->streamPosition = 0;
            }
            if (m_saves)
                Engine().InitilizeServerDataSave(market, table);
        }
        stream.ignored = false;
        RequestDynData(market);
        m_client.PostStatusLine(
            Format(stream.mode == Mode::Continue ? "请求 %s 动态行情!" : "重新请求 %s 动态行情!", FlagOf(market)));
    }
    std::uint32_t markets = 0;
    for (const int market : m_streams | std::views::keys)
        markets |= MarketBit(market);
    PostToUiThread([this, client = m_client.weak_from_this(), markets] {
        if (client.expired())
            return;
        const auto lock = LockFeed();
        m_client.Markets().SetCodeTablesComplete();
        Feed().OnReceiveStockCodeOver(markets);
    });
    // In the order in which they came, which a message among them that completes the tables again also keeps.
    std::vector<Message> waiting = std::move(*m_waiting);
    m_waiting.reset();
    for (Message& message : waiting)
        Receive(std::move(message));
}

void ServerStreams::OnDynData(ByteView body)
{
    const auto answer = ReadHeaded<DynDataAnswer>(body);
    const auto found = answer ? m_streams.find(static_cast<int>(answer->head.market)) : m_streams.end();
    if (found == m_streams.end() || answer->head.length > answer->data.size() ||
        Engine().GetDynDataL2Packet(found->first).empty())
        return;
    const int market = found->first;
    const ByteView data = answer->data.first(answer->head.length);
    if (answer->head.snapshot)
        return ApplySnapshot(market, answer->head, data);
    if (found->second.ignored)
        return;
    ++DataService().Counters().streamMessages[market];
    // After a snapshot the kept stream has a gap, and what follows can only be decoded as it comes.
    const bool kept = m_saves && Engine().WriteLevel2DataSaveToBuffer(market, answer->head.countOrPosition, data);
    if (!kept || !m_decodedAside)
        Parse(market, data);
}

void ServerStreams::ApplySnapshot(int market, const DynDataAnswer& head, ByteView records)
{
    auto lock = Engine().Lock();
    const bool statistics = head.countOrPosition == DynDataAnswer::MarketStatistics;
    for (int left = statistics ? 1 : head.countOrPosition; left > 0; --left) {
        // A save connection's worker would decode its stream from the old position in between.
        if (!m_decodedAside && left % kSnapshotRecordsPerTurn == 0) {
            Engine().LetLockWaitersIn(lock);
            if (m_client.IsClosing())
                return;
        }
        const auto snapshot = DecodeSnapshotRecord(Engine(), market, records);
        if (!snapshot || snapshot->length == 0)
            break;
        if (snapshot->index >= kFirstStockIndex)
            ApplySnapshotRecord(market, *snapshot);
        records = records.subspan(snapshot->length);
    }
    const int before = std::exchange(Engine().ChangeDynDataHead(market)->streamPosition, +head.snapshotPosition);
    if (before != head.snapshotPosition)
        m_client.PostStatusLine(Format("收到快照后更新位置(%d %d -> %d)", market, before, head.snapshotPosition));
    if (statistics)
        m_client.PostStatusLine(Format("接收行情快照数据 %d %d!", market, head.length));
    else
        m_streams.at(market).ignored = false;
    ++DataService().Counters().updates;
}

void ServerStreams::Parse(int market, ByteView bytes)
{
    Stream& stream = m_streams.at(market);
    stream.unparsed.insert(stream.unparsed.end(), bytes.begin(), bytes.end());
    DecodedStream decoded;
    auto lock = Engine().Lock();
    do {
        const DecodedStream part =
            DecodeServerStream(market, ByteView(stream.unparsed).subspan(decoded.length), kBytesPerTurn);
        decoded = {decoded.length + part.length, part.result};
        Engine().LetLockWaitersIn(lock);
        if (m_client.IsClosing())
            return;
    } while (decoded.result > 0 && decoded.length < stream.unparsed.size());
    lock.unlock();
    stream.unparsed.erase(stream.unparsed.begin(), stream.unparsed.begin() + decoded.length);
    if (decoded.result <= kDamaged || decoded.length == 0)
        OnBadData(market, decoded.result);
    else
        stream.badMessages = 0;
}

void ServerStreams::OnBadData(int market, int result)
{
    Stream& stream = m_streams.at(market);
    const bool nearItsStart = [&] {
        const auto lock = Engine().Lock();
        const VQHQDynamic_Head& head = *Engine().GetDynDataHead(market);
        return head.streamPosition < std::int64_t{head.streamState[TableLength]} + kLongestReload;
    }();
    if (stream.badMessages < kMostBadMessages) {
        if (++stream.badMessages > 1)
            m_client.PostStatusLine(Format("%s数据长度不足，等待数据传送完整!(%d)", FlagOf(market), result));
    } else if (++stream.repeats > kMostRepeats) {
        stream = {.ignored = true, .repeats = stream.repeats};
    } else if (nearItsStart) {
        RequestCodeTable(market, Mode::Reload);
        m_client.PostStatusLine(Format("%s数据有误，请求重新传送(%d)!!", FlagOf(market), result));
    } else {
        RequestSnapshot(market);
        m_client.PostStatusLine(Format("%s数据有误，请求当前数据传送(%d)!", FlagOf(market), result));
    }
}

}  // namespace tt::quotes

// Today's streams: what the server sends of them, what is added here, and reading them back.
#include "base/Memory.h"
#include "platform/quoteengine/State.h"
#include "platform/quoteengine/packing/PageFile.h"

namespace tt {
using namespace engine;

namespace {

constexpr int kMaxLastRecords = 64;
constexpr int kDamagedRecord = -2;

/// Begins each record of a Level-2 server stream.
struct ServerRecordHead {
    std::uint16_t size = 0;
    std::uint16_t index = 0;
    /// Changes with each step, so that two equal steps in a row both count.
    std::uint32_t stepCount = 0;
};

Security WithStream(State& state, StockPosition position, StreamKind kind)
{
    return kind <= StreamKind::Orders ? state.At(position) : Security{};
}

/// Lets go of shared bytes: the stream may have replaced them meanwhile, and the last holder gives their pages back,
/// which can wait for the disk.
void LetGo(SharedBytes& held)
{
    if (held.owner)
        FreeAside(std::const_pointer_cast<void>(std::move(held.owner)));
    held = {};
}

/// Reads the stream's pages in without the engine's lock, from byte `from` on, where they may have to come back from
/// the disk: a reader that steps through them under the lock would have every reader of quotes wait for the disk with
/// it. The security as it is once the lock is taken again; none where it has gone meanwhile.
Security ReadInFirst(State& state, std::unique_lock<std::recursive_mutex>& lock, StockPosition position,
                     StreamKind kind, std::size_t from = 0)
{
    const Security security = WithStream(state, position, kind);
    if (!security || !security.Stream(kind).MayWaitForDisk())
        return security;
    SharedBytes held = security.Stream(kind).Shared();
    lock.unlock();
    PageReadier::Instance().ReadInNow(held.bytes.subspan(std::min(from, held.bytes.size())));
    LetGo(held);
    lock.lock();
    return WithStream(state, position, kind);
}

/// Where a reader of the records from `first` on begins to read the stream's bytes: a read of them all at the start,
/// one that carries on at the resume point before the record before `first` (see ReadTickWindow()).
std::size_t BytesReadFrom(const DayStream& stream, int first)
{
    return first <= 0 ? 0 : static_cast<std::size_t>(std::max(stream.ResumeAt(first - 1).mark.bytes, 0));
}

/// The stream of `kind` that a reader of it reads: of the matches, the trades.
StreamKind ReadKind(State& state, StockPosition position, StreamKind kind)
{
    const Security security = state.At(position);
    return security && kind == StreamKind::Matches ? TradesOf(security) : kind;
}

/// The stream asked for once, from the first record that any reader asked; under the trade minutes' mutex.
void AskToReadIn(State& state, State::StreamToRead stream)
{
    const auto same = [&](const State::StreamToRead& each) {
        return each.position == stream.position && each.kind == stream.kind;
    };
    if (const auto found = std::ranges::find_if(state.streamsToRead, same); found != state.streamsToRead.end())
        found->first = std::min(found->first, stream.first);
    else
        state.streamsToRead.push_back(stream);
}

/// The stream is copied under the lock and unpacked outside it.
template <class Record>
std::vector<Record> Read(const CVQTradeData& engine, StreamKind kind, StockPosition position, std::size_t capacity)
{
    const PackedStream stream = engine.GetVQDynStream(kind, position);
    return ReadRecords<Record>(stream.bytes, stream.records, capacity);
}

/// The same into `records`. The copy, like the records, keeps its room from one read to the next: on the window
/// thread both are as large as a liquid day, a block that the allocator would map and unmap at each read.
template <class Record>
void Read(const CVQTradeData& engine, StreamKind kind, StockPosition position, std::vector<Record>& records)
{
    thread_local PackedStream stream;
    engine.GetVQDynStream(kind, position, stream);
    ReadRecords(stream.bytes, stream.records, SIZE_MAX, records);
}

std::vector<VQTickData_Packet> ReadTicks(const CVQTradeData& engine, StreamKind kind, StockPosition position,
                                         std::size_t capacity)
{
    auto ticks = Read<VQTickData_Packet>(engine, kind, position, capacity);
    CompleteTicks(ticks);
    return ticks;
}

void ReadTicks(const CVQTradeData& engine, StreamKind kind, StockPosition position,
               std::vector<VQTickData_Packet>& ticks)
{
    Read(engine, kind, position, ticks);
    CompleteTicks(ticks);
}

/// Every tick is a trade, so whichever stream was received further serves for the trades.
StreamKind FurtherTradeStream(const CVQTradeData& engine, StockPosition position)
{
    const auto held = [&](StreamKind kind) { return engine.GetStreamCounters(kind, position).held.records; };
    return held(StreamKind::Matches) > held(StreamKind::Ticks) ? StreamKind::Matches : StreamKind::Ticks;
}

OrderQueue BestQueue(const QueueWords& words)
{
    const auto levels = QueueLevels(words);
    if (levels.empty())
        return {};
    OrderQueue queue{levels[0].time, levels[0].price, levels[0].orderCount};
    std::copy_n(levels[0].volumes.begin(), std::min(levels[0].volumes.size(), queue.volumes.size()),
                queue.volumes.begin());
    return queue;
}

QueueWords WordsOf(const OrderQueue& queue)
{
    const QueueLevel level{
        queue.time, queue.price, queue.orderCount, {queue.volumes.begin(), std::ranges::find(queue.volumes, 0)}};
    return ToQueueWords({&level, 1});
}

void AppendQueues(Security security, const KrvDynamicData_AB200data& queues)
{
    const auto last = security.Stream(StreamKind::Queues).Last<VQAB50Data_Packet>().queues;
    if (last.ask != queues.ask || last.bid != queues.bid)
        security.Append(StreamKind::Queues, VQAB50Data_Packet{queues.ask[0], queues.bid[0], queues});
    security.Publish();
}

/// The number of the first record, their count, and the records.
template <class Record>
Bytes PackLast(const CVQTradeData& engine, StreamKind kind, StockPosition position, int& sent)
{
    // The count and the records of one copy.
    const PackedStream stream = engine.GetVQDynStream(kind, position);
    const int total = stream.records;
    const int count = std::min(total - std::max(sent, 0), kMaxLastRecords);
    sent = total;
    if (count <= 0)
        return {};
    ByteWriter out;
    WriteNumber(out, total - count);
    WriteNumber(out, count);
    WriteSeries<Record>(out, ReadRecords<Record>(stream.bytes, stream.records, count));
    return out.Take();
}

template <class Record>
std::optional<std::pair<std::int64_t, std::vector<Record>>> UnpackLast(ByteView block)
{
    ByteReader in(block);
    const std::int64_t first = ReadNumber(in);
    const std::int64_t count = ReadNumber(in);
    if (first < 0 || first > INT32_MAX - kMaxLastRecords || count < 0 || count > kMaxLastRecords)
        return std::nullopt;
    auto records = ReadSeries<Record>(in, count);
    return in.Ok() ? std::optional(std::pair(first, std::move(records))) : std::nullopt;
}

}  // namespace

void CVQTradeData::OnWriteKrvDynStepData(StockPosition position, const VQStepData_Packet& step)
{
    const auto lock = Lock();
    if (const Security security = m_state->At(position)) {
        security.Append(StreamKind::Steps, step);
        security.RecordToChange()->lastStep = step;
        ++security.Extras().stepNumber;
        security.Publish();
    }
}

void CVQTradeData::OnWriteKrvDynOrderData(StockPosition position, const VQOrderData_Packet& order)
{
    const auto lock = Lock();
    if (const Security security = m_state->At(position)) {
        security.Append(StreamKind::Orders, order);
        security.Publish();
    }
}

void CVQTradeData::OnWriteKrvDynOrderQueueDataAB50(StockPosition position, const KrvDynamicData_AB2data& queues)
{
    const auto lock = Lock();
    if (const Security security = m_state->At(position)) {
        security.RecordToChange()->queues = queues;
        AppendQueues(security, {WordsOf(queues.ask), WordsOf(queues.bid)});
    }
}

void CVQTradeData::SetVQStockDynData_AB200(StockPosition position, const KrvDynamicData_AB200data& queues)
{
    const auto lock = Lock();
    if (const Security security = m_state->At(position)) {
        security.RecordToChange()->queues = {BestQueue(queues.ask), BestQueue(queues.bid)};
        AppendQueues(security, queues);
    }
}

KrvDynamicData_AB200data CVQTradeData::GetVQStockDynData_AB200(StockPosition position) const
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    if (!security)
        return {};
    // The feed may have put newer best-price queues straight into the record.
    const auto last = security.Stream(StreamKind::Queues).Last<VQAB50Data_Packet>();
    const KrvDynamicData_AB2data& best = security.Record().queues;
    return {best.ask.time > last.askTime ? WordsOf(best.ask) : last.queues.ask,
            best.bid.time > last.bidTime ? WordsOf(best.bid) : last.queues.bid};
}

void CVQTradeData::SetStockLinkedCode(StockPosition position, VQStockLinkedSecurity codes)
{
    const auto lock = Lock();
    if (const Security security = m_state->At(position)) {
        codes.resize(std::min(codes.size(), kMaxLinkedSecurities));
        security.ExtrasToChange()->linked = std::move(codes);
        security.Publish();
    }
}

VQStockLinkedSecurity CVQTradeData::GetStockLinkedCode(StockPosition position) const
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    return security ? security.Extras().linked : VQStockLinkedSecurity();
}

void CVQTradeData::_PutDynHKData(StockPosition position, const VQHQHKData_Packet& data)
{
    const auto lock = Lock();
    if (const Security security = m_state->At(position)) {
        security.RecordToChange()->brokerQueue = data.brokerQueue;
        security.ExtrasToChange()->hongKongFigures = data.figures;
        security.Publish();
    }
}

VQHQHKData_Packet CVQTradeData::GetHKDataPacket(StockPosition position) const
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    return security ? VQHQHKData_Packet{security.Record().brokerQueue, security.Extras().hongKongFigures}
                    : VQHQHKData_Packet{};
}

Bytes CVQTradeData::CompressLevel2ServerData(StockPosition position) const
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    if (!security)
        return {};
    ByteWriter out;
    out.Write(ServerRecordHead{});
    WriteSeries<KrvDynamicData_Packet>(out, {&security.Record(), 1});
    out.Patch(0, ServerRecordHead{static_cast<std::uint16_t>(out.Size()), static_cast<std::uint16_t>(security.index),
                                  static_cast<std::uint32_t>(security.Extras().stepNumber)});
    return out.Take();
}

int CVQTradeData::OnProcessorLevel2ServerData(int market, ByteView stream, int* seconds)
{
    const auto head = ByteReader(stream).Read<ServerRecordHead>();
    if (stream.size() < std::max<std::size_t>(sizeof head, head.size))
        return 0;
    ByteReader in(stream.first(head.size));
    in.Skip(sizeof head);
    Row row = EmptyRow<KrvDynamicData_Packet>();
    ReadDelta(in, row);

    const auto lock = Lock();
    const StockPosition position = IsMarket(market) ? MakePosition(market, head.index) : kNoPosition;
    const Security security = m_state->At(position);
    if (!in.Ok() || !in.AtEnd() || !security || head.stepCount >= INT32_MAX)
        return kDamagedRecord;
    KrvDynamicData_Packet update = security.Record();
    ApplyRow(row, update);
    OnProcessorKrvDynamicData(position, update);
    OnWriteKrvDynOrderQueueDataAB50(position, update.queues);
    if (std::cmp_greater(head.stepCount, security.Extras().stepNumber)) {
        OnWriteKrvDynStepData(position, update.lastStep);
        security.Extras().stepNumber = static_cast<int>(head.stepCount);
    }
    if (seconds)
        *seconds = security.Record().time;
    return head.size;
}

Bytes CVQTradeData::CompressKrvDynTickData_LastSteps(StockPosition position, int& sent) const
{
    return PackLast<VQStepData_Packet>(*this, StreamKind::Steps, position, sent);
}

Bytes CVQTradeData::CompressKrvDynTickData_LastMatchs(StockPosition position, int& sent) const
{
    return PackLast<VQTickData_Packet>(*this, StreamKind::Matches, position, sent);
}

bool CVQTradeData::DecompressKrvDynTickData_LastSteps(StockPosition position, ByteView block)
{
    const auto last = UnpackLast<VQStepData_Packet>(block);
    const auto lock = Lock();
    const Security security = m_state->At(position);
    if (!last || !security)
        return false;
    for (int number = static_cast<int>(last->first); const VQStepData_Packet& step : last->second) {
        if (++number > security.Extras().stepNumber) {
            OnWriteKrvDynStepData(position, step);
            security.Extras().stepNumber = number;
        }
    }
    return true;
}

bool CVQTradeData::DecompressKrvDynTickData_LastMatchs(StockPosition position, ByteView block)
{
    const auto last = UnpackLast<VQTickData_Packet>(block);
    const auto lock = Lock();
    const Security security = m_state->At(position);
    if (!last || !security)
        return false;
    for (const VQTickData_Packet& match : last->second)
        AddToDerivedStreams(security, match);
    security.Publish();
    return true;
}

PackedStream CVQTradeData::GetVQDynStream(StreamKind kind, StockPosition position) const
{
    PackedStream stream;
    GetVQDynStream(kind, position, stream);
    return stream;
}

void CVQTradeData::GetVQDynStream(StreamKind kind, StockPosition position, PackedStream& stream) const
{
    auto lock = Lock();
    const Security security = ReadInFirst(*m_state, lock, position, kind);
    const ByteView content = security ? security.Stream(kind).Content() : ByteView();
    stream.records = security ? security.Stream(kind).Count() : 0;
    stream.bytes.assign(content.begin(), content.end());
}

bool CVQTradeData::TodayStreamAtHand(StreamKind kind, StockPosition position, int first) const
{
    const auto lock = Lock();
    kind = ReadKind(*m_state, position, kind);
    const Security security = WithStream(*m_state, position, kind);
    if (!security || !security.Stream(kind).MayWaitForDisk())
        return true;
    // The pages beyond those handed to the file are the stream's own.
    const DayStream& stream = security.Stream(kind);
    const ByteView content = stream.Content();
    const std::size_t from = std::min(BytesReadFrom(stream, first), content.size());
    const std::size_t onDisk = std::max(std::min(stream.BytesOnDisk(), content.size()), from);
    if (PageReadier::Instance().InMemory(content.subspan(from, onDisk - from)))
        return true;
    State& state = *m_state;
    const std::lock_guard keeping(state.tradeMinutesMutex);
    AskToReadIn(state, {position, kind, std::max(first, 0)});
    if (!state.tradeReader.joinable())
        state.tradeReader = std::jthread([this](std::stop_token stop) { ReadTradesInBackground(stop); });
    state.tradesWaiting.notify_one();
    return false;
}

void CVQTradeData::SetStreamListener(std::function<void(StockPosition)> listener)
{
    const std::lock_guard keeping(m_state->tradeMinutesMutex);
    m_state->streamListener = std::move(listener);
}

void CVQTradeData::ReadStreamIn(StreamKind kind, StockPosition position, int first) const
{
    auto lock = Lock();
    if (const Security security = WithStream(*m_state, position, kind))
        ReadInFirst(*m_state, lock, position, kind, BytesReadFrom(security.Stream(kind), first));
}

StreamCounters CVQTradeData::GetStreamCounters(StreamKind kind, StockPosition position) const
{
    const auto lock = Lock();
    const Security security = WithStream(*m_state, position, kind);
    return security ? security.Stream(kind).Counters() : StreamCounters{};
}

std::uint64_t CVQTradeData::GetDayStreamBytes() const
{
    const auto lock = Lock();
    std::uint64_t bytes = 0;
    for (MarketData& market : m_state->markets) {
        market.TakeInStreams();
        for (const Security security : market.Securities()) {
            for (const DayStream& stream : security.Extras().Streams())
                bytes += stream.Held();
        }
    }
    return bytes;
}

bool CVQTradeData::SaveDynVQTickData(StreamKind kind, StockPosition position, StreamMark from, int records,
                                     ByteView piece)
{
    auto lock = Lock();
    Security security = WithStream(*m_state, position, kind);
    if (!security)
        return false;
    // The pages that the piece goes to are made the stream's own, and those that the store reads are read in, without
    // the lock: the first write to a page of the page file reads the file's page in, a piece that begins before the
    // stream's end steps to it from a resume point through pages that the file cache may have given back to the disk,
    // a piece of a day may be many pages, and every reader of quotes would wait as long. What changes meanwhile is
    // stored or refused as ever.
    std::vector<std::uint8_t*> pages;
    DayStream& unready = security.Stream(kind);
    unready.MakeRoomToStore(from, piece.size(), pages);
    const ByteView read = unready.ReadToStore(from, piece.size());
    if (!pages.empty() || !read.empty()) {
        SharedBytes held = read.empty() ? SharedBytes{} : unready.Shared();
        lock.unlock();
        PageReadier::Instance().ReadyNow(pages);
        PageReadier::Instance().ReadInNow(read);
        // Before the store, which would copy bytes that are shared.
        LetGo(held);
        lock.lock();
        security = WithStream(*m_state, position, kind);
        if (!security)
            return false;
    }
    DayStream& stream = security.Stream(kind);
    const StreamCounters before = stream.Counters();
    if (!stream.Store(kind, from, records, piece))
        return false;
    if (kind == StreamKind::Steps && stream.Counters().confirmed != before.confirmed)
        security.Extras().stepNumber = stream.Count();
    security.Publish();
    return true;
}

int CVQTradeData::CheckVQDynTickData(StreamKind kind, StockPosition position, StreamMark mark) const
{
    auto lock = Lock();
    Security security = WithStream(*m_state, position, kind);
    // The stream's end is answered from its counters, as a request asks it of the window thread while a chart follows a
    // security; only a mark inside the stream has the bytes before it read, which may have to come back from the disk.
    if (security) {
        const StreamMark confirmed = security.Stream(kind).Counters().confirmed;
        if (mark == confirmed)
            return mark.records;
        if (mark.bytes >= confirmed.bytes)
            return -1;
        security = ReadInFirst(*m_state, lock, position, kind);
    }
    if (!security)
        return -1;
    const StreamMark confirmed = security.Stream(kind).Counters().confirmed;
    const bool held = mark == confirmed ||
                      (mark.bytes < confirmed.bytes && CheckKrvDynTickData(GetVQDynStream(kind, position), mark));
    return held ? mark.records : -1;
}

void CVQTradeData::DeleteVQDynTickData(StreamKind kind, StockPosition position)
{
    const auto lock = Lock();
    if (const Security security = WithStream(*m_state, position, kind)) {
        security.Stream(kind) = {};
        if (kind == StreamKind::Steps)
            security.Extras().stepNumber = 0;
        security.Publish();
    }
}

void CVQTradeData::SaveDynMinuteAndMatchData(StockPosition position)
{
    auto lock = Lock();
    const Security security = ReadInFirst(*m_state, lock, position, StreamKind::Ticks);
    if (!security || security.market->level == 0)
        return;
    security.Stream(StreamKind::Matches) = {};
    security.Stream(StreamKind::Minutes) = {};
    security.Extras().openMinute.clear();
    for (const VQTickData_Packet& tick : security.Stream(StreamKind::Ticks).Records<VQTickData_Packet>())
        AddToDerivedStreams(security, tick);
    security.Publish();
}

std::vector<VQTickData_Packet> CVQTradeData::GetVQDynTickData(StockPosition position, std::size_t capacity) const
{
    return ReadTicks(*this, StreamKind::Ticks, position, capacity);
}

std::vector<VQTickData_Packet> CVQTradeData::GetVQDynMatchData(StockPosition position, std::size_t capacity) const
{
    return ReadTicks(*this, FurtherTradeStream(*this, position), position, capacity);
}

void CVQTradeData::GetVQDynTickData(StockPosition position, std::vector<VQTickData_Packet>& records) const
{
    ReadTicks(*this, StreamKind::Ticks, position, records);
}

void CVQTradeData::GetVQDynMatchData(StockPosition position, std::vector<VQTickData_Packet>& records) const
{
    ReadTicks(*this, FurtherTradeStream(*this, position), position, records);
}

std::vector<VQTickData_Packet> CVQTradeData::ReadTickWindow(StreamKind kind, StockPosition position, int first,
                                                            int count) const
{
    if (first < 0 || count <= 0)
        return {};
    // The record before the window is read too: a tick's own volume is what it adds to the one before.
    const int from = std::max(0, first - 1);
    int end = 0;
    StreamCursor cursor;
    Bytes bytes;
    {
        auto lock = Lock();
        const Security found = WithStream(*m_state, position, kind);
        if (!found)
            return {};
        const Security security = ReadInFirst(*m_state, lock, position, kind, BytesReadFrom(found.Stream(kind), first));
        if (!security)
            return {};
        const DayStream& stream = security.Stream(kind);
        const ByteView content = stream.Content();
        if (first >= stream.Count() || content.size() < sizeof(StreamHead))
            return {};
        end = static_cast<int>(std::min<std::int64_t>(std::int64_t{first} + count, stream.Count()));
        // The head, then the records from the resume point up to the window's end, which is all that is read: a
        // reader that goes through a long day window by window copies each record about once.
        cursor = stream.ResumeAt(from);
        const std::size_t resume = std::max<std::size_t>(cursor.mark.bytes, sizeof(StreamHead));
        const std::size_t through =
            std::clamp<std::size_t>(static_cast<std::size_t>(stream.BytesThrough(end)), resume, content.size());
        bytes = ToBytes(BytesOf(stream.Head()));
        bytes.insert(bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(resume),
                     content.begin() + static_cast<std::ptrdiff_t>(through));
        cursor.mark.bytes = sizeof(StreamHead);
    }
    std::vector<VQTickData_Packet> ticks;
    ticks.reserve(end - from);
    while (cursor.mark.records < end && cursor.Next(bytes)) {
        if (cursor.mark.records > from)
            ApplyRow(cursor.row, ticks.emplace_back());
    }
    CompleteTicks(ticks);
    if (first > 0 && !ticks.empty())
        ticks.erase(ticks.begin());
    return ticks;
}

std::vector<VQTickData_Packet> CVQTradeData::GetVQDynTickWindow(StockPosition position, int first, int count) const
{
    return ReadTickWindow(StreamKind::Ticks, position, first, count);
}

std::vector<VQTickData_Packet> CVQTradeData::GetVQDynMatchWindow(StockPosition position, int first, int count) const
{
    return ReadTickWindow(FurtherTradeStream(*this, position), position, first, count);
}

std::vector<VQStepData_Packet> CVQTradeData::GetVQDynStepData(StockPosition position, std::size_t capacity) const
{
    return Read<VQStepData_Packet>(*this, StreamKind::Steps, position, capacity);
}

std::vector<VQAB50Data_Packet> CVQTradeData::GetVQDynAB50Data(StockPosition position, std::size_t capacity) const
{
    return Read<VQAB50Data_Packet>(*this, StreamKind::Queues, position, capacity);
}

std::vector<VQOrderData_Packet> CVQTradeData::GetVQDynOrderData(StockPosition position, std::size_t capacity) const
{
    return Read<VQOrderData_Packet>(*this, StreamKind::Orders, position, capacity);
}

void CVQTradeData::GetVQDynStepData(StockPosition position, std::vector<VQStepData_Packet>& records) const
{
    Read(*this, StreamKind::Steps, position, records);
}

void CVQTradeData::GetVQDynAB50Data(StockPosition position, std::vector<VQAB50Data_Packet>& records) const
{
    Read(*this, StreamKind::Queues, position, records);
}

void CVQTradeData::GetVQDynOrderData(StockPosition position, std::vector<VQOrderData_Packet>& records) const
{
    Read(*this, StreamKind::Orders, position, records);
}

}  // namespace tt

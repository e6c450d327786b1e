#include "platform/quoteengine/packing/DayStream.h"

#include <atomic>

namespace tt::engine {
namespace {

/// A tick is one byte that announces a further block to readers of both data levels, then that block with its length.
constexpr std::uint8_t kTickLead = 0x61;
/// A best-price queue record is a byte that announces the first side, then that side with its length in 11 bits.
constexpr std::uint8_t kQueueLead = 0x80;

/// How far apart the resume points of a stream lie: a reader decodes at most this many records before those it asks
/// for, and a liquid day of 50,000 trades keeps about 50 rows.
constexpr int kResumeEvery = 1024;

/// How a stream's records give their length. Relays cut streams by these rules, so they are fixed.
struct Framing {
    std::size_t headSize;
    std::size_t maxSize;
};

Framing FramingOf(const StreamHead& head)
{
    switch (head.kind) {
    case StreamKind::Ticks: return {2, 256};
    case StreamKind::Minutes: return {1, 63};
    case StreamKind::Queues: return head.queuePerLevel ? Framing{2, 0xFFFF} : Framing{3, 2048};
    default: return {1, 31};
    }
}

/// Fills the head that a record of `size` bytes begins with.
void WriteFrame(std::span<std::uint8_t> frame, const StreamHead& head, std::size_t size)
{
    const auto byte = [](std::size_t value) { return static_cast<std::uint8_t>(value); };
    std::array<std::uint8_t, 3> bytes{byte(size)};
    if (head.kind == StreamKind::Ticks)
        bytes = {kTickLead, byte(size - 1)};
    else if (head.kind == StreamKind::Queues && head.queuePerLevel)
        bytes = {byte(size), byte(size >> 8)};
    else if (head.kind == StreamKind::Queues)
        bytes = {kQueueLead, byte((size - 1) >> 8), byte(size - 1)};
    std::copy_n(bytes.begin(), frame.size(), frame.begin());
}

std::size_t ReadFrame(ByteView frame, const StreamHead& head)
{
    if (head.kind == StreamKind::Ticks)
        return frame[0] == kTickLead ? frame[1] + 1 : 0;
    if (head.kind != StreamKind::Queues)
        return frame[0];
    if (head.queuePerLevel)
        return frame[0] | frame[1] << 8;
    return frame[0] == kQueueLead ? (frame[1] << 8 | frame[2]) + 1 : 0;
}

std::optional<StreamHead> HeadOf(ByteView stream)
{
    ByteReader in(stream);
    const auto head = in.Read<StreamHead>();
    if (!in.Ok() || head.size != sizeof head || head.kind > StreamKind::Orders)
        return std::nullopt;
    return head;
}

Row EmptyRowOf(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Ticks: return EmptyRow<VQTickData_Packet>();
    case StreamKind::Minutes: return EmptyRow<VQOneMinuteData>();
    case StreamKind::Matches: return Row(kMatchColumns);
    case StreamKind::Steps: return EmptyRow<VQStepData_Packet>();
    case StreamKind::Queues: return EmptyRow<VQAB50Data_Packet>();
    case StreamKind::Orders: return EmptyRow<VQOrderData_Packet>();
    }
    return {};
}

/// Steps over the next record of a stream with this head, of which `bytes` are those from `base` on.
bool StepOver(StreamCursor& cursor, const StreamHead& head, ByteView bytes, std::size_t base)
{
    const std::size_t offset = std::max<std::size_t>(cursor.mark.bytes, sizeof(StreamHead));
    if (offset < base || offset - base >= bytes.size())
        return false;
    const Framing framing = FramingOf(head);
    const ByteView rest = bytes.subspan(offset - base);
    const std::size_t size = rest.size() > framing.headSize ? ReadFrame(rest, head) : 0;
    if (size <= framing.headSize || size > std::min(framing.maxSize, rest.size()))
        return false;
    if (cursor.row.empty())
        cursor.row = EmptyRowOf(head.kind);

    ByteReader record(rest.first(size));
    record.Skip(framing.headSize);
    ReadDelta(record, cursor.row);
    if (!record.Ok() || !record.AtEnd())
        return false;
    cursor.mark = {cursor.mark.records + 1, static_cast<std::int32_t>(offset + size)};
    return true;
}

}  // namespace

bool StreamCursor::Next(ByteView stream)
{
    const auto head = HeadOf(stream);
    return head && StepOver(*this, *head, stream, 0);
}

bool StreamCursor::Next(ByteView stream, const StreamHead& head)
{
    return StepOver(*this, head, stream, 0);
}

StreamBytes& DayStream::Writable(std::size_t from, std::size_t added)
{
    if (!m_bytes)
        m_bytes = std::make_shared<StreamBytes>();
    const std::size_t kept = std::min(from, m_bytes->Size());
    // A copy leaves out the bytes that are replaced: they need not be read back from the page file.
    if (m_bytes.use_count() > 1 && (kept + added > m_bytes->Room() || kept < m_bytes->Size()))
        m_bytes = std::make_shared<StreamBytes>(m_bytes->View().first(kept));
    m_bytes->Reserve(kept + added);
    return *m_bytes;
}

void DayStream::AppendRow(StreamHead head, std::span<const std::int64_t> row)
{
    if (Content().empty()) {
        const ByteView first = BytesOf(head);
        StreamBytes& bytes = Writable(0, first.size());
        bytes.Resize(0);
        bytes.Append(first);
        m_head = head;
    }
    head = m_head;
    // The confirmed part keeps its own row from now on.
    if (m_confirmed.row.empty() && m_confirmed.mark == m_end.mark)
        m_confirmed.row = m_end.row;
    if (m_end.row.empty())
        m_end.row = EmptyRowOf(head.kind);

    const Framing framing = FramingOf(head);
    const std::size_t limit = framing.maxSize - framing.headSize;
    const std::size_t most = framing.headSize + std::min(limit, MostDeltaBytes(m_end.row.size()));
    StreamBytes& bytes = Writable(m_bytes->Size(), most);
    const std::size_t start = bytes.Size();
    // The record is packed behind room for its frame, then framed where it lies.
    const std::span<std::uint8_t> record = bytes.Extend(most);
    const std::size_t size = WriteDeltaInto(record.subspan(framing.headSize), m_end.row, row, limit);
    bytes.Resize(start + framing.headSize + size);
    bytes.ReadyNextPage(framing.headSize + size);
    WriteFrame(record.first(framing.headSize), head, framing.headSize + size);
    m_end.mark = {m_end.mark.records + 1, static_cast<std::int32_t>(bytes.Size())};
    KeepResumePoint(m_end);
    TakeLead();
}

void DayStream::KeepResumePoint(const StreamCursor& cursor)
{
    if (cursor.mark.records % kResumeEvery == 0)
        m_resumePoints.Add(cursor);
}

StreamCursor DayStream::ResumeAt(int records) const
{
    // The points' rows are as wide as the end's, which lies beyond them.
    return m_resumePoints.LatestAt(records, m_end.row.size());
}

std::int64_t DayStream::BytesThrough(int records) const
{
    const std::optional<StreamMark> holding = m_resumePoints.FirstFrom(records);
    return holding ? holding->bytes : m_end.mark.bytes;
}

const StreamCursor& DayStream::Confirmed() const
{
    return m_confirmed.row.empty() && m_confirmed.mark == m_end.mark ? m_end : m_confirmed;
}

void DayStream::ConfirmToEnd()
{
    m_confirmed = {m_end.mark, {}};
}

void DayStream::TakeLead()
{
    m_lead = {};
    std::copy_n(m_end.row.begin(), std::min(m_end.row.size(), m_lead.size()), m_lead.begin());
}

StreamCursor DayStream::StoreFrom(StreamMark from) const
{
    return from == m_confirmed.mark ? Confirmed() : ResumeAt(from.records);
}

ByteView DayStream::ReadToStore(StreamMark from, std::size_t size) const
{
    if (!MayWaitForDisk() || from.bytes < 0 || from.bytes > m_confirmed.mark.bytes)
        return {};
    const auto at = static_cast<std::size_t>(from.bytes);
    const std::size_t compared = size <= m_confirmed.mark.bytes - at ? size : 0;
    const bool moves = m_bytes.use_count() > 1 || m_bytes->MovesWhenCutTo(at);
    const std::size_t begin =
        moves ? 0 : std::min(at, static_cast<std::size_t>(std::max<std::int32_t>(StoreFrom(from).mark.bytes, 0)));
    return Content().subspan(begin, at + compared - begin);
}

bool DayStream::Store(StreamKind kind, StreamMark from, int records, ByteView piece)
{
    if (records <= 0 || from.bytes < 0 || from.bytes > m_confirmed.mark.bytes)
        return false;
    StreamCursor cursor = StoreFrom(from);
    while (cursor.mark.records < from.records && cursor.Next(Content(), m_head)) {
    }
    if (cursor.mark != from)
        return false;
    const ByteView confirmed = Content().first(m_confirmed.mark.bytes).subspan(from.bytes);
    if (!piece.empty() && piece.size() <= confirmed.size() && std::ranges::equal(piece, confirmed.first(piece.size())))
        return true;

    // The piece is read where it lies: one that is not whole records leaves the stream as it was, and the bytes that
    // it replaces, which may lie in the page file by now, are never read back.
    const std::optional<StreamHead> head = from.bytes == 0 ? HeadOf(piece) : m_head;
    if (!head || head->kind != kind)
        return false;
    std::vector<StreamCursor> points;
    while (StepOver(cursor, *head, piece, static_cast<std::size_t>(from.bytes))) {
        if (cursor.mark.records % kResumeEvery == 0)
            points.push_back(cursor);
    }
    if (cursor.mark.records - from.records != records || cursor.mark.bytes != from.bytes + std::ssize(piece))
        return false;

    m_generation = {};
    StreamBytes& bytes = Writable(from.bytes, piece.size());
    bytes.Resize(from.bytes);
    bytes.Append(piece);
    m_head = *head;
    // The points past the piece's start lay in the bytes that it replaced.
    m_resumePoints.DropAfter(from.records);
    for (const StreamCursor& point : points)
        KeepResumePoint(point);
    m_end = std::move(cursor);
    ConfirmToEnd();
    TakeLead();
    return true;
}

void DayStream::MakeRoomToStore(StreamMark from, std::size_t size, std::vector<std::uint8_t*>& pages)
{
    if (m_bytes && m_bytes.use_count() > 1)
        return;
    if (!m_bytes)
        m_bytes = std::make_shared<StreamBytes>();
    const auto start = std::min(static_cast<std::size_t>(std::max(from.bytes, 0)), m_bytes->Size());
    m_bytes->Reserve(std::max(m_bytes->Size(), start + size));
    m_bytes->PagesBetween(start, start + size, pages);
}

void DayStream::Save(PieceWriter& out) const
{
    out.WriteSized(SharedBytes{m_bytes, Content()});
    out.Write(m_confirmed.mark.records);
}

StoredStream StoredStream::Read(ByteReader& in)
{
    const ByteView bytes = in.ReadSized();
    return {bytes, in.Read<std::int32_t>()};
}

std::uint64_t DayStream::GenerationNumber::Next() noexcept
{
    // Each thread takes its numbers in blocks: the markets' workers make thousands of streams at once at the start, and
    // one number shared a line of the cache between them.
    constexpr std::uint64_t kBlock = 1024;
    static std::atomic<std::uint64_t> taken = 0;
    thread_local std::uint64_t next = 0;
    thread_local std::uint64_t end = 0;
    if (next == end) {
        next = taken.fetch_add(kBlock, std::memory_order_relaxed) + 1;
        end = next + kBlock;
    }
    return next++;
}

bool DayStream::Load(const StoredStream& stored, const std::shared_ptr<const void>& lender)
{
    m_generation = {};
    const ByteView bytes = stored.bytes;
    if (bytes.empty())
        m_bytes = nullptr;
    else
        m_bytes = lender ? std::make_shared<StreamBytes>(bytes, lender) : std::make_shared<StreamBytes>(bytes);
    m_head = HeadOf(bytes).value_or(StreamHead{});
    m_resumePoints.Clear();
    m_end = {};
    while (m_end.mark.records < stored.confirmed && m_end.Next(bytes))
        KeepResumePoint(m_end);
    if (m_end.mark.bytes == std::ssize(bytes))
        ConfirmToEnd();
    else
        m_confirmed = m_end;
    while (m_end.Next(bytes))
        KeepResumePoint(m_end);
    TakeLead();
    return m_end.mark.bytes == std::ssize(bytes);
}

bool IsFramedWhole(ByteView stream)
{
    if (stream.empty())
        return true;
    const auto head = HeadOf(stream);
    if (!head || stream.size() == sizeof(StreamHead))
        return false;
    const Framing framing = FramingOf(*head);
    for (std::size_t offset = sizeof(StreamHead); offset < stream.size();) {
        const ByteView rest = stream.subspan(offset);
        const std::size_t size = rest.size() > framing.headSize ? ReadFrame(rest, *head) : 0;
        if (size <= framing.headSize || size > std::min(framing.maxSize, rest.size()))
            return false;
        offset += size;
    }
    return true;
}

}  // namespace tt::engine

std::size_t tt::StreamRecordLength(ByteView stream, std::size_t offset)
{
    const auto head = engine::HeadOf(stream);
    if (!head || offset >= stream.size())
        return 0;
    const engine::Framing framing = engine::FramingOf(*head);
    const ByteView rest = stream.subspan(offset);
    const std::size_t size = rest.size() > framing.headSize ? engine::ReadFrame(rest, *head) : 0;
    return size > framing.headSize && size <= std::min(framing.maxSize, rest.size()) ? size : 0;
}

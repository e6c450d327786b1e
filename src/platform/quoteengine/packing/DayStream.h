#pragma once

#include "frameworkapi/quoteengine/Streams.h"
#include "platform/quoteengine/packing/Columns.h"
#include "platform/quoteengine/packing/StreamBytes.h"
#include "platform/quoteengine/store/PieceWriter.h"

#include <memory>
#include <optional>

namespace tt::engine {

/// The first bytes of every stream.
struct StreamHead {
    std::uint8_t size = sizeof(StreamHead);
    StreamKind kind = StreamKind::Ticks;
    std::uint8_t queuePerLevel = 0;  ///< decides how queue records give their length
};

/// The stream in which each record is kept. Ticks are also the records of the trade stream.
template <class Record>
constexpr StreamKind kStreamOf = StreamKind::Ticks;
template <>
inline constexpr StreamKind kStreamOf<VQOneMinuteData> = StreamKind::Minutes;
template <>
inline constexpr StreamKind kStreamOf<VQStepData_Packet> = StreamKind::Steps;
template <>
inline constexpr StreamKind kStreamOf<VQAB50Data_Packet> = StreamKind::Queues;
template <>
inline constexpr StreamKind kStreamOf<VQOrderData_Packet> = StreamKind::Orders;

/// Where a stream's records have been read to, and the row that they add up to.
struct StreamCursor {
    StreamMark mark;
    Row row;

    /// Steps over the next record, and over the head first. False at the end and at damage.
    bool Next(ByteView stream);
    /// The same in a stream whose head is known, whose first bytes are then not read again: a reader that carries on
    /// near the end of a long stream would otherwise have its first page back from the disk for each record.
    bool Next(ByteView stream, const StreamHead& head);
};

/// Points of a stream from which it can be read on without reading it from its start: cursors with their rows, each
/// packed as its changes from an empty row, one after another in bytes that lie where a short stream's do. A stream
/// keeps its points all day, and most of a row's columns are small or zero.
class ResumePoints {
public:
    ResumePoints() = default;
    ResumePoints(const ResumePoints& other);
    ResumePoints& operator=(const ResumePoints& other);
    ResumePoints(ResumePoints&&) noexcept = default;
    ResumePoints& operator=(ResumePoints&&) noexcept = default;
    ~ResumePoints();

    /// Keeps a point after the last one; one at or before it is left out.
    void Add(const StreamCursor& cursor);
    /// The latest point at or before record `records`, with a row `width` wide; an empty cursor before the first.
    StreamCursor LatestAt(int records, std::size_t width) const;
    /// Where the first point at or after record `records` lies; none after the last.
    std::optional<StreamMark> FirstFrom(int records) const;
    /// Leaves out the points after record `records`.
    void DropAfter(int records);
    void Clear();
    std::size_t Held() const;

private:
    /// Calls `visit(mark, row, at)` for each point in turn, with the offset where it begins, until it returns false.
    template <class Visit>
    void ForEach(const Visit& visit) const;

    std::unique_ptr<StreamBytes> m_bytes;
    int m_last = 0;
};

/// Whether the stream is whole records as far as their frames tell, which is what Load() also needs: their content is
/// not decoded. A stream of its head alone is not whole.
bool IsFramedWhole(ByteView stream);

/// The ticks of a source that leaves out what follows from their totals get it here.
void CompleteTicks(std::span<VQTickData_Packet> ticks);

/// The newest `capacity` of a stream's `count` records, in place of what `records` held; the room that it had is kept.
template <class Record>
void ReadRecords(ByteView stream, std::size_t count, std::size_t capacity, std::vector<Record>& records)
{
    const std::size_t skipped = count - std::min(count, capacity);
    records.clear();
    records.reserve(count - skipped);
    for (StreamCursor cursor; cursor.Next(stream);) {
        if (static_cast<std::size_t>(cursor.mark.records) > skipped)
            ApplyRow(cursor.row, records.emplace_back());
    }
}

template <class Record>
std::vector<Record> ReadRecords(ByteView stream, std::size_t count, std::size_t capacity = SIZE_MAX)
{
    std::vector<Record> records;
    ReadRecords(stream, count, capacity, records);
    return records;
}

/// A stream as a save writes it: its bytes, and how many of its records came from the server.
struct StoredStream {
    ByteView bytes;
    std::int32_t confirmed = 0;

    static StoredStream Read(ByteReader& in);
};

/// One append-only stream of a security's day: the part that the server sent, then what was derived here.
///
/// A save writes the bytes out in place, after the engine's lock is let go. While it holds them, a change that would
/// move or rewrite them goes to a copy.
class DayStream {
public:
    ByteView Content() const { return m_bytes ? m_bytes->View() : ByteView(); }
    /// What the content and its resume points take in memory, with the room that they were given.
    std::size_t Held() const { return (m_bytes ? m_bytes->Held() : 0) + m_resumePoints.Held(); }
    StreamCounters Counters() const { return {m_end.mark, m_confirmed.mark}; }
    int Count() const { return m_end.mark.records; }

    /// `head` is used when this is the first record.
    template <class Record>
    void Append(StreamHead head, const Record& record)
    {
        thread_local Row row;
        FillRow(row, record);
        AppendRow(head, row);
    }
    /// A record given as its row, which may be shorter than the stream's: the missing columns are 0.
    void AppendRow(StreamHead head, std::span<const std::int64_t> row);
    /// What the last record adds up to; empty before the first.
    const Row& LastRow() const { return m_end.row; }
    /// The head of the bytes; that of an empty stream before they begin.
    const StreamHead& Head() const { return m_head; }
    /// Its first columns, which order the records; all 0 before the first.
    std::span<const std::int64_t> LastLead() const { return m_lead; }
    /// Stores a piece from the server; see CVQTradeData::SaveDynVQTickData().
    bool Store(StreamKind kind, StreamMark from, int records, ByteView piece);
    /// Makes room for a piece of `size` bytes that is to be stored from `from`, and adds the pages of the page file
    /// that it will be written to, for a writer under the engine's lock to have them made writable beforehand. The
    /// bytes stay as they are; so do bytes that a save holds, which a piece goes beside.
    void MakeRoomToStore(StreamMark from, std::size_t size, std::vector<std::uint8_t*>& pages);

    /// What Store() reads of the stream before it changes it, for a piece of `size` bytes from `from`: from the
    /// resume point before the piece through the bytes that it is compared with, and all before it where the change
    /// moves them. Empty where none of them can wait for the disk.
    ByteView ReadToStore(StreamMark from, std::size_t size) const;

    template <class Record>
    std::vector<Record> Records(std::size_t capacity = SIZE_MAX) const
    {
        return ReadRecords<Record>(Content(), Count(), capacity);
    }
    /// All zero in an empty stream.
    template <class Record>
    Record Last() const
    {
        Record record;
        ApplyRow(m_end.row, record);
        return record;
    }

    /// The latest point at or before record `records` from which the stream can be read on without reading it from
    /// its start; at the start, an empty cursor.
    StreamCursor ResumeAt(int records) const;
    /// Where the bytes of the first `records` records end at the latest: at the first resume point that holds them
    /// all, else at the end of the stream.
    std::int64_t BytesThrough(int records) const;

    /// The same while records are only added: another when bytes are replaced, and in every other stream. A reader
    /// that carries on where it left off can tell by it that the bytes before that point are still those it read.
    std::uint64_t Generation() const { return m_generation.value; }

    /// Shares the bytes with `out`, which must be dropped under the lock that this stream is changed under.
    void Save(PieceWriter& out) const;
    /// The bytes, shared for a reader that reads them outside the lock and then lets go of them, as the last holder
    /// where the stream has replaced them meanwhile.
    SharedBytes Shared() const { return {m_bytes, Content()}; }
    /// Whether reading the bytes may wait for the disk: some were given to the file cache, or lie in a saved file.
    bool MayWaitForDisk() const { return m_bytes && m_bytes->MayWaitForDisk(); }
    /// How many bytes from the start may have to be read back from the disk.
    std::size_t BytesOnDisk() const { return m_bytes ? m_bytes->OnDisk() : 0; }
    /// The page of the page file that the next record is written into, if it is known yet.
    std::uint8_t* NextPage() const { return m_bytes ? m_bytes->NextPage() : nullptr; }
    /// With a `lender`, which holds the stored bytes, the stream borrows them. False when they are not whole records.
    bool Load(const StoredStream& stored, const std::shared_ptr<const void>& lender = {});

private:
    /// The bytes for a change that adds up to `added` bytes and leaves those before `from` as they are.
    StreamBytes& Writable(std::size_t from, std::size_t added);

    /// Null while the stream is empty.
    std::shared_ptr<StreamBytes> m_bytes;
    /// That of m_bytes, kept beside them: each record appended would otherwise read it from another cache line.
    StreamHead m_head;
    /// Without a row of its own while nothing follows the confirmed part: the end's is the same (see Confirmed()).
    StreamCursor m_confirmed;
    StreamCursor m_end;
    /// Kept beside the counters for the same reason as the head.
    std::array<std::int64_t, 3> m_lead{};
    /// The cursor after every `kResumeEvery`th record, so that a reader of the newest records starts close to them.
    ResumePoints m_resumePoints;
    /// A copy is another stream, which may grow otherwise: it takes a generation of its own.
    struct GenerationNumber {
        std::uint64_t value = Next();

        GenerationNumber() = default;
        GenerationNumber(const GenerationNumber&) noexcept : value(Next()) {}
        GenerationNumber& operator=(const GenerationNumber&) noexcept
        {
            value = Next();
            return *this;
        }
        static std::uint64_t Next() noexcept;
    };
    GenerationNumber m_generation;

    void TakeLead();
    /// Where Store() begins to read on to `from`.
    StreamCursor StoreFrom(StreamMark from) const;
    void KeepResumePoint(const StreamCursor& cursor);
    /// Where the confirmed part ends, with the row that it adds up to.
    const StreamCursor& Confirmed() const;
    /// Marks the confirmed part at the end, which then need not keep its row: a saved day's streams are mostly
    /// confirmed to their end, and a start takes in thousands of them.
    void ConfirmToEnd();
};

/// Adds a tick to the last minute, or begins the next.
void AddTickToMinutes(std::vector<VQOneMinuteData>& minutes, const VQTickData_Packet& tick,
                      const exchange_time& sessions);

}  // namespace tt::engine

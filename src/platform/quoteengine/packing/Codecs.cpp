/*
 * Packs live quote sections, statistics, rankings, code tables, dates and bars into bytes and
 * unpacks them again, in pairs of functions. Most of them turn records into rows of numbers and
 * write the differences: a live section against the record last sent, a series against the record
 * before. The live pairs therefore need both ends to start from the same record and to handle
 * sections in the order they were written. Damaged input shows as a failed reader, an empty
 * optional or false.
 */
#include "frameworkapi/quoteengine/Codecs.h"

#include "base/Codec.h"
#include "base/Memory.h"
#include "platform/quoteengine/packing/Columns.h"

namespace tt {
using namespace engine;

namespace {

// The highest count that a code table's header may state before its codes are read.
constexpr std::size_t kMaxSecurities = 0xFFFF - kFirstStockIndex;
// Bounds what Inflate may produce, at 16,777,216 bytes, for the code table as well as for the
// events.
constexpr std::size_t kMaxUnpackedSize = 16 << 20;
/// A queue section begins with a zero and its length in 16 bits.
constexpr std::size_t kQueueHeadSize = 3;
// Three bytes of head and two of body, which the reader passes over without touching the queue.
constexpr std::size_t kEmptyQueueSize = 5;

/// The changes from `sent` to `record`, which `sent` takes over; none when there are none.
template <class Record>
Bytes TakeChanges(Record& sent, const Record& record, std::size_t limit)
{
    Row held = RowOfRecord(sent);
    const Row row = RowOfRecord(record);
    // Rows are compared, not records, so a change in a field that has no column sends nothing.
    if (held == row)
        return {};
    ByteWriter changes;
    WriteDelta(changes, held, row, limit);
    // WriteDelta brings `held` up to what it wrote, as WriteSeries relies on too. Taking `sent`
    // from `held` and not from `record` keeps it in step with what the reader will have.
    ApplyRow(held, sent);
    return changes.Take();
}

// Adds the changes to the row of the record as it stands and sets the record from the sum. That
// last step waits until the changes have decoded and used up exactly `length` bytes; otherwise the
// record keeps its values and `in` is made to fail, since callers watch that reader and not the
// inner one.
template <class Record>
void ApplyChanges(ByteReader& in, std::size_t length, Record& record)
{
    ByteReader changes(in.ReadBytes(length));
    // Every quote of the feed comes through here, so the row's room is kept.
    thread_local Row row;
    // The row still holds the record of an earlier call, so it must be filled before changes are
    // added to it.
    FillRow(row, record);
    ReadDelta(changes, row);
    if (changes.Ok() && changes.AtEnd())
        ApplyRow(row, record);
    else
        in.Fail();
}

template <class Record>
std::size_t WriteSection(Record& sent, const Record& record, ByteWriter& out)
{
    // One byte of the section goes to its length, hence the 1 taken off the limit.
    const Bytes changes = TakeChanges(sent, record, kMaxSectionSize - 1);
    if (changes.empty())
        return 0;
    // The length counts itself: 9 bytes of changes are preceded by a 10, and 10 is returned. The
    // cast loses nothing as long as kMaxSectionSize is at most 255.
    out.Write(static_cast<std::uint8_t>(changes.size() + 1));
    out.WriteBytes(changes);
    return changes.size() + 1;
}

// Takes the length byte off again, so a 10 leaves 9 bytes for ApplyChanges.
template <class Record>
void ReadSection(ByteReader& in, Record& record)
{
    ApplyChanges(in, in.Read<std::uint8_t>() - std::size_t{1}, record);
}

/// Four parts of at most 29 numbers, which always fit a section.
template <class C>
void DescribePart(C&& columns, HistoryStatistics& figures, int part)
{
    // Another part number carries no column and leaves the row empty, which
    // DecompressKrvData_HisStat answers with false.
    switch (part) {
    case 0: return columns(figures.high, figures.low, figures.baseClose, figures.average);
    case 1: return columns(figures.largestVolume, figures.smallestVolume, figures.averageVolume, figures.averageAmount);
    case 2: return columns(figures.trades, figures.firstClose, figures.highestClose, figures.buyShare);
    case 3:
        return columns(figures.streak, figures.volatility, figures.allTimeHigh, figures.allTimeLow,
                       figures.allTimeVolume, figures.days, figures.risingDays, figures.fallingDays);
    }
}

/// The record with which a packed code table begins.
struct CodeTableHeader {
    // The header states its own length, and the reader refuses a table where this differs from its
    // own.
    std::uint32_t size = sizeof(CodeTableHeader);
    std::int32_t date = 0;
    std::uint32_t count = 0;
    std::uint32_t packedSize = 0;
    std::int32_t tableStamp = 0;
    std::uint32_t reserved = 0;
    std::uint8_t kind = 0;
    std::uint8_t marketFlags = 0;
    std::uint8_t reserved2 = 0;
    std::uint8_t writeMarketFile = 0;
    exchange_time sessions;
    DayPeriods dayPeriods{};
    std::int16_t reserved3 = 0;
    std::array<std::uint32_t, 4> sourceWords{};
};
// The header is written and read as one plain record, so its size and offsets are the format
// itself.
static_assert(sizeof(CodeTableHeader) == 80 && offsetof(CodeTableHeader, kind) == 24 &&
              offsetof(CodeTableHeader, dayPeriods) == 48);

// The reader is tested after the arguments are made, so a caller can do its last reads inside the
// `value` argument and still have their failure noticed.
template <class T>
std::optional<T> IfSound(const ByteReader& in, T value)
{
    return in.Ok() ? std::optional(std::move(value)) : std::nullopt;
}

}  // namespace

std::size_t CompressKrvDynTickData_ABData(OrderBook& sent, const OrderBook& book, ByteWriter& out)
{
    return WriteSection(sent, book, out);
}

void DecompressKrvDynTickData_ABData(ByteReader& in, OrderBook& book)
{
    ByteReader section(in.ReadBytes(in.Read<std::uint8_t>() - std::size_t{1}));
    // Every quote of the feed may come through here, so the row is on the stack.
    std::array<std::int64_t, kBookColumns> changes;
    // ReadDelta adds to the numbers it finds, so from zeros it leaves the bare changes by column,
    // as AddBookChanges expects them.
    ClearByLines(changes);
    ReadDelta(section, changes);
    if (section.Ok() && section.AtEnd())
        AddBookChanges(std::span<const std::int64_t, kBookColumns>(changes), book);
    else
        in.Fail();
}

std::size_t CompressKrvDynTickData_Index(IndexBreadth& sent, const IndexBreadth& breadth, ByteWriter& out)
{
    return WriteSection(sent, breadth, out);
}

void DecompressKrvDynTickData_Index(ByteReader& in, IndexBreadth& breadth)
{
    ReadSection(in, breadth);
}

std::size_t CompressKrvDynTickData_AB50(OrderQueue& sent, const OrderQueue& queue, ByteWriter& out)
{
    const Bytes changes = TakeChanges(sent, queue, SIZE_MAX);
    if (changes.empty())
        return 0;
    // The length byte of WriteSection is at least 2, so a leading 0 cannot be mistaken for one.
    // The length here counts the head: 10 bytes of changes are announced as 13.
    out.WriteZeros(1);
    out.Write(static_cast<std::uint16_t>(kQueueHeadSize + changes.size()));
    out.WriteBytes(changes);
    return kQueueHeadSize + changes.size();
}

void DecompressKrvDynTickData_AB50(ByteReader& in, OrderQueue& queue)
{
    in.Skip(1);
    const std::size_t length = in.Read<std::uint16_t>();
    // A real change takes three bytes at least.
    if (length == kEmptyQueueSize)
        in.Skip(length - kQueueHeadSize);
    else
        ApplyChanges(in, length - kQueueHeadSize, queue);
}

Bytes CompressKrvData_HisStat(const HistoryStatistics& statistics, int part)
{
    HistoryStatistics figures = statistics;
    Row row;
    DescribePart(Columns::Into(row), figures, part);
    // The changes are taken from zeros, and the reader has to start from zeros of the same width.
    Row none(row.size());
    ByteWriter out;
    WriteDelta(out, none, row);
    return out.Take();
}

bool DecompressKrvData_HisStat(ByteView body, int part, HistoryStatistics& statistics)
{
    Row row;
    // This pass only gives the row the width of the part, and the numbers it brings are cleared
    // next. The temporary IntoColumns cuts the row to size when the statement ends.
    DescribePart(Columns::Into(row), statistics, part);
    std::ranges::fill(row, 0);
    ByteReader in(body);
    ReadDelta(in, row);
    if (row.empty() || !in.Ok())
        return false;
    // Sets the fields of this part alone, so calls for parts 0 to 3 can fill one record between
    // them.
    DescribePart(Columns::From(row), statistics, part);
    return true;
}

Bytes CompressKrvData_DynStatData(const Level2Ranking& ranking)
{
    ByteWriter out;
    const auto& head = ranking.head;
    // These seven numbers are written in full, and the reader takes them back in the same order.
    // The two counts are needed because a series has no end mark.
    for (const std::int64_t number :
         std::initializer_list<std::int64_t>{head.market, static_cast<int>(head.kind), head.side, head.type,
                                             ranking.time, std::ssize(ranking.orders), std::ssize(ranking.industries)})
        WriteNumber(out, number);
    WriteSeries<RankedOrder>(out, ranking.orders);
    WriteSeries<RankedIndustry>(out, ranking.industries);
    return out.Take();
}

std::optional<Level2Ranking> DecompressKrvData_DynStatData(ByteView bytes)
{
    ByteReader in(bytes);
    Row head(7);
    std::ranges::generate(head, [&] { return ReadNumber(in); });
    Level2Ranking ranking;
    std::uint16_t orders = 0;
    std::uint16_t industries = 0;
    // The counts land in 16 bits, so neither series is asked for more than 65,535 records.
    Columns::From(head)(ranking.head.market, ranking.head.kind, ranking.head.side, ranking.head.type, ranking.time,
                        orders, industries);
    if (!IsMarket(ranking.head.market) || ranking.head.kind > RankingKind::Industries)
        return std::nullopt;
    ranking.orders = ReadSeries<RankedOrder>(in, orders);
    ranking.industries = ReadSeries<RankedIndustry>(in, industries);
    return IfSound(in, std::move(ranking));
}

Bytes CompressLevel2CodeTable(const Level2CodeTable& table)
{
    ByteWriter codes;
    // Deflate works on the differences, not on the records, so the reader inflates first and then
    // reads the series.
    WriteSeries<VQStockCode_Receive>(codes, table.codes);
    const Bytes packed = Deflate(codes.View());

    ByteWriter out;
    out.Write(CodeTableHeader{.date = table.date,
                              .count = static_cast<std::uint32_t>(table.codes.size()),
                              .packedSize = static_cast<std::uint32_t>(packed.size()),
                              .tableStamp = table.tableStamp,
                              .kind = table.kind,
                              .marketFlags = table.marketFlags,
                              .writeMarketFile = table.writeMarketFile,
                              .sessions = table.sessions,
                              .dayPeriods = table.dayPeriods,
                              .sourceWords = table.sourceWords});
    out.WriteBytes(packed);
    return out.Take();
}

std::optional<Level2CodeTable> DecompressLevel2CodeTable(ByteView bytes)
{
    ByteReader in(bytes);
    const auto header = in.Read<CodeTableHeader>();
    const auto unpacked = Inflate(in.ReadBytes(header.packedSize), kMaxUnpackedSize);
    if (!in.Ok() || !unpacked || header.size != sizeof header || header.count > kMaxSecurities)
        return std::nullopt;
    ByteReader codes(*unpacked);
    return IfSound(codes, Level2CodeTable{header.date, header.tableStamp, header.kind, header.marketFlags,
                                          header.writeMarketFile, header.sessions, header.dayPeriods,
                                          header.sourceWords, ReadSeries<VQStockCode_Receive>(codes, header.count)});
}

Bytes CompressDate(std::span<const std::int32_t> dates)
{
    ByteWriter out;
    std::int64_t previous = 0;
    // The first date is taken against 0: 100, 103, 110 become 100, 3, 7. `previous` has 64 bits,
    // so the subtraction cannot overflow.
    for (const std::int32_t date : dates)
        WriteNumber(out, date - std::exchange(previous, date));
    return out.Take();
}

std::optional<std::vector<std::int32_t>> DeCompressDate(ByteView bytes, std::size_t count)
{
    ByteReader in(bytes);
    std::vector<std::int32_t> dates;
    // Sums the differences up again, so 100, 3, 7 give 100, 103, 110. A failed read ends the loop,
    // and IfSound then drops the whole list, the number of that read included.
    while (dates.size() < count && in.Ok())
        dates.push_back(static_cast<std::int32_t>(Plus(dates.empty() ? 0 : dates.back(), ReadNumber(in))));
    return IfSound(in, std::move(dates));
}

// The number of bars is not written, so the caller has to keep it for DeCompressVQKData.
Bytes CompressVQKData(std::span<const StoredBar> bars)
{
    ByteWriter out;
    WriteSeries(out, bars);
    return out.Take();
}

std::optional<std::vector<StoredBar>> DeCompressVQKData(ByteView bytes, std::size_t count)
{
    ByteReader in(bytes);
    return IfSound(in, ReadSeries<StoredBar>(in, count));
}

Bytes CompressVQCQFP(std::span<const BaseData_FP> events)
{
    // The events go in as they lie in memory, without columns, so the layout of BaseData_FP is the
    // format.
    return Deflate(BytesOfAll(events));
}

std::optional<std::vector<BaseData_FP>> DeCompressVQCQFP(ByteView bytes)
{
    const auto unpacked = Inflate(bytes, kMaxUnpackedSize);
    // The number of events follows from the size, so a remainder means that the last one is cut
    // short.
    if (!unpacked || unpacked->size() % sizeof(BaseData_FP) != 0)
        return std::nullopt;
    return ByteReader(*unpacked).ReadArray<BaseData_FP>(unpacked->size() / sizeof(BaseData_FP));
}

}  // namespace tt

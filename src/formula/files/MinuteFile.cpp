/*
 * Stores one-minute data with one file per series and year: a head, an index with room for 366
 * days, then one block of records per day. A block's records hold only the time, as the date
 * stands in the index entry; ReadOneMinute_Last puts it back in front when it joins several days.
 * Saving places or replaces a single block, and deleting rebuilds the file without gaps. Reading
 * and rewriting run under the shared rewrite lock, because index and blocks must match.
 */
#include "base/Clock.h"
#include "formula/files/ExtDataFile.h"

namespace tt::formula {
namespace {

/// Where one day lies in a year's file.
struct DayEntry {
    std::int32_t date = 0;
    std::uint32_t offset = 0;
    std::uint32_t flags = 0;
    std::uint32_t count = 0;
    std::uint32_t recordSize = 0;
    std::uint32_t size = 0;

    // Added in 64 bits, so an entry with a huge offset cannot wrap around and pass the length
    // check.
    std::uint64_t End() const { return std::uint64_t{offset} + size; }
};
static_assert(sizeof(DayEntry) == 24);

constexpr std::uint32_t kIndexCapacity = 366;
// 204 bytes of head and 366 entries of 24 bytes put the first block at 8988. The room is reserved
// even for a nearly empty index, so adding a day never moves the blocks.
constexpr std::uint32_t kFirstDayOffset = sizeof(ExtDataHead) + kIndexCapacity * sizeof(DayEntry);
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2099;
/// A minute's record starts with its time; its date is the entry's.
constexpr std::size_t kTimeSize = sizeof(std::int32_t);

// The years match those DeleteMinuteDays walks through, so a stored day can always be reached for
// deletion.
bool IsStorableDate(int date)
{
    return date > MakeDate(kFirstYear, 1, 1) && YearOf(date) <= kLastYear && MonthOf(date) >= 1 &&
           MonthOf(date) <= 12 && DayOf(date) >= 1 && DayOf(date) <= 32;
}

/// The head and day index of one year's file.
struct YearIndex {
    ExtDataHead head;
    std::vector<DayEntry> days;  ///< ordered by date when read

    /// Nothing when the file is missing or contradicts its own length.
    static std::optional<YearIndex> Read(const Path& path);

    // Takes the maximum over all entries because blocks lie in the order they were placed, not by
    // date. An empty index gives the offset of the first block.
    std::uint64_t DataEnd() const
    {
        std::uint64_t end = kFirstDayOffset;
        for (const DayEntry& day : days)
            end = std::max(end, day.End());
        return end;
    }

    /// Writes head and index over the start of a file's content.
    void WriteInto(Bytes& file)
    {
        head.count = static_cast<std::uint32_t>(days.size());
        head.indexCapacity = kIndexCapacity;
        head.recordSize = sizeof(DayEntry);
        head.bodyOffset = sizeof head;
        head.bodySize = kFirstDayOffset;
        std::ranges::copy(BytesOfAll(days), std::ranges::copy(BytesOf(head), file.begin()).out);
    }
};

std::optional<YearIndex> YearIndex::Read(const Path& path)
{
    const Result<Bytes> start = ReadFileRange(path, 0, kFirstDayOffset);
    if (!start)
        return std::nullopt;
    ByteReader reader(*start);
    const auto head = ExtDataHead::Read(reader);
    if (!head)
        return std::nullopt;
    YearIndex index{*head, reader.ReadArray<DayEntry>(head->count)};
    auto& days = index.days;
    std::erase_if(days, [](const DayEntry& day) { return day.count == 0 || day.size == 0; });
    std::ranges::stable_sort(days, {}, &DayEntry::date);
    // After the stable sort, the entry that came first in the file wins among those with the same
    // date.
    days.erase(std::ranges::unique(days, {}, &DayEntry::date).begin(), days.end());

    // An unknown length counts as zero, so any entry then fails the check.
    const std::uint64_t length = FileSize(path).value_or(0);
    const auto isSound = [length](const DayEntry& day) {
        return day.offset >= kFirstDayOffset && day.End() <= length &&
               std::uint64_t{day.count} * day.recordSize == day.size;
    };
    // One unsound entry makes the whole file unreadable. reader.Ok() also covers an index shorter
    // than the head's count.
    return reader.Ok() && std::ranges::all_of(days, isSound) ? std::optional(index) : std::nullopt;
}

std::optional<RecordTable> ReadDayRecords(const Path& path, const DayEntry& day)
{
    Result<Bytes> block = ReadFileRange(path, day.offset, day.size);
    if (!block || block->size() != day.size)
        return std::nullopt;
    return RecordTable{day.recordSize, std::move(*block)};
}

/// The entry for `size` bytes of a day: in its old place when they fit there, otherwise behind all others.
DayEntry* PlaceDay(YearIndex& index, int date, std::size_t size)
{
    const auto old = std::ranges::find(index.days, date, &DayEntry::date);
    if (old != index.days.end()) {
        // The last block may grow or shrink freely, as nothing follows it. Any other block must
        // keep its size: with blocks at 8988 to 9988 and 9988 to 10988, a longer first day moves
        // to 10988 and leaves its old bytes as a gap.
        if (old->size == size || old->End() == index.DataEnd())
            return &*old;
        index.days.erase(old);
    }
    if (index.days.size() >= kIndexCapacity)
        return nullptr;
    // The new entry has size zero until the caller fills it. The pointer is valid only while
    // index.days stays unchanged.
    return &index.days.emplace_back(date, static_cast<std::uint32_t>(index.DataEnd()));
}

bool DeleteFromYear(const Path& path, int fromDate, int toDate)
{
    // A file too short for a head is removed outright; a missing one takes the default size and is
    // turned away by the read below.
    if (FileSize(path).value_or(sizeof(ExtDataHead)) < sizeof(ExtDataHead))
        return static_cast<bool>(RemoveFile(path));
    auto index = YearIndex::Read(path);
    const auto goes = [&](const DayEntry& day) {
        return (day.date >= fromDate && day.date <= toDate) || !IsStorableDate(day.date);
    };
    if (!index || std::erase_if(index->days, goes) == 0)
        return false;
    Bytes file(kFirstDayOffset);
    for (DayEntry& day : index->days) {
        // Must run before the offset is changed, since the entry still points into the old file
        // here.
        const auto records = ReadDayRecords(path, day);
        if (!records)
            return false;
        day.offset = static_cast<std::uint32_t>(file.size());
        file.insert(file.end(), records->bytes.begin(), records->bytes.end());
    }
    index->WriteInto(file);
    return ReplaceSeriesFile(path, file, true);
}

/// Appends a day's records, each with the date in front.
void AppendDated(RecordTable& table, int date, const RecordTable& minutes)
{
    for (std::size_t i = 0; i < minutes.Count(); ++i) {
        ByteWriter record;
        record.Write<std::int32_t>(date);
        record.WriteBytes(minutes.Record(i));
        AppendRecord(table, record.View());
    }
}

}  // namespace

bool CVQPLXExtDataSave::SaveOneMinute(const SeriesName& series, int date, const ExtData& data)
{
    const auto path = ExtDataPath(series, Granularity::OneMinute, YearOf(date));
    const auto freshHead = ExtDataHead::For(series, Granularity::OneMinute, data.descriptor);
    if (!path || !freshHead || !IsStorableDate(date) || !IsStorable(data, kTimeSize) || data.Count() == 0)
        return false;

    const auto lock = LockForRewrite();
    const auto stored = YearIndex::Read(*path);
    // An old file is extended only if it has days and a compatible descriptor; otherwise it is
    // started anew with this day alone.
    const bool continues =
        stored && !stored->days.empty() && DescriptorsAgree(stored->head.Descriptor(), data.descriptor);
    YearIndex index = continues ? *stored : YearIndex{*freshHead};
    Result<Bytes> file = continues ? ReadFile(*path) : Bytes{};
    DayEntry* day = PlaceDay(index, date, data.bytes.size());
    if (!file || !day)
        return false;
    *day = {date,
            day->offset,
            0,
            static_cast<std::uint32_t>(data.Count()),
            static_cast<std::uint32_t>(data.recordSize),
            static_cast<std::uint32_t>(data.bytes.size())};
    // Works only once the entry is filled, because DataEnd counts its size. It lengthens the
    // buffer for a new block and trims it when the last one shrank.
    file->resize(index.DataEnd());
    std::ranges::copy(data.bytes, file->begin() + day->offset);
    index.WriteInto(*file);
    return ReplaceSeriesFile(*path, *file, stored.has_value());
}

std::optional<ExtData> CVQPLXExtDataSave::ReadOneMinute(const SeriesName& series, int date)
{
    const auto path = ExtDataPath(series, Granularity::OneMinute, YearOf(date));
    const auto lock = LockForRewrite();  // The index and the day are read in two steps.
    const auto index = path ? YearIndex::Read(*path) : std::nullopt;
    if (!index)
        return std::nullopt;
    const auto day = std::ranges::find(index->days, date, &DayEntry::date);
    auto records = day == index->days.end() ? std::nullopt : ReadDayRecords(*path, *day);
    if (!records)
        return std::nullopt;
    return ExtData{std::move(*records), ToBytes(index->head.Descriptor())};
}

std::optional<ExtData> CVQPLXExtDataSave::ReadOneMinute_Last(const SeriesName& series, int capacity)
{
    // Callers add today's live minutes to what is read.
    constexpr int roomForToday = 360;
    const int today = Clock::Today();
    // A capacity of 1000 leaves 640: two days of 240 records fit, and the 160 left are too few for
    // a third. At 360 or less nothing is read.
    std::int64_t room = std::int64_t{capacity} - roomForToday;
    std::vector<std::pair<int, RecordTable>> newestFirst;
    ExtData result;

    const auto lock = LockForRewrite();
    for (int year = YearOf(today); year >= kFirstYear && room > 0; --year) {
        const auto path = ExtDataPath(series, Granularity::OneMinute, year);
        const auto index = path ? YearIndex::Read(*path) : std::nullopt;
        if (!index && year == YearOf(today))
            continue;  // Nothing has been saved in the new year yet.
        if (!index)
            break;
        for (const DayEntry& day : index->days | std::views::reverse) {
            auto records = day.date <= today && day.count <= room ? ReadDayRecords(*path, day) : std::nullopt;
            if (!records)
                continue;
            // The newest day sets record size and descriptor. Older days with shorter records are
            // padded with zeros, longer ones are cut, both in AppendRecord.
            if (newestFirst.empty())
                result = {{sizeof day.date + day.recordSize}, ToBytes(index->head.Descriptor())};
            room -= day.count;
            newestFirst.emplace_back(day.date, std::move(*records));
        }
    }
    // Days were gathered newest first to spend the room on them; reversing puts the result in
    // ascending order.
    for (const auto& [date, minutes] : newestFirst | std::views::reverse)
        AppendDated(result, date, minutes);
    return newestFirst.empty() ? std::nullopt : std::optional(std::move(result));
}

bool DeleteMinuteDays(const SeriesName& series, int fromDate, int toDate)
{
    bool changed = false;
    // Limits the walk to the storable years, so a wide-open range does not try thousands of paths.
    // The caller must hold the rewrite lock.
    for (int year = std::max(YearOf(fromDate), kFirstYear); year <= std::min(YearOf(toDate), kLastYear); ++year) {
        if (const auto path = ExtDataPath(series, Granularity::OneMinute, year))
            changed |= DeleteFromYear(*path, fromDate, toDate);
    }
    return changed;
}

}  // namespace tt::formula

/*
 * Keeps day and 30-minute series in files made of one head and one body of records, either plain
 * or encoded. A save takes the rewrite lock, reads what is stored, merges the new records into it
 * and replaces the whole file, while a deletion copies the records that stay. One-minute series
 * share the head, the path rules and the entry point for deletion, but their files are laid out
 * elsewhere.
 */
#include "formula/files/ExtDataFile.h"

#include "base/Format.h"
#include "formula/files/ExtDataEncoding.h"
#include "frameworkapi/framework/Environment.h"

namespace tt::formula {
namespace {

std::mutex workPathMutex;
std::string workPath;

// Returns a copy made under the lock, so a later SetWorkPath cannot change the text a caller is
// using. An empty work path selects the system's root folder.
std::string Root()
{
    const std::scoped_lock lock(workPathMutex);
    return workPath.empty() ? GetVQKrvSystemInformation(SYSINFO_ROOT_DIR) : workPath;
}

std::optional<ExtData> ReadSeries(const SeriesName& series, Granularity granularity)
{
    const auto path = ExtDataPath(series, granularity);
    const Result<Bytes> file = path ? ReadFile(*path) : Failure{};
    if (!file)
        return std::nullopt;
    ByteReader reader(*file);
    const auto head = ExtDataHead::Read(reader);
    // The body must fill the rest of the file exactly, so a cut or lengthened file counts as
    // unreadable. A record needs at least its date and time, which sorting and deletion read.
    if (!head || head->granularity != granularity || head->bodySize != reader.Remaining() ||
        head->recordSize < kStampSize)
        return std::nullopt;

    const bool encoded = (head->flags & ExtDataHead::kEncoded) != 0;
    auto records = encoded ? DecodeRecords(reader.Rest(), head->count, head->Descriptor())
                           : RecordTable{head->recordSize, ToBytes(reader.Rest())};
    // Multiplied in 64 bits, so a large count cannot wrap around to a matching size. It also
    // catches a descriptor whose decoded record size differs from the head's.
    if (!records || records->bytes.size() != std::uint64_t{head->count} * head->recordSize)
        return std::nullopt;
    return ExtData{std::move(*records), ToBytes(head->Descriptor()), encoded};
}

bool WriteSeries(const SeriesName& series, Granularity granularity, const ExtData& data, bool oldIsReadable)
{
    const auto path = ExtDataPath(series, granularity);
    auto head = ExtDataHead::For(series, granularity, data.descriptor);
    const auto body = data.encoded ? EncodeRecords(data, data.descriptor) : data.bytes;
    if (!path || !head || !body)
        return false;
    // ExtDataHead::For leaves the name out because one-minute files keep it empty.
    head->name = series.name;
    head->flags = data.encoded ? ExtDataHead::kEncoded : 0;
    head->count = static_cast<std::uint32_t>(data.Count());
    head->recordSize = static_cast<std::uint32_t>(data.recordSize);
    head->bodySize = static_cast<std::uint32_t>(body->size());
    ByteWriter file;
    file.Write(*head);
    file.WriteBytes(*body);
    return ReplaceSeriesFile(*path, file.View(), oldIsReadable);
}

bool SaveSeries(const SeriesName& series, Granularity granularity, ExtData data)
{
    if (!IsStorable(data, kStampSize))
        return false;
    const RecordKey key = granularity == Granularity::Day ? RecordKey::Date : RecordKey::DateAndTime;
    // Held from reading to replacing, so two saves of a series cannot drop each other's records.
    const auto lock = LockForRewrite();
    const auto stored = ReadSeries(series, granularity);
    // Records of an incompatible layout are not merged: the new data then replaces the stored
    // content entirely.
    if (stored && stored->Count() > 0 && DescriptorsAgree(stored->descriptor, data.descriptor))
        static_cast<RecordTable&>(data) = MergeRecords(*stored, data, key);
    else
        SortRecords(data, key);
    return WriteSeries(series, granularity, data, stored.has_value());
}

}  // namespace

std::optional<ExtDataHead> ExtDataHead::For(const SeriesName& series, Granularity granularity, ByteView fields)
{
    ExtDataHead head{.code = CutText(series.code, 7), .market = series.market, .granularity = granularity};
    if (fields.size() > head.descriptor.size())
        return std::nullopt;
    head.descriptorLength = static_cast<std::uint32_t>(fields.size());
    std::ranges::copy(fields, head.descriptor.begin());
    return head;
}

std::optional<ExtDataHead> ExtDataHead::Read(ByteReader& reader)
{
    const auto head = reader.Read<ExtDataHead>();
    // The body starts where the head says, so a file with a longer head can be read; the check
    // below forbids a start inside this head.
    reader.Seek(head.bodyOffset);
    if (!reader.Ok() || head.tag != ExtDataHead{}.tag || head.bodyOffset < sizeof head ||
        head.descriptorLength > head.descriptor.size())
        return std::nullopt;
    return head;
}

// Compares the common beginning only: {1, 2} agrees with {1, 2, 3}, and an empty descriptor agrees
// with any.
bool DescriptorsAgree(ByteView a, ByteView b)
{
    const std::size_t common = std::min(a.size(), b.size());
    return std::ranges::equal(a.first(common), b.first(common));
}

std::optional<Path> ExtDataPath(const SeriesName& series, Granularity granularity, int year)
{
    // More than the head keeps of it: the Level-2 sets that formulas read have names such as "L2RealData_New".
    constexpr std::size_t kLongestName = 16;
    if (series.name.size() > kLongestName)
        return std::nullopt;
    switch (granularity) {
    case Granularity::Day: return SeriesFile{Root(), "ExtData", "day", {}, "day"}.Of(series);
    case Granularity::Minute30: return SeriesFile{Root(), "ExtData", "min30", {}, "m30"}.Of(series);
    // One-minute files are split by market and year, in folders such as SZ2024; the other kinds
    // ignore the year.
    default: return SeriesFile{Root(), "ExtData", "minute", Format("%s%d", series.market, year), "min"}.Of(series);
    }
}

void CVQPLXExtDataSave::SetWorkPath(std::string_view path)
{
    const std::scoped_lock lock(workPathMutex);
    workPath = path;
}

bool CVQPLXExtDataSave::SaveDay(const SeriesName& series, const ExtData& data)
{
    return SaveSeries(series, Granularity::Day, data);
}

bool CVQPLXExtDataSave::SaveMinute30(const SeriesName& series, const ExtData& data)
{
    return SaveSeries(series, Granularity::Minute30, data);
}

std::optional<ExtData> CVQPLXExtDataSave::ReadDay(const SeriesName& series)
{
    return ReadSeries(series, Granularity::Day);
}

std::optional<ExtData> CVQPLXExtDataSave::ReadMinute30(const SeriesName& series)
{
    return ReadSeries(series, Granularity::Minute30);
}

bool CVQPLXExtDataSave::DeleteData(const SeriesName& series, int fromDate, int toDate, Granularity granularity)
{
    // The lock also covers DeleteMinuteDays, which takes none itself: the mutex is not recursive,
    // and locking it again on this thread would be an error.
    const auto lock = LockForRewrite();
    if (granularity != Granularity::Day && granularity != Granularity::Minute30)
        return DeleteMinuteDays(series, fromDate, toDate);
    const auto stored = ReadSeries(series, granularity);
    if (!stored)
        return false;
    ExtData kept{{stored->recordSize}, stored->descriptor, stored->encoded};
    for (std::size_t i = 0; i < stored->Count(); ++i) {
        // Both ends of the range are deleted too. If no record stays, a file with a count of zero
        // is written.
        if (const int date = DateOfRecord(stored->Record(i)); date < fromDate || date > toDate)
            AppendRecord(kept, stored->Record(i));
    }
    return WriteSeries(series, granularity, kept, true);
}

}  // namespace tt::formula

/*
 * Builds series from the records of a named data set, stored ones first and today's after them.
 * Each record starts with a date and time, followed by its fields, one for each series.
 * ReadExtDataSeries walks the bars and the merged records together, adds the fields of each record
 * to the bar it falls on, and scales the totals at the end. Neither side of the walk ever steps
 * back, so bars and records both have to be in ascending order.
 */
#include "formula/language/engine/ExtDataSeries.h"

#include "base/Bytes.h"
#include "formula/api/DataFiles.h"
#include "formula/api/Dates.h"
#include "frameworkapi/framework/Resource.h"
#include "quotes/hub/api/Markets.h"

namespace tt::formula {
namespace {

// By granularity: the most records that one day has.
constexpr int kRecordsPerDay[] = {1, 16, 360};

// The upper bits of a field descriptor.
constexpr std::uint8_t kReplacesValue = 0x80;
// Divisors picked by bits 4 and 5 of the descriptor: 0x20 selects index 2, so a raw 12345 becomes
// 12.345.
constexpr double kScales[] = {1, 100, 1000, 10000};

// Read straight from the first bytes of a record, and compared member by member in this order.
// Moving or adding a member changes both the layout and the sorting.
struct Stamp {
    std::int32_t date = 0;
    std::int32_t time = 0;
    auto operator<=>(const Stamp&) const = default;
};

struct TradingDay {
    int sessionOpen = 0;  // seconds of the day
    int sessionClose = 0;
    int minutes = 0;
};

// Session times come in minutes and are turned into seconds to compare with bar times. The close
// is that of the last session.
TradingDay TradingDayOf(const originalData& block)
{
    const exchange_time sessions = quotes::GetExchangeTimeByCode(block.code, block.market);
    TradingDay day{.sessionOpen = sessions.starts[0] * 60};
    for (int i = 0; i < sessions.count && i < std::ssize(sessions.starts); ++i) {
        day.sessionClose = sessions.ends[i] * 60;
        // Both ends of a session count: 570 to 690 is 121 minutes.
        day.minutes += sessions.ends[i] - sessions.starts[i] + 1;
    }
    return day;
}

// Picks the coarsest records that still fit into the bars. A period of 90 minutes is built from
// half hours, while one of 45 needs single minutes.
Granularity GranularityOf(const originalData& block)
{
    if (block.period >= Period::Day && block.period != Period::NMinutes)
        return Granularity::Day;
    const bool halfHours = block.period == Period::Minute30 || block.period == Period::Minute60 ||
                           (block.period == Period::NMinutes && block.periodCount % 30 == 0);
    return halfHours ? Granularity::Minute30 : Granularity::OneMinute;
}

std::optional<ExtData> ReadStored(const originalData& block, const SeriesName& name, const TradingDay& day)
{
    constexpr int kSpareMinutesPerDay = 5;
    switch (GranularityOf(block)) {
    case Granularity::Day: return CVQPLXExtDataSave::ReadDay(name);
    case Granularity::Minute30: return CVQPLXExtDataSave::ReadMinute30(name);
    default:
        // Leaves only today's records for a minute map that covers no earlier days.
        if (block.period == Period::MinuteMap && block.periodCount < 1)
            return std::nullopt;
        // A periodCount of 4 with 242 minutes a day asks for 5 * 247 = 1235 records, to which one
        // more day's 360 are added below.
        const int records = block.period == Period::MinuteMap
                                ? (block.periodCount + 1) * (day.minutes + kSpareMinutesPerDay)
                                : std::max(block.barCapacity, block.barCount());
        return CVQPLXExtDataSave::ReadOneMinute_Last(
            name, records + kRecordsPerDay[static_cast<int>(Granularity::OneMinute)]);
    }
}

std::optional<ExtData> ReadToday(const SeriesName& name, Granularity granularity)
{
    const std::string dataSet(name.name);
    MFRTSTAT_QUERY query{
        .code = name.code, .market = name.market, .dataSet = dataSet, .kind = static_cast<int>(granularity)};
    // The query works both ways: it names the data set, and brings back the date, the record count
    // and size, and the field types. The answer is owned here and released on each way out.
    const std::unique_ptr<std::uint8_t[]> answer(GetResourceData(kTodayStatisticsResource, kGetTodayRecords,
                                                                 dataSet.c_str(), &query, {},
                                                                 kRecordsPerDay[query.kind])
                                                     .As<std::uint8_t*>());
    // Also keeps the division by the record count below from meeting a zero.
    if (!answer || query.recordCount < 1 || query.recordSize < 1)
        return std::nullopt;

    const auto size = static_cast<std::size_t>(query.recordSize);
    ByteWriter records;
    for (int i = 0; i < query.recordCount; ++i) {
        // One-minute records arrive without their date, so it is put in front of each to give them
        // the same opening Stamp as the others.
        if (granularity == Granularity::OneMinute)
            records.Write(query.date);
        records.WriteBytes({answer.get() + i * size, size});
    }
    ExtData today;
    // Worked out from the bytes written, since an added date makes a record longer than the query
    // says.
    today.recordSize = records.Size() / query.recordCount;
    today.bytes = records.Take();
    // The clamp keeps a count outside the array from reading past the field types.
    today.descriptor.assign(query.fieldTypes.begin(),
                            query.fieldTypes.begin() + std::clamp<int>(query.fieldCount, 0, query.fieldTypes.size()));
    return today;
}

Stamp StampOf(const ExtData& data, std::size_t record)
{
    return ByteReader(data.Record(record)).Read<Stamp>();
}

// Today's records are added unless they are laid out differently, or the file has that day already.
ExtData Merge(std::optional<ExtData> stored, std::optional<ExtData> today)
{
    if (!stored || stored->Count() == 0)
        return std::move(today).value_or(ExtData{});
    // Only the first of today's dates and the last stored one are compared, which is enough with
    // records in ascending order.
    if (today && today->descriptor == stored->descriptor && today->recordSize == stored->recordSize &&
        StampOf(*today, 0).date != StampOf(*stored, stored->Count() - 1).date)
        stored->bytes.insert(stored->bytes.end(), today->bytes.begin(), today->bytes.end());
    return std::move(*stored);
}

double ReadField(ByteReader& record, ExtFieldType type)
{
    // clang-format off
    switch (type) {
    case ExtFieldType::Int32: return record.Read<std::int32_t>();
    case ExtFieldType::UInt32: return record.Read<std::uint32_t>();
    case ExtFieldType::Int8: return record.Read<std::int8_t>();
    case ExtFieldType::UInt8: return record.Read<std::uint8_t>();
    case ExtFieldType::Int16: return record.Read<std::int16_t>();
    case ExtFieldType::UInt16: return record.Read<std::uint16_t>();
    // Whole numbers beyond 2 to the 53rd are rounded, as a double cannot hold them all exactly.
    case ExtFieldType::Int64: return static_cast<double>(record.Read<std::int64_t>());
    case ExtFieldType::UInt64: return static_cast<double>(record.Read<std::uint64_t>());
    case ExtFieldType::Float: return record.Read<float>();
    case ExtFieldType::Double: return record.Read<double>();
    }
    // clang-format on
    record.Skip(sizeof(std::int32_t));
    // An unknown type counts as 0 and takes up four bytes, so reading goes on with the field after
    // it.
    return 0;
}

// A set of 32-bit counters is added up whatever its descriptors say, and may leave them out.
std::optional<ExtFieldType> CounterType(const ExtData& data)
{
    ExtFieldType counters = ExtFieldType::Int32;
    for (const std::uint8_t descriptor : data.descriptor) {
        // Depends on the order of the enumeration: a single field of a type beyond UInt32 makes
        // each field go by its own descriptor.
        if (ExtFieldTypeOf(descriptor) > ExtFieldType::UInt32)
            return std::nullopt;
        // One unsigned field makes the whole set unsigned, unless the data is encoded.
        if (ExtFieldTypeOf(descriptor) == ExtFieldType::UInt32 && !data.encoded)
            counters = ExtFieldType::UInt32;
    }
    return counters;
}

void AddRecord(VQExpressionsSeriesGroup& group, const ExtData& data, std::size_t index, int bar,
               std::optional<ExtFieldType> counterType)
{
    ByteReader record(data.Record(index));
    record.Skip(sizeof(Stamp));
    // Counters may have no descriptors, so for them the loop ends with the series or, through the
    // check below, with the record's bytes.
    for (std::size_t field = 0; field < group.size() && (counterType || field < data.descriptor.size()); ++field) {
        const double value = ReadField(record, counterType ? *counterType : ExtFieldTypeOf(data.descriptor[field]));
        if (!record.Ok())
            return;
        SeriesData& series = *group[field];
        // For two records of 3 and 5 on one bar, a replacing field ends at 5 and an adding one at
        // 8. Counters always add.
        series[bar] = !counterType && data.descriptor[field] & kReplacesValue ? value : series[bar] + value;
        // The first record sets the beginning and later ones move the end. Bars in between without
        // a record stay in the range as 0.
        series.SetRange(series.Empty() ? bar : series.begin, bar);
    }
}

// Less when the bar lies before the record, equal when the record falls on it.
std::strong_ordering Compare(const originalData& block, int index, Stamp record, const TradingDay& day)
{
    const analysisdata& bar = block.bars[index];
    if (IsDayBased(block.period))
        return PeriodBucket(bar.date, block.period) <=> PeriodBucket(record.date, block.period);
    if (bar.date == record.date) {
        const analysisdata* next = index + 1 < block.barCount() ? &bar + 1 : nullptr;
        // A record between two bars of a day belongs to the earlier one: 10:03 falls on the bar of
        // 10:00 if the next is 10:05. After the last bar, records count up to the session's close.
        const bool beforeNextBar = next ? next->date == bar.date && bar.time < record.time && record.time < next->time
                                        : record.time <= day.sessionClose;
        // The second condition gives records from before the opening to the day's first bar: 9:25
        // falls on a bar of 9:31.
        if (beforeNextBar || (record.time <= day.sessionOpen && record.time <= bar.time))
            return std::strong_ordering::equal;
    }
    return Stamp{bar.date, bar.time} <=> record;
}

}  // namespace

VQExpressionsSeriesGroup ReadExtDataSeries(const originalData& block, std::string_view dataSetName, int count)
{
    if (block.period == Period::Tick)
        return {};
    VQExpressionsSeriesGroup group;
    // An end of -1 marks a series as empty until AddRecord gives it a range.
    while (std::ssize(group) < count)
        group.emplace_back(SizeSeries(block.barCount()))->end = -1;

    const SeriesName name{dataSetName, block.code, block.market};
    const TradingDay day = TradingDayOf(block);
    const ExtData data = Merge(ReadStored(block, name, day), ReadToday(name, GranularityOf(block)));
    const auto counterType = CounterType(data);
    int bar = 0;
    for (std::size_t record = 0; record < data.Count() && bar < block.barCount();) {
        const auto order = Compare(block, bar, StampOf(data, record), day);
        if (order == 0)
            AddRecord(group, data, record, bar, counterType);
        // After a match only the record moves on, so several can fall on one bar. A record that
        // lies before the current bar is dropped.
        if (order < 0)
            ++bar;
        else
            ++record;
    }

    // Scaling waits until the sums are complete, as dividing during the walk would shrink earlier
    // amounts again with each record. Raw values of 150 and 250 with a divisor of 100 give 4.
    // Fields without a descriptor stay unscaled.
    for (std::size_t field = 0; field < std::min(group.size(), data.descriptor.size()); ++field) {
        for (double& value : group[field]->Valid())
            value /= kScales[data.descriptor[field] >> 4 & 3];
    }
    return group;
}

}  // namespace tt::formula

// Which columns each record has. One description serves both directions, so they cannot disagree.
// The order is part of the stored and sent formats: what matters most comes first, new columns go last.
#pragma once

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Intraday.h"
#include "frameworkapi/quoteengine/Level2Statistics.h"
#include "platform/quoteengine/packing/Delta.h"

namespace tt::engine {

/// Carries fields into a row, or out of one.
class Columns {
public:
    static Columns Into(Row& row) { return {&row, {}}; }
    /// Columns past the end of the row read as 0.
    static Columns From(const Row& row) { return {nullptr, row}; }

    /// Numbers, arrays of them, and records that have a Describe().
    template <class... Fields>
    void operator()(Fields&... fields)
    {
        (Carry(fields), ...);
    }

    /// A field that lies close to an earlier one.
    template <class T>
    void Relative(T& field, std::int64_t base)
    {
        std::int64_t difference = Minus(field, base);
        Carry(difference);
        field = static_cast<T>(Plus(base, difference));
    }

    /// Any bytes, eight to a column.
    template <PlainRecord T>
    void Raw(T& field)
    {
        std::array<std::int64_t, (sizeof(T) + 7) / 8> words{};
        std::memcpy(words.data(), &field, sizeof field);
        Carry(words);
        std::memcpy(static_cast<void*>(&field), words.data(), sizeof field);
    }

private:
    Columns(Row* target, std::span<const std::int64_t> source) : m_target(target), m_source(source) {}

    template <class T>
    void Carry(T& field)
    {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            if (!m_target)
                field = static_cast<T>(m_next < m_source.size() ? m_source[m_next++] : 0);
            else if constexpr (std::is_floating_point_v<T>)
                m_target->push_back(std::llround(field));
            else
                m_target->push_back(static_cast<std::int64_t>(field));
        } else if constexpr (std::ranges::range<T>) {
            for (auto& element : field)
                Carry(element);
        } else {
            Describe(*this, field);
        }
    }

    Row* m_target;
    std::span<const std::int64_t> m_source;
    std::size_t m_next = 0;
};

/// The trade stream keeps only so many of a tick's columns.
inline constexpr std::size_t kMatchColumns = 8;

/// The book without its order counts, which the feed sends by themselves.
void Describe(Columns& columns, OrderBook& book);
void Describe(Columns& columns, IndexBreadth& breadth);
void Describe(Columns& columns, OrderQueue& queue);
void Describe(Columns& columns, VQTickData_Packet& tick);
void Describe(Columns& columns, VQOneMinuteData& minute);
void Describe(Columns& columns, VQStepData_Packet& step);
void Describe(Columns& columns, VQAB50Data_Packet& queues);
void Describe(Columns& columns, VQOrderData_Packet& order);
void Describe(Columns& columns, StoredBar& bar);
void Describe(Columns& columns, RankedOrder& order);
void Describe(Columns& columns, RankedIndustry& industry);
void Describe(Columns& columns, VQStockCode_Receive& code);
/// What a server stream carries of a live record.
void Describe(Columns& columns, KrvDynamicData_Packet& record);

template <class Record>
Row RowOfRecord(Record record)
{
    Row row;
    row.reserve(sizeof(Record) / sizeof(std::int32_t));
    Columns::Into(row)(record);
    return row;
}

/// Fields that have no column keep their value.
template <class Record>
void ApplyRow(const Row& row, Record& record)
{
    Columns::From(row)(record);
}

/// The row that the first record of a series is written against.
template <class Record>
Row EmptyRow()
{
    static const std::size_t width = RowOfRecord(Record{}).size();
    return Row(width);
}

/// Each record as its changes from the one before.
template <class Record>
void WriteSeries(ByteWriter& out, std::span<const Record> records)
{
    Row sent = EmptyRow<Record>();
    for (const Record& record : records)
        WriteDelta(out, sent, RowOfRecord(record));
}

template <class Record>
std::vector<Record> ReadSeries(ByteReader& in, std::size_t count)
{
    std::vector<Record> records;
    Row row = EmptyRow<Record>();
    while (records.size() < count && in.Ok()) {
        ReadDelta(in, row);
        ApplyRow(row, records.emplace_back());
    }
    return records;
}

}  // namespace tt::engine

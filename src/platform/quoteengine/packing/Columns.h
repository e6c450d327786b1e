// Which columns each record has. One description serves both directions, so they cannot disagree.
// The order is part of the stored and sent formats: what matters most comes first, new columns go last.
#pragma once

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Intraday.h"
#include "frameworkapi/quoteengine/Level2Statistics.h"
#include "platform/quoteengine/packing/Delta.h"

namespace tt::engine {

template <class T>
concept Number = std::is_arithmetic_v<T> || std::is_enum_v<T>;
template <class T>
concept NumberRange = std::ranges::range<T> && Number<std::ranges::range_value_t<T>>;

/// Carries fields into a row, or out of one. Every quote passes through here many times over, so a number costs no
/// call and no allocation.
class Columns {
public:
    /// The row is complete when the Columns goes.
    static Columns Into(Row& row) { return Columns(&row, {}); }
    /// Columns past the end of the row read as 0.
    static Columns From(const Row& row) { return Columns(nullptr, row); }

    Columns(const Columns&) = delete;
    Columns& operator=(const Columns&) = delete;
    ~Columns()
    {
        if (m_target)
            m_target->resize(m_write - m_target->data());
    }

    /// Numbers, arrays of them, and records that have a Describe().
    template <class... Fields>
    void operator()(Fields&... fields)
    {
        (Carry(fields), ...);
    }

    /// A field that lies close to an earlier one.
    template <class T>
    [[gnu::always_inline]] void Relative(T& field, std::int64_t base)
    {
        std::int64_t difference = Minus(field, base);
        CarryNumber(difference);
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
    Columns(Row* target, std::span<const std::int64_t> source);

    /// Makes room for more columns.
    void Grow();

    template <class T>
    [[gnu::always_inline]] void CarryNumber(T& field)
    {
        if (!m_target) {
            field = static_cast<T>(m_next < m_source.size() ? m_source[m_next++] : 0);
            return;
        }
        if (m_write == m_end) [[unlikely]]
            Grow();
        if constexpr (std::is_floating_point_v<T>)
            *m_write++ = std::llround(field);
        else
            *m_write++ = static_cast<std::int64_t>(field);
    }

    template <class T>
    [[gnu::always_inline]] void Carry(T& field)
    {
        if constexpr (Number<T>) {
            CarryNumber(field);
        } else if constexpr (NumberRange<T>) {
            for (auto& element : field)
                CarryNumber(element);
        } else if constexpr (std::ranges::range<T>) {
            for (auto& element : field)
                Carry(element);
        } else {
            Describe(*this, field);
        }
    }

    Row* m_target;
    std::int64_t* m_write = nullptr;
    std::int64_t* m_end = nullptr;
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
/// What orders ticks, from a tick's row; an empty row is the tick before the first.
struct TickOrder {
    std::int64_t seconds = 0;
    std::int64_t price = 0;
    std::int64_t volume = 0;
};
TickOrder TickOrderOf(std::span<const std::int64_t> row);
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

/// Makes `row` that of the record; a row kept for records of one kind is filled without allocating.
template <class Record>
void FillRow(Row& row, Record record)
{
    Columns::Into(row)(record);
}

template <class Record>
Row RowOfRecord(const Record& record)
{
    Row row(sizeof(Record) / sizeof(std::int32_t));
    FillRow(row, record);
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

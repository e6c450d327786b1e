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

class IntoColumns;
class FromColumns;

/// Carries fields into a row, or out of one: `Self` is the direction. Every quote passes through here many times
/// over, so the direction is known where the fields are described, and a number costs no call.
template <class Self>
class BasicColumns {
public:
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
    template <class T>
    void Carry(T& field)
    {
        if constexpr (Number<T>) {
            static_cast<Self&>(*this).CarryNumber(field);
        } else if constexpr (std::ranges::range<T>) {
            for (auto& element : field)
                Carry(element);
        } else {
            Describe(static_cast<Self&>(*this), field);
        }
    }
};

class IntoColumns : public BasicColumns<IntoColumns> {
public:
    /// What the row holds is written over, and cut to what was written when this goes: a row that is used again for
    /// records of one kind has just the room needed.
    explicit IntoColumns(Row& row) : m_row(row), m_write(row.data()), m_end(row.data() + row.size()) {}
    IntoColumns(const IntoColumns&) = delete;
    IntoColumns& operator=(const IntoColumns&) = delete;
    ~IntoColumns() { m_row.resize(m_write - m_row.data()); }

    template <class T>
    void CarryNumber(T& field)
    {
        if (m_write == m_end) [[unlikely]]
            Grow();
        if constexpr (std::is_floating_point_v<T>)
            *m_write++ = std::llround(field);
        else
            *m_write++ = static_cast<std::int64_t>(field);
    }

private:
    void Grow();

    Row& m_row;
    std::int64_t* m_write;
    std::int64_t* m_end;
};

class FromColumns : public BasicColumns<FromColumns> {
public:
    /// Columns past the end of the row read as 0.
    explicit FromColumns(std::span<const std::int64_t> row) : m_next(row.data()), m_end(row.data() + row.size()) {}

    template <class T>
    void CarryNumber(T& field)
    {
        field = static_cast<T>(m_next != m_end ? *m_next++ : 0);
    }

private:
    const std::int64_t* m_next;
    const std::int64_t* m_end;
};

/// Each Describe() serves both.
struct Columns {
    static IntoColumns Into(Row& row) { return IntoColumns(row); }
    static FromColumns From(const Row& row) { return FromColumns(row); }
};

/// The trade stream keeps only so many of a tick's columns.
inline constexpr std::size_t kMatchColumns = 8;

/// The book without its order counts, which the feed sends by themselves.
template <class C>
void Describe(C& columns, OrderBook& record);
template <class C>
void Describe(C& columns, IndexBreadth& record);
template <class C>
void Describe(C& columns, OrderQueue& record);
template <class C>
void Describe(C& columns, VQTickData_Packet& record);
template <class C>
void Describe(C& columns, VQOneMinuteData& record);
template <class C>
void Describe(C& columns, VQStepData_Packet& record);
template <class C>
void Describe(C& columns, VQAB50Data_Packet& record);
template <class C>
void Describe(C& columns, VQOrderData_Packet& record);
template <class C>
void Describe(C& columns, StoredBar& record);
template <class C>
void Describe(C& columns, RankedOrder& record);
template <class C>
void Describe(C& columns, RankedIndustry& record);
template <class C>
void Describe(C& columns, VQStockCode_Receive& record);
/// What a server stream carries of a live record.
template <class C>
void Describe(C& columns, KrvDynamicData_Packet& record);

/// The columns of a book's row, and of a tick's.
inline constexpr std::size_t kBookColumns = 48;
inline constexpr std::size_t kTickColumns = 124;

/// Every quote makes a tick and may change the book, so these two do by hand what the descriptions do, with the same
/// result: FillRow() for a tick, and ApplyRow() for a book whose row took `changes` (by column) on top of its own.
void FillTickRow(Row& row, const VQTickData_Packet& tick);
void AddBookChanges(std::span<const std::int64_t, kBookColumns> changes, OrderBook& book);

/// What orders ticks, from a tick's row; an empty row is the tick before the first.
struct TickOrder {
    std::int64_t seconds = 0;
    std::int64_t price = 0;
    std::int64_t volume = 0;
};
TickOrder TickOrderOf(std::span<const std::int64_t> row);
/// The same as of the tick's row.
inline TickOrder TickOrderOf(const VQTickData_Packet& tick)
{
    return {.seconds = tick.timeWord & TimeWord::Seconds, .price = tick.price, .volume = std::llround(tick.volume)};
}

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

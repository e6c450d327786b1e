#include "platform/quoteengine/packing/Delta.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tt::engine {
namespace {

constexpr std::uint8_t kMore = 0x80;
constexpr std::uint8_t kHundreds = 0x01;
constexpr std::size_t kGroupColumns = 8;

/// The most bytes that a number takes.
constexpr std::size_t kMostNumberBytes = 10;

/// Writes the number at `out` and returns its length.
[[gnu::always_inline]] inline std::size_t Pack(std::int64_t value, std::uint8_t* out)
{
    const std::int64_t hundredths = value / 100;
    const bool hundreds = hundredths * 100 == value;
    if (hundreds)
        value = hundredths;
    std::uint64_t zigzag = static_cast<std::uint64_t>(value) << 1 ^ static_cast<std::uint64_t>(value >> 63);

    std::uint8_t byte = static_cast<std::uint8_t>((zigzag & 0x3F) << 1 | (hundreds ? kHundreds : 0));
    std::size_t size = 0;
    for (zigzag >>= 6; zigzag != 0; zigzag >>= 7) {
        out[size++] = byte | kMore;
        byte = zigzag & 0x7F;
    }
    out[size++] = byte;
    return size;
}

/// One bit for each group of eight columns.
std::size_t DirectorySize(std::size_t columns)
{
    return (columns + 8 * kGroupColumns - 1) / (8 * kGroupColumns);
}

/// The most that the changes of so many columns can take.
std::size_t MostBytes(std::size_t columns)
{
    return DirectorySize(columns) + columns / kGroupColumns + 1 + columns * kMostNumberBytes;
}

/// Bit n for each column n of a group of eight that differs from what was sent.
[[gnu::always_inline]] inline unsigned ChangedColumns(const std::int64_t* given, const std::int64_t* held)
{
#ifdef __SSE2__
    // Two columns at a time: most are as they were.
    unsigned same = 0;
    for (std::size_t pair = 0; pair < kGroupColumns / 2; ++pair) {
        const __m128i halves = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(given + 2 * pair)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(held + 2 * pair)));
        const __m128i both = _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
        same |= static_cast<unsigned>(_mm_movemask_pd(_mm_castsi128_pd(both))) << 2 * pair;
    }
    return ~same & 0xFF;
#else
    unsigned changed = 0;
    for (std::size_t n = 0; n < kGroupColumns; ++n)
        changed |= unsigned{given[n] != held[n]} << n;
    return changed;
#endif
}

/// The same for a group that the row ends in, or that lies past its end.
unsigned ChangedColumns(const std::int64_t* given, const std::int64_t* held, std::size_t first, std::size_t givenWidth,
                        std::size_t width)
{
    unsigned changed = 0;
    for (std::size_t n = 0; n < kGroupColumns && first + n < width; ++n) {
        const std::int64_t value = first + n < givenWidth ? given[first + n] : 0;
        changed |= unsigned{value != held[first + n]} << n;
    }
    return changed;
}

/// Writes the changes into `out`, which has room for MostBytes(), and returns their length. Columns past the end of
/// `row` are 0.
std::size_t PackDelta(std::uint8_t* out, Row& sent, std::span<const std::int64_t> row, std::size_t limit)
{
    // Plain pointers: the bytes written could otherwise be any of the rows' words.
    std::int64_t* const held = sent.data();
    const std::int64_t* const given = row.data();
    const std::size_t width = sent.size(), givenWidth = std::min(row.size(), width);
    const std::size_t directory = DirectorySize(width);
    std::fill_n(out, directory, 0);
    std::size_t size = directory;
    for (std::size_t first = 0; first < width; first += kGroupColumns) {
        const bool whole = first + kGroupColumns <= givenWidth;
        unsigned changed =
            whole ? ChangedColumns(given + first, held + first) : ChangedColumns(given, held, first, givenWidth, width);
        if (changed == 0)
            continue;
        // The numbers go behind the group's mask, which is written once the first of them is known to fit.
        const std::size_t maskAt = size++;
        std::uint8_t mask = 0;
        for (; changed != 0; changed &= changed - 1) {
            const std::size_t column = first + std::countr_zero(changed);
            const std::int64_t value = whole || column < givenWidth ? given[column] : 0;
            const std::size_t length = Pack(Minus(value, held[column]), out + size);
            if (size + length > limit)
                break;
            mask |= static_cast<std::uint8_t>(1 << (column - first));
            size += length;
            held[column] = value;
        }
        if (mask == 0)
            return maskAt;
        const std::size_t group = first / kGroupColumns;
        out[group / 8] |= static_cast<std::uint8_t>(1 << group % 8);
        out[maskAt] = mask;
        if (changed != 0)
            return size;
    }
    return size;
}

/// The room that PackDelta() writes into: on the stack for the rows of every record, so that a stream's next record
/// costs no allocation.
class Scratch {
public:
    explicit Scratch(std::size_t columns)
    {
        if (MostBytes(columns) > m_room.size())
            m_large.resize(MostBytes(columns));
    }
    std::uint8_t* Data() { return m_large.empty() ? m_room.data() : m_large.data(); }

private:
    std::array<std::uint8_t, 2048> m_room;
    std::vector<std::uint8_t> m_large;
};

}  // namespace

void WriteNumber(ByteWriter& out, std::int64_t value)
{
    std::array<std::uint8_t, kMostNumberBytes> bytes;
    out.WriteBytes(std::span(bytes).first(Pack(value, bytes.data())));
}

namespace {

/// Reads what a ByteReader has left without its checks for each byte: past the end come zeros and a failure.
class Cursor {
public:
    explicit Cursor(const ByteReader& in) : m_next(in.Rest().data()), m_end(m_next + in.Remaining()) {}

    std::uint8_t Next()
    {
        if (m_next != m_end) [[likely]]
            return *m_next++;
        Fail();
        return 0;
    }
    void Fail()
    {
        m_failed = true;
        m_next = m_end;
    }
    /// Moves the reader on to where this stands.
    void Finish(ByteReader& in) const
    {
        if (m_failed)
            in.Fail();
        else
            in.Skip(in.Remaining() - static_cast<std::size_t>(m_end - m_next));
    }

private:
    const std::uint8_t* m_next;
    const std::uint8_t* m_end;
    bool m_failed = false;
};

[[gnu::always_inline]] inline std::int64_t Unpack(Cursor& in)
{
    auto byte = in.Next();
    const std::uint64_t scale = byte & kHundreds ? 100 : 1;
    std::uint64_t zigzag = byte >> 1 & 0x3F;
    // Most changes fit the first byte.
    for (int shift = 6; byte & kMore; shift += 7)
        [[unlikely]]
        {
            if (shift >= 64) {
                in.Fail();
                return 0;
            }
            byte = in.Next();
            zigzag |= std::uint64_t{byte & 0x7Fu} << shift;
        }
    return static_cast<std::int64_t>((zigzag >> 1 ^ -(zigzag & 1)) * scale);
}

/// The columns of a group's mask that the row has; those past its end damage the changes.
unsigned ColumnsWithin(unsigned mask, std::size_t first, std::size_t width)
{
    if (first + kGroupColumns <= width)
        return mask;
    return first < width ? mask & ((1u << (width - first)) - 1) : 0;
}

}  // namespace

std::int64_t ReadNumber(ByteReader& in)
{
    Cursor cursor(in);
    const std::int64_t number = Unpack(cursor);
    cursor.Finish(in);
    return number;
}

void WriteDelta(ByteWriter& out, Row& sent, const Row& row, std::size_t limit)
{
    Scratch changes(sent.size());
    out.WriteBytes({changes.Data(), PackDelta(changes.Data(), sent, row, limit)});
}

std::size_t WriteDeltaInto(std::span<std::uint8_t> out, Row& sent, std::span<const std::int64_t> row, std::size_t limit)
{
    Scratch changes(sent.size());
    const std::size_t size = PackDelta(changes.Data(), sent, row, limit);
    std::memcpy(out.data(), changes.Data(), size);
    return size;
}

std::size_t MostDeltaBytes(std::size_t columns)
{
    return MostBytes(columns);
}

void ReadDelta(ByteReader& in, std::span<std::int64_t> row)
{
    const ByteView directory = in.ReadBytes(DirectorySize(row.size()));
    Cursor changes(in);
    for (std::size_t byte = 0; byte < directory.size(); ++byte) {
        for (unsigned groups = directory[byte]; groups != 0; groups &= groups - 1) {
            const std::size_t first = (8 * byte + std::countr_zero(groups)) * kGroupColumns;
            const unsigned mask = changes.Next();
            const unsigned within = ColumnsWithin(mask, first, row.size());
            for (unsigned left = within; left != 0; left &= left - 1) {
                const std::size_t column = first + std::countr_zero(left);
                row[column] = Plus(row[column], Unpack(changes));
            }
            if (within != mask)
                changes.Fail();
        }
    }
    changes.Finish(in);
}

}  // namespace tt::engine

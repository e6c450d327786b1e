#include "platform/quoteengine/packing/Delta.h"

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
    const bool hundreds = value % 100 == 0;
    if (hundreds)
        value /= 100;
    std::uint64_t zigzag = static_cast<std::uint64_t>(value) << 1 ^ static_cast<std::uint64_t>(value >> 63);

    std::size_t size = 1;
    out[0] = static_cast<std::uint8_t>((zigzag & 0x3F) << 1 | (hundreds ? kHundreds : 0));
    for (zigzag >>= 6; zigzag != 0; zigzag >>= 7) {
        out[size - 1] |= kMore;
        out[size++] = zigzag & 0x7F;
    }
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
    std::size_t openGroup = SIZE_MAX;
    std::size_t maskAt = 0;
    for (std::size_t column = 0;; ++column) {
        // Most columns of a record are as they were in the one before.
        while (column + 4 <= givenWidth && std::memcmp(given + column, held + column, 4 * sizeof *held) == 0)
            column += 4;
        while (column < givenWidth && given[column] == held[column])
            ++column;
        while (column >= givenWidth && column < width && held[column] == 0)
            ++column;
        if (column >= width)
            break;
        const std::int64_t value = column < givenWidth ? given[column] : 0;
        const std::size_t group = column / kGroupColumns;
        // The number goes behind a new group's mask, which is written once the number is known to fit.
        const bool opens = group != openGroup;
        const std::size_t length = Pack(Minus(value, held[column]), out + size + opens);
        if (size + opens + length > limit)
            break;
        if (opens) {
            openGroup = group;
            out[group / 8] |= static_cast<std::uint8_t>(1 << group % 8);
            maskAt = size;
            out[size++] = 0;
        }
        out[maskAt] |= static_cast<std::uint8_t>(1 << column % kGroupColumns);
        size += length;
        held[column] = value;
    }
    return size;
}

/// The room that PackDelta() writes into, kept so that a stream's next record costs no allocation.
std::uint8_t* Scratch(std::size_t columns)
{
    thread_local std::vector<std::uint8_t> scratch;
    if (scratch.size() < MostBytes(columns))
        scratch.resize(MostBytes(columns));
    return scratch.data();
}

}  // namespace

void WriteNumber(ByteWriter& out, std::int64_t value)
{
    std::array<std::uint8_t, kMostNumberBytes> bytes;
    out.WriteBytes(std::span(bytes).first(Pack(value, bytes.data())));
}

namespace {

[[gnu::always_inline]] inline std::int64_t Unpack(ByteReader& in)
{
    auto byte = in.Read<std::uint8_t>();
    const std::uint64_t scale = byte & kHundreds ? 100 : 1;
    std::uint64_t zigzag = byte >> 1 & 0x3F;
    for (int shift = 6; byte & kMore; shift += 7) {
        if (shift >= 64) {
            in.Fail();
            return 0;
        }
        byte = in.Read<std::uint8_t>();
        zigzag |= std::uint64_t{byte & 0x7Fu} << shift;
    }
    return static_cast<std::int64_t>((zigzag >> 1 ^ -(zigzag & 1)) * scale);
}

}  // namespace

std::int64_t ReadNumber(ByteReader& in)
{
    return Unpack(in);
}

void WriteDelta(ByteWriter& out, Row& sent, const Row& row, std::size_t limit)
{
    std::uint8_t* changes = Scratch(sent.size());
    out.WriteBytes({changes, PackDelta(changes, sent, row, limit)});
}

std::size_t AppendDelta(Bytes& out, std::size_t room, Row& sent, std::span<const std::int64_t> row, std::size_t limit)
{
    std::uint8_t* changes = Scratch(sent.size());
    const std::size_t size = PackDelta(changes, sent, row, limit);
    out.resize(out.size() + room);
    out.insert(out.end(), changes, changes + size);
    return size;
}

void ReadDelta(ByteReader& in, Row& row)
{
    const ByteView directory = in.ReadBytes(DirectorySize(row.size()));
    for (std::size_t group = 0; group < directory.size() * 8; ++group) {
        if (!(directory[group / 8] >> group % 8 & 1))
            continue;
        for (unsigned mask = in.Read<std::uint8_t>(); mask != 0; mask &= mask - 1) {
            const std::size_t column = group * kGroupColumns + std::countr_zero(mask);
            if (column >= row.size())
                return in.Fail();
            row[column] = Plus(row[column], Unpack(in));
        }
    }
}

}  // namespace tt::engine

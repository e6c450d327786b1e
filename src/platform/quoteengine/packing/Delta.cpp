#include "platform/quoteengine/packing/Delta.h"

namespace tt::engine {
namespace {

constexpr std::uint8_t kMore = 0x80;
constexpr std::uint8_t kHundreds = 0x01;
constexpr std::size_t kGroupColumns = 8;

struct PackedNumber {
    std::array<std::uint8_t, 10> bytes{};
    std::size_t size = 0;
};

PackedNumber Pack(std::int64_t value)
{
    const bool hundreds = value % 100 == 0;
    if (hundreds)
        value /= 100;
    std::uint64_t zigzag = static_cast<std::uint64_t>(value) << 1 ^ static_cast<std::uint64_t>(value >> 63);

    PackedNumber packed{{static_cast<std::uint8_t>((zigzag & 0x3F) << 1 | (hundreds ? kHundreds : 0))}, 1};
    for (zigzag >>= 6; zigzag != 0; zigzag >>= 7) {
        packed.bytes[packed.size - 1] |= kMore;
        packed.bytes[packed.size++] = zigzag & 0x7F;
    }
    return packed;
}

/// One bit for each group of eight columns.
std::size_t DirectorySize(const Row& row)
{
    return (row.size() + 8 * kGroupColumns - 1) / (8 * kGroupColumns);
}

}  // namespace

void WriteNumber(ByteWriter& out, std::int64_t value)
{
    const PackedNumber packed = Pack(value);
    out.WriteBytes({packed.bytes.data(), packed.size});
}

std::int64_t ReadNumber(ByteReader& in)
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

void WriteDelta(ByteWriter& out, Row& sent, const Row& row, std::size_t limit)
{
    const std::size_t start = out.Size();
    const auto setBit = [&](std::size_t at, std::size_t bit) {
        out.Patch(at, static_cast<std::uint8_t>(out.View()[at] | 1 << bit));
    };
    out.WriteZeros(DirectorySize(row));

    std::size_t openGroup = SIZE_MAX;
    std::size_t maskAt = 0;
    for (std::size_t column = 0; column < row.size(); ++column) {
        if (row[column] == sent[column])
            continue;
        const std::size_t group = column / kGroupColumns;
        const PackedNumber change = Pack(Minus(row[column], sent[column]));
        if (out.Size() - start + change.size + (group != openGroup) > limit)
            return;
        if (group != openGroup) {
            openGroup = group;
            setBit(start + group / 8, group % 8);
            maskAt = out.Size();
            out.WriteZeros(1);
        }
        setBit(maskAt, column % kGroupColumns);
        out.WriteBytes({change.bytes.data(), change.size});
        sent[column] = row[column];
    }
}

void ReadDelta(ByteReader& in, Row& row)
{
    const ByteView directory = in.ReadBytes(DirectorySize(row));
    for (std::size_t group = 0; group < directory.size() * 8; ++group) {
        if (!(directory[group / 8] >> group % 8 & 1))
            continue;
        for (unsigned mask = in.Read<std::uint8_t>(); mask != 0; mask &= mask - 1) {
            const std::size_t column = group * kGroupColumns + std::countr_zero(mask);
            if (column >= row.size())
                return in.Fail();
            row[column] = Plus(row[column], ReadNumber(in));
        }
    }
}

}  // namespace tt::engine

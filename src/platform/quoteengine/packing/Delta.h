// The one coding behind all of the engine's packed forms: a record is a row of integer columns, and only the
// columns that differ from the previous row are written.
#pragma once

#include "base/Bytes.h"

namespace tt::engine {

using Row = std::vector<std::int64_t>;

/// A signed number in 1 to 10 bytes. Multiples of 100, as most prices and volumes are, come out shorter.
void WriteNumber(ByteWriter& out, std::int64_t value);
std::int64_t ReadNumber(ByteReader& in);

/// Writes the changes from `sent` to `row`, first columns first, in at most `limit` bytes, and makes `sent` what the
/// reader will hold. Both rows have the same length.
void WriteDelta(ByteWriter& out, Row& sent, const Row& row, std::size_t limit = SIZE_MAX);
/// The same into `out`, which has room for MostDeltaBytes(); columns past the end of `row` are 0. Returns the length
/// of the changes.
std::size_t WriteDeltaInto(std::span<std::uint8_t> out, Row& sent, std::span<const std::int64_t> row,
                           std::size_t limit = SIZE_MAX);
/// The most that WriteDeltaInto() writes for rows of so many columns.
std::size_t MostDeltaBytes(std::size_t columns);
void ReadDelta(ByteReader& in, std::span<std::int64_t> row);

/// Arithmetic that wraps, because the operands may come from a damaged packet.
constexpr std::int64_t Plus(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
constexpr std::int64_t Minus(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

}  // namespace tt::engine

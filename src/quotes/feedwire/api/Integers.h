#pragma once

// The feed's short forms of whole numbers. Each starts with a byte that says how many follow. They are inline because
// a push of the whole market reads some hundred thousand of them.

#include "base/Bytes.h"

namespace tt::feed {

namespace integers {

constexpr unsigned Negative = 0x80;
constexpr std::uint64_t Scales[] = {1, 10, 100, 1000};

inline std::uint64_t Magnitude(std::int64_t value)
{
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

inline std::int64_t WithSign(unsigned first, std::uint64_t magnitude)
{
    return static_cast<std::int64_t>(first & Negative ? 0 - magnitude : magnitude);
}

/// The place in Scales of the largest that divides the value.
inline unsigned ScaleOf(std::uint64_t value)
{
    return value % 1000 == 0 ? 3 : value % 100 == 0 ? 2 : value % 10 == 0 ? 1 : 0;
}

/// How many bytes, at most `most`, a value needs beyond the bits that the first byte holds.
inline unsigned ExtraBytes(std::uint64_t value, unsigned firstBits, unsigned most)
{
    return std::min((static_cast<unsigned>(std::bit_width(value >> firstBits)) + 7) / 8, most);
}

inline void WriteLittleEndian(ByteWriter& out, std::uint64_t value, unsigned bytes)
{
    out.WriteBytes(BytesOf(value).first(bytes));
}

inline std::uint64_t ReadLittleEndian(ByteReader& in, unsigned bytes)
{
    std::uint64_t value = 0;
    for (unsigned shift = 0; const std::uint8_t byte : in.ReadBytes(bytes)) {
        value |= std::uint64_t{byte} << shift;
        shift += 8;
    }
    return value;
}

inline void Write(ByteWriter& out, unsigned flags, std::uint64_t value, unsigned firstBits, unsigned extraBytes)
{
    out.Write(static_cast<std::uint8_t>(flags | (value & ((1u << firstBits) - 1))));
    WriteLittleEndian(out, value >> firstBits, extraBytes);
}

inline std::uint64_t Read(ByteReader& in, unsigned first, unsigned firstBits, unsigned extraBytes)
{
    return (first & ((1u << firstBits) - 1)) | ReadLittleEndian(in, extraBytes) << firstBits;
}

}  // namespace integers

/// `a + b` and `a - b` modulo the width of the type: deltas from a peer may overflow.
template <std::integral T>
constexpr T WrappingAdd(T a, std::int64_t b)
{
    return static_cast<T>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
template <std::integral T>
constexpr T WrappingSubtract(T a, std::int64_t b)
{
    return static_cast<T>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

/// 1 to 4 bytes. Magnitudes up to 2^29 - 1 survive.
inline void EncodeVarInt32(ByteWriter& out, std::int32_t value)
{
    using namespace integers;
    const unsigned extra = ExtraBytes(Magnitude(value), 5, 3);
    Write(out, (value < 0 ? Negative : 0) | extra << 5, Magnitude(value), 5, extra);
}
inline std::int32_t DecodeVarInt32(ByteReader& in)
{
    const unsigned first = in.Read<std::uint8_t>();
    return static_cast<std::int32_t>(integers::WithSign(first, integers::Read(in, first, 5, first >> 5 & 3)));
}

/// A value as its difference from a base.
inline void EncodeVarDelta(ByteWriter& out, std::int32_t value, std::int32_t base)
{
    EncodeVarInt32(out, WrappingSubtract(value, base));
}
inline std::int32_t DecodeVarDelta(ByteReader& in, std::int32_t base)
{
    return WrappingAdd(base, DecodeVarInt32(in));
}

/// 1 to 8 bytes. Six are never written, but are read.
inline void EncodeVarInt64(ByteWriter& out, std::int64_t value)
{
    using namespace integers;
    const unsigned needed = ExtraBytes(Magnitude(value), 4, 7);
    const unsigned extra = needed <= 4 ? needed : needed == 5 ? 6 : 7;
    Write(out, (value < 0 ? Negative : 0) | extra << 4, Magnitude(value), 4, extra);
}
inline std::int64_t DecodeVarInt64(ByteReader& in)
{
    const unsigned first = in.Read<std::uint8_t>();
    return integers::WithSign(first, integers::Read(in, first, 4, first >> 4 & 7));
}

/// 1 to 4 bytes, with up to three trailing decimal zeros taken out.
inline void EncodeScaledUInt(ByteWriter& out, std::uint32_t value)
{
    using namespace integers;
    const unsigned scale = ScaleOf(value);
    const unsigned extra = ExtraBytes(value / Scales[scale], 4, 3);
    Write(out, scale << 6 | extra << 4, value / Scales[scale], 4, extra);
}
inline std::uint32_t DecodeScaledUInt(ByteReader& in)
{
    const unsigned first = in.Read<std::uint8_t>();
    return static_cast<std::uint32_t>(integers::Read(in, first, 4, first >> 4 & 3) * integers::Scales[first >> 6]);
}

/// The same with a sign.
inline void EncodeScaledInt(ByteWriter& out, std::int32_t value)
{
    using namespace integers;
    const unsigned scale = ScaleOf(Magnitude(value));
    const std::uint64_t quotient = Magnitude(value) / Scales[scale];
    const unsigned extra = ExtraBytes(quotient, 3, 3);
    Write(out, (value < 0 ? Negative : 0) | scale << 5 | extra << 3, quotient, 3, extra);
}
inline std::int32_t DecodeScaledInt(ByteReader& in)
{
    using namespace integers;
    const unsigned first = in.Read<std::uint8_t>();
    return static_cast<std::int32_t>(WithSign(first, Read(in, first, 3, first >> 3 & 3) * Scales[first >> 5 & 3]));
}

/// 1 to 5 bytes. Magnitudes above 2^34 lose their last digits; the result is the value that the reader will get.
inline std::int64_t EncodeScaledInt64(ByteWriter& out, std::int64_t value)
{
    using namespace integers;
    constexpr std::uint64_t Reach = std::uint64_t{1} << 34;
    const unsigned sign = value < 0 ? Negative : 0;
    std::uint64_t magnitude = Magnitude(value);
    magnitude -= magnitude % (magnitude >= 100 * Reach  ? 1000
                              : magnitude >= 10 * Reach ? 100
                              : magnitude >= Reach      ? 10
                                                        : 1);
    const unsigned scale = ScaleOf(magnitude);
    const std::uint64_t quotient = magnitude / Scales[scale] % Reach;
    if (quotient < 16) {
        Write(out, sign | scale << 5, quotient, 4, 0);
    } else {
        const unsigned extra = ExtraBytes(quotient, 2, 4);
        Write(out, sign | scale << 5 | 0x10 | (extra - 1) << 2, quotient, 2, extra);
    }
    return WithSign(sign, quotient * Scales[scale]);
}
inline std::int64_t DecodeScaledInt64(ByteReader& in)
{
    using namespace integers;
    const unsigned first = in.Read<std::uint8_t>();
    const std::uint64_t quotient = first & 0x10 ? Read(in, first, 2, (first >> 2 & 3) + 1) : first & 0x0F;
    return WithSign(first, quotient * Scales[first >> 5 & 3]);
}

/// A value against a base as a 4-bit code, which is returned, and 0, 1 or 4 bytes among the values.
inline unsigned EncodeSmallDelta(ByteWriter& values, std::int32_t value, std::int32_t base)
{
    const std::int32_t delta = WrappingSubtract(value, base);
    const std::uint64_t magnitude = integers::Magnitude(delta);
    const unsigned code = magnitude <= 5 ? static_cast<unsigned>(magnitude) : magnitude <= 255 ? 6 : 7;
    integers::WriteLittleEndian(values, magnitude, code == 6 ? 1 : code == 7 ? 4 : 0);
    return (delta < 0 ? 8 : 0) | code;
}
inline std::int32_t DecodeSmallDelta(ByteReader& values, unsigned nibble, std::int32_t base)
{
    const unsigned code = nibble & 7;
    const auto magnitude =
        static_cast<std::int64_t>(code <= 5 ? code : integers::ReadLittleEndian(values, code == 6 ? 1 : 4));
    return WrappingAdd(base, nibble & 8 ? -magnitude : magnitude);
}

/// A value as a 4-bit code of scale and length, which is returned, and 1 to 4 bytes among the values. Of a negative
/// value only the low byte is sent.
inline unsigned EncodeScaledNibble(ByteWriter& values, std::int64_t value)
{
    using namespace integers;
    const unsigned scale = ScaleOf(Magnitude(value));
    const std::int64_t quotient = value / static_cast<std::int64_t>(Scales[scale]);
    const unsigned extra = value < 0 ? 0 : ExtraBytes(static_cast<std::uint64_t>(quotient), 8, 3);
    WriteLittleEndian(values, static_cast<std::uint64_t>(quotient), extra + 1);
    return scale << 2 | extra;
}
inline std::int64_t DecodeScaledNibble(ByteReader& values, unsigned nibble)
{
    return static_cast<std::int64_t>(integers::ReadLittleEndian(values, (nibble & 3) + 1) *
                                     integers::Scales[nibble >> 2 & 3]);
}

/// Which items of a list are present. Item 0 is the top bit of the first byte.
class ItemMask {
public:
    ItemMask() = default;
    /// Reads a mask of up to eight bytes.
    ItemMask(ByteReader& in, unsigned bytes)
    {
        for (unsigned shift = 56; const std::uint8_t byte : in.ReadBytes(bytes)) {
            m_bits |= std::uint64_t{byte} << shift;
            shift -= 8;
        }
    }

    bool Has(std::size_t item) const { return (m_bits >> (63 - item) & 1) != 0; }
    void Set(std::size_t item) { m_bits |= std::uint64_t{1} << (63 - item); }
    bool Empty() const { return m_bits == 0; }
    /// How many of the items before this one are present.
    std::size_t CountBefore(std::size_t item) const { return item == 0 ? 0 : std::popcount(m_bits >> (64 - item)); }

    void Write(ByteWriter& out, unsigned bytes) const
    {
        for (unsigned n = 0; n < bytes; ++n)
            out.Write(static_cast<std::uint8_t>(m_bits >> (56 - 8 * n)));
    }

private:
    std::uint64_t m_bits = 0;
};

}  // namespace tt::feed

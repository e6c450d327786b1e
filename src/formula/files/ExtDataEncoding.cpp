/*
 * Packs tables of fixed-size records into a compact body and restores them. Integer fields become
 * varints and other fields are copied as they are, while each record's date and time are stored as
 * differences from the record before. The descriptor gives the type of each field in order, so
 * decoding needs the same descriptor and the record count that belong to the body.
 */
#include "formula/files/ExtDataEncoding.h"

#include "formula/files/Records.h"

namespace tt::formula {
namespace {

// A varint's first byte holds the number of further bytes in its top three bits and the value's low five bits.
// In a signed one the fifth of those is the sign, and the rest the magnitude.
constexpr int kFirstBits = 5;
constexpr int kMagnitudeBits = 4;
constexpr std::uint64_t kSign = 1 << kMagnitudeBits;
constexpr int kMostBits = kFirstBits + 7 * 8;

// Writes 300 as the bytes 44 and 9: 300 >> 5 is 9, which needs one further byte, and 1 << 5 | 12
// is 44. Zero takes a single byte. When this returns false, what was written cannot be decoded and
// the output must be dropped.
bool WriteUnsigned(ByteWriter& out, std::uint64_t value)
{
    const std::uint64_t rest = value >> kFirstBits;
    const int length = (static_cast<int>(std::bit_width(rest)) + 7) / 8;
    out.Write(static_cast<std::uint8_t>(length << kFirstBits | value % (1 << kFirstBits)));
    out.WriteBytes(BytesOf(rest).first(length));
    return value >> kMostBits == 0;
}

bool WriteSigned(ByteWriter& out, std::int64_t value)
{
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, which has no
    // positive counterpart.
    const auto magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The sign takes one bit, so the magnitude must stay below 2^60. For -20 the bits are 1 << 5 |
    // 16 | 4 = 52, which ReadSigned splits back into 16 + 4 and the sign.
    return magnitude >> (kMostBits - 1) == 0 &&
           WriteUnsigned(out, magnitude >> kMagnitudeBits << kFirstBits | (value < 0 ? kSign : 0) | magnitude % kSign);
}

std::uint64_t ReadUnsigned(ByteReader& in)
{
    const auto first = in.Read<std::uint8_t>();
    std::uint64_t rest = 0;
    std::ranges::copy(in.ReadBytes(first >> kFirstBits), WritableBytesOf(rest).begin());
    return rest << kFirstBits | first % (1 << kFirstBits);
}

std::int64_t ReadSigned(ByteReader& in)
{
    const std::uint64_t bits = ReadUnsigned(in);
    const auto magnitude = static_cast<std::int64_t>(bits >> kFirstBits << kMagnitudeBits | bits % kSign);
    return bits & kSign ? -magnitude : magnitude;
}

bool EncodeField(ByteReader& in, ByteWriter& out, std::uint8_t field)
{
    switch (ExtFieldTypeOf(field)) {
    case ExtFieldType::Int32: return WriteSigned(out, in.Read<std::int32_t>());
    case ExtFieldType::Int64: return WriteSigned(out, in.Read<std::int64_t>());
    case ExtFieldType::UInt32: return WriteUnsigned(out, in.Read<std::uint32_t>());
    case ExtFieldType::UInt64: return WriteUnsigned(out, in.Read<std::uint64_t>());
    default: out.WriteBytes(in.ReadBytes(ExtFieldWidth(field))); return true;
    }
}

void DecodeField(ByteReader& in, ByteWriter& out, std::uint8_t field)
{
    switch (ExtFieldTypeOf(field)) {
    case ExtFieldType::Int32: return out.Write(static_cast<std::int32_t>(ReadSigned(in)));
    case ExtFieldType::Int64: return out.Write(ReadSigned(in));
    case ExtFieldType::UInt32: return out.Write(static_cast<std::uint32_t>(ReadUnsigned(in)));
    case ExtFieldType::UInt64: return out.Write(ReadUnsigned(in));
    default: return out.WriteBytes(in.ReadBytes(ExtFieldWidth(field)));
    }
}

std::size_t RecordSize(ByteView descriptor)
{
    std::size_t size = kStampSize;
    for (const std::uint8_t field : descriptor)
        size += ExtFieldWidth(field);
    return size;
}

}  // namespace

std::optional<Bytes> EncodeRecords(const RecordTable& records, ByteView descriptor)
{
    // A different record size would shift each later field away from its type.
    if (records.recordSize != RecordSize(descriptor))
        return std::nullopt;
    ByteReader in(records.bytes);
    ByteWriter out;
    std::int64_t dateAndTime[2] = {};
    while (!in.AtEnd()) {
        for (std::int64_t& previous : dateAndTime) {
            const auto value = in.Read<std::int32_t>();
            // The subtraction is done in 64 bits, so no pair of 32-bit values can overflow it. The
            // first record is stored against zero; a time of 932 after 931 is stored as 1.
            WriteSigned(out, value - std::exchange(previous, value));
        }
        for (const std::uint8_t field : descriptor) {
            if (!EncodeField(in, out, field))
                return std::nullopt;
        }
    }
    return out.Take();
}

std::optional<RecordTable> DecodeRecords(ByteView body, std::size_t count, ByteView descriptor)
{
    ByteReader in(body);
    ByteWriter out;
    std::uint32_t dateAndTime[2] = {};
    // Stopping at the first failed read keeps a large count from driving the loop past a short
    // body.
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        for (std::uint32_t& value : dateAndTime)
            out.Write(value += static_cast<std::uint32_t>(ReadSigned(in)));
        for (const std::uint8_t field : descriptor)
            DecodeField(in, out, field);
    }
    // Bytes left over mean that count or descriptor does not belong to this body.
    if (!in.Ok() || !in.AtEnd())
        return std::nullopt;
    return RecordTable{RecordSize(descriptor), out.Take()};
}

}  // namespace tt::formula

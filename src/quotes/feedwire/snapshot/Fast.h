#pragma once

#include "base/Bytes.h"

#include <string>

namespace tt::feed {

/// The field forms of the FAST protocol: seven bits a byte, the highest first, and the top bit set in the last byte.
struct CFAST {
    static std::uint32_t Decode_UINT32(ByteReader& in) { return Bits(in, 0); }
    static std::uint16_t Decode_UINT16(ByteReader& in) { return static_cast<std::uint16_t>(Bits(in, 0)); }
    static std::int16_t Decode_INT16(ByteReader& in) { return static_cast<std::int16_t>(Decode_INT32(in)); }

    static std::int32_t Decode_INT32(ByteReader& in)
    {
        const bool negative = !in.AtEnd() && in.Rest().front() & Sign;
        return static_cast<std::int32_t>(Bits(in, negative ? ~0u : 0));
    }

    static std::string Decode_ASCIIString(ByteReader& in)
    {
        std::string text;
        for (unsigned byte = 0; !(byte & Stop) && in.Ok();)
            if (byte = in.Read<std::uint8_t>(); byte & ~Stop)
                text += static_cast<char>(byte & ~Stop);
        return text;
    }

    /// A length, then that many bytes of GBK.
    static std::string_view Decode_CNString(ByteReader& in) { return in.ReadText(Decode_UINT32(in)); }

    static void Encode_UINT32(ByteWriter& out, std::uint32_t value)
    {
        unsigned groups = 1;
        while (groups < MostGroups && value >> (7 * groups) != 0)
            ++groups;
        WriteGroups(out, value, groups);
    }
    static void Encode_UINT16(ByteWriter& out, std::uint16_t value) { Encode_UINT32(out, value); }
    static void Encode_INT16(ByteWriter& out, std::int16_t value) { Encode_INT32(out, value); }

    /// As few groups as keep the sign in the first one's sign bit.
    static void Encode_INT32(ByteWriter& out, std::int32_t value)
    {
        unsigned groups = 1;
        while (groups < MostGroups && (value >> (7 * groups - 1) != 0 && value >> (7 * groups - 1) != -1))
            ++groups;
        WriteGroups(out, static_cast<std::uint32_t>(value), groups);
    }

    static void Encode_ASCIIString(ByteWriter& out, std::string_view text)
    {
        if (text.empty())
            return out.Write(static_cast<std::uint8_t>(Stop));
        for (std::size_t n = 0; n < text.size(); ++n)
            out.Write(static_cast<std::uint8_t>((text[n] & Low) | (n + 1 == text.size() ? Stop : 0)));
    }

    static void Encode_CNString(ByteWriter& out, std::string_view text)
    {
        Encode_UINT32(out, static_cast<std::uint32_t>(text.size()));
        out.WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }

private:
    static constexpr unsigned Stop = 0x80, Sign = 0x40, Low = 0x7F;
    static constexpr unsigned MostGroups = 5;  ///< of seven bits, for 32

    static void WriteGroups(ByteWriter& out, std::uint32_t value, unsigned groups)
    {
        for (unsigned group = groups; group-- > 0;)
            out.Write(static_cast<std::uint8_t>((value >> (7 * group) & Low) | (group == 0 ? Stop : 0)));
    }

    static std::uint32_t Bits(ByteReader& in, std::uint32_t value)
    {
        for (unsigned byte = 0; !(byte & Stop) && in.Ok();) {
            byte = in.Read<std::uint8_t>();
            value = value << 7 | (byte & ~Stop);
        }
        return value;
    }
};

}  // namespace tt::feed

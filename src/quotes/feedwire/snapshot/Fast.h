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

private:
    static constexpr unsigned Stop = 0x80, Sign = 0x40;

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

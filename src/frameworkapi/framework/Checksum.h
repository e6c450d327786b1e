#pragma once

#include "base/Codec.h"

namespace tt {

/// The checksum that the plug-ins' files and packets carry. Their compression is `Deflate` and `Inflate`.
inline std::uint32_t CalCRC(ByteView bytes)
{
    return Crc32(bytes);
}

}  // namespace tt

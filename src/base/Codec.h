#pragma once

#include "base/Bytes.h"
#include "base/Export.h"

#include <optional>

namespace tt {

/// The CRC-32 of zlib. Pass the previous result to continue over more bytes.
TT_API std::uint32_t Crc32(ByteView bytes, std::uint32_t previous = 0);

/// A zlib stream.
TT_API Bytes Deflate(ByteView bytes);
/// Nothing when the stream is damaged, cut, or holds more than `maxSize` bytes.
TT_API std::optional<Bytes> Inflate(ByteView stream, std::size_t maxSize);

}  // namespace tt

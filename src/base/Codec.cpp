#include "base/Codec.h"

#include <libdeflate.h>
#define ZLIB_CONST
#include <zlib.h>

namespace tt {

std::uint32_t Crc32(ByteView bytes, std::uint32_t previous)
{
    // Both libraries take a buffer of null as the start of a new sum, whatever the sum before.
    return bytes.empty() ? previous : libdeflate_crc32(previous, bytes.data(), bytes.size());
}

Bytes Deflate(ByteView bytes)
{
    uLongf size = compressBound(bytes.size());
    Bytes stream(size);
    compress2(stream.data(), &size, bytes.data(), bytes.size(), Z_BEST_SPEED);
    stream.resize(size);
    return stream;
}

std::optional<Bytes> Inflate(ByteView stream, std::size_t maxSize)
{
    z_stream state{};
    if (inflateInit(&state) != Z_OK)
        return std::nullopt;
    state.next_in = stream.data();
    state.avail_in = static_cast<uInt>(stream.size());

    // The buffer grows with what really comes out, never by a length that the sender claims.
    Bytes bytes;
    int status = Z_OK;
    while (status == Z_OK && state.total_out <= maxSize) {
        bytes.resize(state.total_out * 2 + stream.size() * 2 + 64);
        state.next_out = bytes.data() + state.total_out;
        state.avail_out = static_cast<uInt>(bytes.size() - state.total_out);
        status = inflate(&state, Z_NO_FLUSH);
    }
    bytes.resize(state.total_out);
    inflateEnd(&state);
    if (status != Z_STREAM_END || bytes.size() > maxSize)
        return std::nullopt;
    return bytes;
}

}  // namespace tt

/*
 * Feeds arbitrary bytes to the decompressor, then aborts unless compressing and decompressing the
 * same bytes gives them back unchanged.
 */
#include "common/Lzrw.h"
#include "driver/Fuzz.h"

namespace tt::fuzz {

std::vector<Bytes> Seeds()
{
    return {CVZCompressLZRW::Compress(BytesOfAll(std::string("600000 600001 600002 600000 600000 000001")))};
}

void Run(ByteView input)
{
    static_cast<void>(CVZCompressLZRW::Decompress(input));
    if (!std::ranges::equal(*CVZCompressLZRW::Decompress(CVZCompressLZRW::Compress(input)), input))
        std::abort();
}

}  // namespace tt::fuzz

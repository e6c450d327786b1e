#pragma once

#include "base/Bytes.h"
#include "base/Export.h"
#include "base/Result.h"

namespace tt {

/// The LZRW1-A codec: quick, with a window of 4 KB. A block is a 16-byte head followed by the compressed bytes.
class TT_API CVZCompressLZRW {
public:
    /// The block can be longer than its source.
    static Bytes Compress(ByteView source);
    /// Refuses a block that is cut, is not ours, or does not unpack to exactly the length that it claims.
    static Result<Bytes> Decompress(ByteView block);
    /// The same into `plain`, whose room a caller that unpacks one block after another keeps; after a refusal it holds
    /// no block.
    static Status DecompressInto(ByteView block, Bytes& plain);
};

}  // namespace tt

#pragma once

#include "base/FixedText.h"
#include "base/Paths.h"
#include "base/Result.h"
#include "quotes/feedwire/api/FileMessages.h"

namespace tt::quotes {

/// The version of a local file; all zero when there is none.
feed::FileVersion GetFileVersion(const Path& file);
/// Replaces a file whole and gives it the server's date and time.
Status StoreFile(const Path& file, ByteView content, const feed::FileVersion& version);

/// A download that survives a broken link: the ".~!!" file beside its target, a progress record and then the bytes.
class PartialFile {
public:
    static constexpr int kBlockSize = 16384;

    /// Takes up what an earlier download of the same path has left.
    PartialFile(Path target, std::string_view requested);

    /// The version that is being fetched; all zero before the first block.
    const feed::FileVersion& Version() const { return m_record.version; }
    /// Where the first missing block starts; the file's size when none is missing.
    int ResumeOffset() const;
    /// Stores a block. One of another version starts the download afresh.
    Status Write(const feed::FileBlock& block);
    /// Makes the target from the blocks, and removes this file.
    Status Finish();

private:
    struct ProgressRecord {
        std::uint32_t length = 4380;
        FixedText<256> path;
        feed::FileVersion version;
        std::int32_t received = 0;
        std::int32_t blockSize = kBlockSize;
        std::uint32_t bitmapSize = 4096;
        std::array<std::uint8_t, 4096> blocks{};  ///< the first block is the top bit of the first byte
    };
    static_assert(sizeof(ProgressRecord) == 4380 && offsetof(ProgressRecord, blocks) == 284);

    static constexpr int kLargestFile = sizeof(ProgressRecord::blocks) * 8 * kBlockSize;

    Path m_target;
    Path m_file;
    ProgressRecord m_record;
};

}  // namespace tt::quotes

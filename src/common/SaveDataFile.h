#pragma once

// The content of settings files and documents: blocks by id. The framework's RegisterSaveData() calls fill and read
// these; docs/save-data.md has the layout.

#include "base/Bytes.h"
#include "base/Paths.h"
#include "base/Result.h"

#include <optional>
#include <string>

namespace tt {

struct SaveDataBlock;

/// Blocks by id: those of a file, or the items of one record.
class TT_API SaveDataBlocks {
public:
    /// Null when there is no such block.
    const SaveDataBlock* Find(std::uint32_t id) const;
    /// Adds the block, in place of one with the same id.
    void Put(SaveDataBlock block);
    void Remove(std::uint32_t id);
    const std::vector<SaveDataBlock>& All() const { return m_blocks; }

    /// The blocks alone, without a file around them.
    Bytes Encode() const;
    static Result<SaveDataBlocks> Decode(ByteView bytes);

    bool operator==(const SaveDataBlocks& other) const;

private:
    std::vector<SaveDataBlock> m_blocks;  ///< sorted by id
};

/// One value, array, text or list of records.
struct TT_API SaveDataBlock {
    enum class Kind : std::uint32_t {
        Plain,   ///< `bytes` holds elements of `elementSize` bytes each
        Text,    ///< `bytes` holds GBK text
        Records  ///< `records` holds the elements, each as its items by item id
    };

    std::uint32_t id = 0;
    Kind kind = Kind::Plain;
    std::uint32_t elementSize = 1;
    std::uint32_t mostCount = 0;  ///< the writer's limit on the elements; 0 for none
    Bytes bytes;
    std::vector<SaveDataBlocks> records;

    template <PlainRecord T>
    static SaveDataBlock FromValue(std::uint32_t id, const T& value)
    {
        return {.id = id, .elementSize = sizeof value, .bytes = ToBytes(BytesOf(value))};
    }
    template <std::ranges::contiguous_range Values>
    static SaveDataBlock FromArray(std::uint32_t id, const Values& values, std::uint32_t mostCount = 0)
    {
        return {id, Kind::Plain, sizeof(std::ranges::range_value_t<Values>), mostCount, ToBytes(BytesOfAll(values))};
    }
    static SaveDataBlock FromText(std::uint32_t id, std::string_view text);
    static SaveDataBlock FromRecords(std::uint32_t id, std::vector<SaveDataBlocks> records,
                                     std::uint32_t mostCount = 0);

    std::size_t Count() const;
    std::string_view Text() const { return TextOf(bytes); }
    /// Copies one plain element over `target`. Where the stored size differs, as after a record has grown, the common
    /// start is copied and the rest of `target` stays. False when there is no such element.
    bool CopyElement(std::size_t index, std::span<std::uint8_t> target) const;

    /// The plain elements, at most `mostWanted` of them.
    template <PlainRecord T>
    std::vector<T> Array(std::size_t mostWanted = SIZE_MAX) const
    {
        std::vector<T> values(kind == Kind::Plain ? std::min(Count(), mostWanted) : 0);
        for (std::size_t i = 0; i < values.size(); ++i)
            CopyElement(i, WritableBytesOf(values[i]));
        return values;
    }

    bool operator==(const SaveDataBlock&) const = default;
};

/// A title and blocks, as one file or as its image in memory.
struct TT_API SaveDataFile {
    std::string title;
    SaveDataBlocks blocks;

    Bytes Encode() const;
    /// Refuses, with the reason, an image that is cut, altered or lies about a length.
    static Result<SaveDataFile> Decode(ByteView image);

    /// Replaces the file safely.
    Status Save(const Path& path) const;
    /// Fails for a missing file as for a damaged one; FileExists() tells them apart.
    static Result<SaveDataFile> Load(const Path& path);
    /// The file as `Load` reads it; nothing when there is none. One that cannot be read is kept aside, so that the
    /// next save writes a new file beside it and never over it, and the user is told, the text ending with
    /// `afterLoss`: what the program goes on with.
    static std::optional<SaveDataFile> LoadOrKeepAside(const Path& path, std::string_view afterLoss);
};

}  // namespace tt

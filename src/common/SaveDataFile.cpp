/*
 * Turns sets of numbered blocks into bytes and back, and stores such a set as a file of two
 * sections, a fixed head and the data. A set is written as a table of entries followed by the
 * blocks' contents; a block of records holds further sets, each behind its own count, so writing
 * and reading recurse. On reading, any mismatch marks the reader as failed, and the failure passes
 * outward from nested readers until ReadAllBlocks turns it into a Failure. The blocks are kept in
 * ascending order of id, on which both the lookup and the check of read tables rely.
 */
#include "common/SaveDataFile.h"

#include "base/Files.h"
#include "base/Format.h"
#include "common/SectionFile.h"

namespace tt {
namespace {

using Kind = SaveDataBlock::Kind;

// The section names are part of the file format: Decode finds the sections by them.
constexpr std::string_view HeadSection = "定义";
constexpr std::string_view DataSection = "数据";
// Bounds the recursion of ReadBlocks, so that a damaged or deeply nested image cannot exhaust the
// stack.
constexpr int DeepestNesting = 32;

// Written and read as raw bytes, so the member order and sizes are the file format. Encode leaves
// tableOffset at 0: the table opens the data section.
struct VQSAVEDATA_HEAD {
    std::uint32_t headLength = 72;
    std::uint32_t version = 1;
    std::uint8_t reserved[28] = {};
    std::uint32_t dataLength = 0;
    std::uint32_t tableOffset = 0;
    std::uint32_t tableLength = 0;
    std::uint32_t blockCount = 0;
    std::uint8_t reservedTail[20] = {};
};
// The offsets add up as 4 + 4 + 28 = 36 for dataLength, then 4 more for each field up to
// blockCount at 48.
static_assert(sizeof(VQSAVEDATA_HEAD) == 72 && offsetof(VQSAVEDATA_HEAD, dataLength) == 36 &&
              offsetof(VQSAVEDATA_HEAD, tableOffset) == 40 && offsetof(VQSAVEDATA_HEAD, tableLength) == 44 &&
              offsetof(VQSAVEDATA_HEAD, blockCount) == 48);

/// The blocks' contents follow their table, in its order.
struct TableEntry {
    // Ids must rise strictly within a table, or ReadBlocks refuses it.
    std::uint32_t id = 0;
    Kind kind = Kind::Plain;
    std::uint32_t elementSize = 0;
    std::uint32_t count = 0;
    std::uint32_t mostCount = 0;
    std::uint32_t length = 0;
};
static_assert(sizeof(TableEntry) == 24);

// The stored fields are 32 bits wide, so the size must be below 4 GiB.
std::uint32_t Word(std::size_t size)
{
    return static_cast<std::uint32_t>(size);
}

void WriteCounted(ByteWriter& writer, const SaveDataBlocks& blocks);

void WriteBlocks(ByteWriter& writer, const SaveDataBlocks& blocks)
{
    // The table is reserved as zeros first, since a block's length is known only once its content
    // is written; each entry is then patched in. With blocks of 3 elements of 8 bytes and 5 of 1
    // byte, the table takes 48 bytes, the contents start at 48 and 72, and the whole is 77 bytes.
    std::size_t entryPosition = writer.Size();
    writer.WriteZeros(blocks.All().size() * sizeof(TableEntry));
    for (const SaveDataBlock& block : blocks.All()) {
        const std::size_t start = writer.Size();
        if (block.kind == Kind::Records) {
            for (const SaveDataBlocks& record : block.records)
                WriteCounted(writer, record);
        } else {
            // Bytes beyond the last whole element are not written: 20 bytes with an element size
            // of 8 count as 2 elements and give 16. The reader demands that length and count
            // agree.
            writer.WriteBytes(ByteView(block.bytes).first(block.Count() * block.elementSize));
        }
        writer.Patch(entryPosition, TableEntry{block.id, block.kind, block.elementSize, Word(block.Count()),
                                               block.mostCount, Word(writer.Size() - start)});
        entryPosition += sizeof(TableEntry);
    }
}

// The count goes in front because a record, unlike the file's top level, has no head to carry it.
void WriteCounted(ByteWriter& writer, const SaveDataBlocks& blocks)
{
    writer.Write(Word(blocks.All().size()));
    WriteBlocks(writer, blocks);
}

SaveDataBlocks ReadBlocks(ByteReader& reader, std::size_t count, int depth);

SaveDataBlock ReadBlock(ByteReader& reader, const TableEntry& entry, int depth)
{
    SaveDataBlock block{entry.id, entry.kind, entry.elementSize, entry.mostCount};
    // The content gets a reader of its own, confined to the entry's length, so a damaged block
    // cannot read into its neighbour.
    ByteReader content(reader.ReadBytes(entry.length));
    if (entry.kind == Kind::Records) {
        while (!content.AtEnd())
            block.records.push_back(ReadBlocks(content, content.Read<std::uint32_t>(), depth + 1));
    } else {
        // Widened before multiplying, so that in a 64-bit build two large 32-bit values do not
        // wrap to a small product.
        block.bytes = ToBytes(content.ReadBytes(std::size_t{entry.count} * entry.elementSize));
    }
    // Relies on Records being the highest valid kind. The count test also refuses a nonzero count
    // with an element size of 0, for which Count() gives 0.
    if (entry.kind > Kind::Records || !content.Ok() || !content.AtEnd() || block.Count() != entry.count)
        reader.Fail();
    return block;
}

SaveDataBlocks ReadBlocks(ByteReader& reader, std::size_t count, int depth)
{
    if (depth > DeepestNesting)
        reader.Fail();
    SaveDataBlocks blocks;
    for (const TableEntry& entry : reader.ReadArray<TableEntry>(count)) {
        // Refuses duplicates as well as disorder; otherwise Put would silently replace an earlier
        // block.
        if (!blocks.All().empty() && entry.id <= blocks.All().back().id)
            reader.Fail();
        // Tested before descending, so a set nested too deeply stops here instead of recursing
        // further.
        if (!reader.Ok())
            break;
        blocks.Put(ReadBlock(reader, entry, depth));
    }
    return blocks;
}

Result<SaveDataBlocks> ReadAllBlocks(ByteReader& reader, std::size_t count)
{
    SaveDataBlocks blocks = ReadBlocks(reader, count, 0);
    // Bytes left over after the last block count as damage too.
    if (!reader.Ok() || !reader.AtEnd())
        return Failure{"数据块已损坏"};
    return blocks;
}

}  // namespace

const SaveDataBlock* SaveDataBlocks::Find(std::uint32_t id) const
{
    // The binary search needs the order that Put maintains. The result points into m_blocks, so do
    // not keep it across Put or Remove.
    const auto found = std::ranges::lower_bound(m_blocks, id, {}, &SaveDataBlock::id);
    return found != m_blocks.end() && found->id == id ? &*found : nullptr;
}

void SaveDataBlocks::Put(SaveDataBlock block)
{
    // Finds the one place that keeps the ids sorted; a block with the same id is replaced there,
    // not added beside it.
    const auto place = std::ranges::lower_bound(m_blocks, block.id, {}, &SaveDataBlock::id);
    if (place != m_blocks.end() && place->id == block.id)
        *place = std::move(block);
    else
        m_blocks.insert(place, std::move(block));
}

void SaveDataBlocks::Remove(std::uint32_t id)
{
    std::erase_if(m_blocks, [id](const SaveDataBlock& block) { return block.id == id; });
}

Bytes SaveDataBlocks::Encode() const
{
    ByteWriter writer;
    WriteCounted(writer, *this);
    return writer.Take();
}

Result<SaveDataBlocks> SaveDataBlocks::Decode(ByteView bytes)
{
    ByteReader reader(bytes);
    return ReadAllBlocks(reader, reader.Read<std::uint32_t>());
}

bool SaveDataBlocks::operator==(const SaveDataBlocks& other) const
{
    return m_blocks == other.m_blocks;
}

SaveDataBlock SaveDataBlock::FromText(std::uint32_t id, std::string_view text)
{
    return {.id = id, .kind = Kind::Text, .bytes = ToBytes(BytesOfAll(text))};
}

SaveDataBlock SaveDataBlock::FromRecords(std::uint32_t id, std::vector<SaveDataBlocks> records, std::uint32_t mostCount)
{
    return {.id = id, .kind = Kind::Records, .elementSize = 0, .mostCount = mostCount, .records = std::move(records)};
}

std::size_t SaveDataBlock::Count() const
{
    // Records are counted directly, as their elementSize is 0; the test below also avoids dividing
    // by zero.
    if (kind == Kind::Records)
        return records.size();
    return elementSize == 0 ? 0 : bytes.size() / elementSize;
}

bool SaveDataBlock::CopyElement(std::size_t index, std::span<std::uint8_t> target) const
{
    if (kind != Kind::Plain || index >= Count())
        return false;
    // Copies the shorter of element and target. With 8-byte elements, index 2 and a 12-byte
    // target, bytes 16 to 23 are copied and the target's last 4 keep their values.
    std::ranges::copy(ByteView(bytes).subspan(index * elementSize, std::min<std::size_t>(elementSize, target.size())),
                      target.begin());
    return true;
}

Bytes SaveDataFile::Encode() const
{
    ByteWriter data;
    WriteBlocks(data, blocks);
    // Built before data.Take() below, as it needs the size of the data still in the writer.
    const VQSAVEDATA_HEAD head{.dataLength = Word(data.Size()),
                               .tableLength = Word(blocks.All().size() * sizeof(TableEntry)),
                               .blockCount = Word(blocks.All().size())};
    VQDotNetFileHead file{.title = title};
    file.sections.push_back({std::string(HeadSection), ToBytes(BytesOf(head))});
    file.sections.push_back({std::string(DataSection), data.Take()});
    return file.Encode();
}

Result<SaveDataFile> SaveDataFile::Decode(ByteView image)
{
    const auto file = VQDotNetFileHead::Decode(image);
    if (!file)
        return Failure{file.Reason()};
    const auto* definition = file->Find(HeadSection);
    const auto* data = file->Find(DataSection);
    if (!definition || !data || definition->content.size() != sizeof(VQSAVEDATA_HEAD))
        return Failure{"文件缺少数据段"};

    const auto head = ByteReader(definition->content).Read<VQSAVEDATA_HEAD>();
    // The two length fields are redundant and must agree with the rest: 3 blocks call for a table
    // of 72 bytes.
    if (head.dataLength != data->content.size() || head.tableLength != head.blockCount * sizeof(TableEntry))
        return Failure{"数据段的长度不符"};
    ByteReader reader(data->content);
    reader.Seek(head.tableOffset);
    auto blocks = ReadAllBlocks(reader, head.blockCount);
    if (!blocks)
        return Failure{blocks.Reason()};
    return SaveDataFile{file->title, std::move(*blocks)};
}

Status SaveDataFile::Save(const Path& path) const
{
    return ReplaceFile(path, Encode());
}

Result<SaveDataFile> SaveDataFile::Load(const Path& path)
{
    const auto image = ReadFile(path);
    if (!image)
        return Failure{image.Reason()};
    auto file = Decode(*image);
    // Only a decoding failure gets the path added here; a reading failure is passed on with its
    // own reason.
    if (!file)
        return Failure{Format("无法读取“%s”：%s", PathText(path), file.Reason())};
    return file;
}

std::optional<SaveDataFile> SaveDataFile::LoadOrKeepAside(const Path& path, std::string_view afterLoss)
{
    // A missing file is no loss and is not reported, though the caller gets nullopt here as after
    // a failed load.
    if (!FileExists(path))
        return std::nullopt;
    auto file = Load(path);
    if (file)
        return std::move(*file);
    // Done before reporting, because the message tells whether the file was kept and under what
    // name.
    const Result<Path> aside = KeepAside(path);
    ReportDamagedFile(file.Reason() +
                      (aside ? Format("。原文件已保留为“%s”。", PathText(aside->filename()))
                             : Format("。未能另存（%s）。", aside.Reason())) +
                      std::string(afterLoss));
    return std::nullopt;
}

}  // namespace tt

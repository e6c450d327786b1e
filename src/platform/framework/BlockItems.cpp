/*
 * Carries described items to and from save blocks, keyed by id. The writer turns text, runs of
 * plain elements and nested records into one block each; the reader looks the block up and fills
 * the caller's storage from it. Nested records recurse, with a new writer or reader for each
 * record.
 */
#include "platform/framework/BlockItems.h"

namespace tt::platform {

using Kind = SaveDataBlock::Kind;

void BlockWriter::Item(int id, std::string& text)
{
    m_blocks.Put(SaveDataBlock::FromText(id, text));
}

void BlockWriter::Elements(int id, std::size_t size, std::size_t count, std::size_t,
                           const std::function<void*(std::size_t)>& storage)
{
    const auto* first = static_cast<const std::uint8_t*>(storage(count));
    // Three elements of 8 bytes become one block of 24. A count of 0 still puts a block, an empty
    // one.
    m_blocks.Put({.id = static_cast<std::uint32_t>(id),
                  .elementSize = static_cast<std::uint32_t>(size),
                  .bytes = Bytes(first, first + size * count)});
}

void BlockWriter::Nested(int id, std::size_t count, std::size_t, const std::function<void(std::size_t)>&,
                         const std::function<void(SaveItems&, std::size_t)>& describe)
{
    // Sized before any writer refers into it. Each record has its own set of blocks, so records
    // can reuse the same ids.
    std::vector<SaveDataBlocks> records(count);
    for (std::size_t index = 0; index < count; ++index) {
        BlockWriter writer(records[index]);
        describe(writer, index);
    }
    m_blocks.Put(SaveDataBlock::FromRecords(id, std::move(records)));
}

const SaveDataBlock* BlockReader::Find(int id, Kind kind) const
{
    const SaveDataBlock* block = m_blocks.Find(id);
    // A block of another kind counts as absent, and the item then keeps the value it had.
    return block && block->kind == kind ? block : nullptr;
}

void BlockReader::Item(int id, std::string& text)
{
    if (const SaveDataBlock* block = Find(id, Kind::Text))
        text = block->Text();
}

void BlockReader::Elements(int id, std::size_t size, std::size_t, std::size_t most,
                           const std::function<void*(std::size_t)>& storage)
{
    const SaveDataBlock* block = Find(id, Kind::Plain);
    if (!block)
        return;
    // The stored count decides, not the caller's, and is cut to `most`.
    const std::size_t count = std::min(block->Count(), most);
    auto* first = static_cast<std::uint8_t*>(storage(count));
    for (std::size_t index = 0; index < count; ++index)
        block->CopyElement(index, {first + index * size, size});
}

void BlockReader::Nested(int id, std::size_t, std::size_t most, const std::function<void(std::size_t)>& renew,
                         const std::function<void(SaveItems&, std::size_t)>& describe)
{
    const SaveDataBlock* block = Find(id, Kind::Records);
    if (!block)
        return;
    const std::size_t count = std::min(block->records.size(), most);
    // Makes room for the records before describe is called on each.
    renew(count);
    for (std::size_t index = 0; index < count; ++index) {
        BlockReader reader(block->records[index]);
        describe(reader, index);
    }
}

}  // namespace tt::platform

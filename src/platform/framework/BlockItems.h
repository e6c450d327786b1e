/*
 * Declares the two directions of one item description: a function that describes its items to a
 * SaveItems can be given the writer to save them or the reader to load them.
 */
#pragma once

#include "common/SaveDataFile.h"
#include "frameworkapi/framework/SaveItems.h"

namespace tt::platform {

/// Puts the described items into blocks.
class BlockWriter final : public SaveItems {
public:
    explicit BlockWriter(SaveDataBlocks& blocks) : m_blocks(blocks) {}
    void Item(int id, std::string& text) override;
    bool IsReading() const override { return false; }

private:
    void Elements(int id, std::size_t size, std::size_t count, std::size_t most,
                  const std::function<void*(std::size_t)>& storage) override;
    void Nested(int id, std::size_t count, std::size_t most, const std::function<void(std::size_t)>& renew,
                const std::function<void(SaveItems&, std::size_t)>& describe) override;

    // Referred to, not owned: the blocks must outlive the writer, which adds to them as each item
    // is described.
    SaveDataBlocks& m_blocks;
};

/// Fills the described items from blocks.
class BlockReader final : public SaveItems {
public:
    explicit BlockReader(const SaveDataBlocks& blocks) : m_blocks(blocks) {}
    void Item(int id, std::string& text) override;
    bool IsReading() const override { return true; }

private:
    void Elements(int id, std::size_t size, std::size_t count, std::size_t most,
                  const std::function<void*(std::size_t)>& storage) override;
    void Nested(int id, std::size_t count, std::size_t most, const std::function<void(std::size_t)>& renew,
                const std::function<void(SaveItems&, std::size_t)>& describe) override;
    // Null when the id is missing or its block is of another kind; each reading method then leaves
    // its target untouched.
    const SaveDataBlock* Find(int id, SaveDataBlock::Kind kind) const;

    // Must outlive the reader as well. It is const, so reading leaves the blocks as they were.
    const SaveDataBlocks& m_blocks;
};

}  // namespace tt::platform

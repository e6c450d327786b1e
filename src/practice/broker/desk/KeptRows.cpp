/*
 * Keeps encoded rows sorted by key, in blocks whose bytes are shared with the tables taken from
 * them. Set and Erase find a block by its last key, copy its bytes if a table still holds them,
 * and then change keys and bytes together, so the n-th key always belongs to the n-th row. No
 * block is ever left empty, which the search relies on when it reads a block's last key.
 */
#include "practice/broker/desk/KeptRows.h"

#include <algorithm>

namespace tt::practice {
namespace {

// Small enough that copying a changed block costs little, large enough that a table of 10,000 rows has few blocks.
constexpr std::size_t kBlockRows = 64;

}  // namespace

std::vector<KeptRows::Block>::iterator KeptRows::BlockOf(std::int64_t key)
{
    // Finds the first block whose last key is not below the key. With last keys 64 and 128, key 70
    // belongs to the second block, and so does 200.
    const auto block =
        std::ranges::lower_bound(m_blocks, key, std::less<>(), [](const Block& each) { return each.keys.back(); });
    // A key beyond all goes to the last block.
    return block == m_blocks.end() && !m_blocks.empty() ? std::prev(block) : block;
}

Bytes& KeptRows::Writable(Block& block)
{
    // Without the copy, a table handed out earlier would change under its reader.
    if (block.rows.use_count() > 1)
        block.rows = std::make_shared<Bytes>(*block.rows);
    return *block.rows;
}

void KeptRows::Set(std::int64_t key, ByteView row)
{
    auto block = BlockOf(key);
    // Keys that arrive in rising order fill a block to 64 rows and then start the next, so nothing
    // is split or moved.
    if (block == m_blocks.end() || (key > block->keys.back() && block->keys.size() >= kBlockRows)) {
        m_blocks.push_back({{key}, std::make_shared<Bytes>(row.begin(), row.end())});
        return;
    }
    const auto at = std::ranges::lower_bound(block->keys, key);
    // Index 3 with rows of 100 bytes starts at byte 300. This holds only if every row passed in is
    // exactly m_rowSize long.
    const auto offset = static_cast<std::ptrdiff_t>((at - block->keys.begin()) * m_rowSize);
    Bytes& rows = Writable(*block);
    if (at != block->keys.end() && *at == key) {
        std::ranges::copy(row, rows.begin() + offset);
        return;
    }
    block->keys.insert(at, key);
    rows.insert(rows.begin() + offset, row.begin(), row.end());
    // At 128 keys the block becomes two of 64.
    if (block->keys.size() < 2 * kBlockRows)
        return;
    // A block that rows were put into the middle of is split in two.
    Block second{{block->keys.begin() + kBlockRows, block->keys.end()},
                 std::make_shared<Bytes>(rows.begin() + kBlockRows * m_rowSize, rows.end())};
    // The second half has been copied out above, so the first can now be cut.
    block->keys.resize(kBlockRows);
    rows.resize(kBlockRows * m_rowSize);
    // The insertion may move the blocks, so block must not be used after it.
    m_blocks.insert(std::next(block), std::move(second));
}

void KeptRows::Erase(std::int64_t key)
{
    const auto block = BlockOf(key);
    if (block == m_blocks.end())
        return;
    const auto at = std::ranges::lower_bound(block->keys, key);
    if (at == block->keys.end() || *at != key)
        return;
    // Removing the only key removes the block as well, so that none stays empty.
    if (block->keys.size() == 1) {
        m_blocks.erase(block);
        return;
    }
    const auto offset = static_cast<std::ptrdiff_t>((at - block->keys.begin()) * m_rowSize);
    Bytes& rows = Writable(*block);
    rows.erase(rows.begin() + offset, rows.begin() + offset + static_cast<std::ptrdiff_t>(m_rowSize));
    block->keys.erase(at);
}

RowTable KeptRows::Table() const
{
    std::vector<RowTable::Block> blocks;
    blocks.reserve(m_blocks.size());
    // Copies pointers, not rows; the shared count this raises is what makes Writable copy later.
    for (const Block& block : m_blocks)
        blocks.push_back(block.rows);
    return {m_rowSize, std::move(blocks)};
}

}  // namespace tt::practice

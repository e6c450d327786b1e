#pragma once

#include "base/Bytes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tt {

/// Rows of one size. They lie in blocks that answers, the channel and the query caches share and never change, so that
/// an answer which differs from the last in a few rows is made, held and read without copying the others.
class RowTable {
public:
    using Block = std::shared_ptr<const Bytes>;

    RowTable() = default;
    RowTable(std::size_t rowSize, std::vector<Block> blocks) : m_rowSize(rowSize), m_blocks(std::move(blocks))
    {
        for (const Block& block : m_blocks)
            m_count += block->size() / m_rowSize;
    }

    /// A table of copies of the rows.
    template <class Row>
    static RowTable Of(const std::vector<Row>& rows)
    {
        if (rows.empty())
            return {sizeof(Row), {}};
        return {sizeof(Row), {std::make_shared<const Bytes>(ToBytes(BytesOfAll(rows)))}};
    }

    std::size_t RowSize() const { return m_rowSize; }
    /// The number of rows.
    std::size_t Count() const { return m_count; }

    /// Copies up to `count` rows into `target`, each `targetRowSize` bytes long: cut short, or filled up with zeros.
    /// Gives the number copied.
    std::size_t CopyTo(std::uint8_t* target, std::size_t targetRowSize, std::size_t count) const
    {
        count = std::min(count, m_count);
        const std::size_t common = std::min(m_rowSize, targetRowSize);
        std::size_t left = count;
        for (const Block& block : m_blocks) {
            const std::size_t rows = std::min(left, block->size() / m_rowSize);
            // An empty target may have no storage at all.
            if (rows == 0)
                continue;
            if (common == targetRowSize && common == m_rowSize) {
                std::memcpy(target, block->data(), rows * m_rowSize);
                target += rows * m_rowSize;
            } else {
                for (std::size_t row = 0; row < rows; ++row, target += targetRowSize) {
                    std::memcpy(target, block->data() + row * m_rowSize, common);
                    std::memset(target + common, 0, targetRowSize - common);
                }
            }
            if ((left -= rows) == 0)
                break;
        }
        return count;
    }

    /// All the rows in one piece.
    Bytes Joined() const
    {
        Bytes all(m_count * m_rowSize);
        CopyTo(all.data(), m_rowSize, m_count);
        return all;
    }

private:
    std::size_t m_rowSize = 1;
    std::size_t m_count = 0;
    std::vector<Block> m_blocks;
};

}  // namespace tt

#pragma once

#include "frameworkapi/tradechannel/RowTable.h"

#include <cstdint>
#include <map>

namespace tt::practice {

/// Answer rows in the order of a key, an order's or a deal's number, kept up to date one row at a time. A table taken
/// from them shares every block that has not changed since.
class KeptRows {
public:
    explicit KeptRows(std::size_t rowSize = 1) : m_rowSize(rowSize) {}

    std::size_t RowSize() const { return m_rowSize; }
    /// Puts in, or replaces, the row of a key.
    void Set(std::int64_t key, ByteView row);
    /// Takes out the row of a key, if there is one.
    void Erase(std::int64_t key);
    void Clear() { m_blocks.clear(); }
    RowTable Table() const;

private:
    struct Block {
        std::vector<std::int64_t> keys;
        std::shared_ptr<Bytes> rows;
    };

    /// The block where a key is or belongs.
    std::vector<Block>::iterator BlockOf(std::int64_t key);
    /// The rows of a block, copied first when a table still shares them.
    Bytes& Writable(Block& block);

    std::size_t m_rowSize;
    std::vector<Block> m_blocks;
};

/// A list that the broker keeps for an account, and how far it has followed the account's orders or deals.
struct KeptList {
    KeptRows rows;
    int tradingDate = -1;  ///< of the account when the list was last brought up to date; -1 before
    bool filled = false;   ///< once the list has taken in all that the account had
    std::size_t seen = 0;  ///< the account's changes, or deals, that the list has taken in
};

/// An account's kept lists, by function.
using KeptLists = std::map<unsigned, KeptList>;

}  // namespace tt::practice

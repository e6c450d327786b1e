#pragma once

#include "quotes/hub/api/BlockMarks.h"
#include "quotes/hub/classes/model/ClassCatalogue.h"

namespace tt::quotes {

/// How many icons a mark can choose from.
inline constexpr int kMarkIconCount = 22;
/// One of them, from 0; no picture for another number.
CBitmap MarkIconImage(int number);

/// Answers which marks a security has. Lists ask for every row that they draw, so the marks' classes are looked up
/// once for each catalogue.
class BlockMarkTable {
public:
    /// Replaces the marks.
    void SetMarks(std::span<const VQIndex_BlockMarkSet> marks);
    /// The first mark of each kind whose class holds the security, and its underlines.
    SecurityMarks GetBlockMark(StockPosition position, int row);
    /// A line for each marked class that holds it, with its remark there.
    std::string GetBlockMarkTip(StockPosition position, int row);

private:
    struct Resolved {
        VQIndex_BlockMarkSet mark;
        const VQINDEX_ClassInfo* document = nullptr;
        const VQINDEX_ClassTable* block = nullptr;

        const ClassMemberKey* Member(StockPosition position, int row) const;
    };

    void Resolve();

    std::vector<Resolved> m_marks;
    std::shared_ptr<const ClassCatalogue> m_resolvedIn;
};

}  // namespace tt::quotes

#pragma once

// The classes of a document as the sub-class editor arranges them: a tree of up to four levels in which one class,
// the one being made or changed, moves with all below it.

#include "quotes/hub/classes/model/ClassInfo.h"

#include <optional>

namespace tt::quotes {

/// The number that a tree code gives a class on a level (1 to 4).
std::uint32_t LevelNumber(std::uint32_t treeCode, int level);
/// The level (1 to 4) that a tree code puts a class on; 0 for a document's own class.
int LevelOfTreeCode(std::uint32_t treeCode);
/// Where a new class below `parent` (a document's own class: on the top level) first goes: the lowest number free
/// below it. Nothing below the fourth level, or when the level has no number left.
std::optional<std::uint32_t> NewSubClassTreeCode(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& parent);

/// One class of the outline.
struct OutlineRow {
    std::int32_t id = 0;  ///< its position word, by which the document knows it
    std::uint32_t treeCode = 0;
    std::string code;
    std::string name;
};

/// The tree of a document's classes, with one class that the user moves.
class SubClassOutline {
public:
    struct Node {
        std::size_t row = 0;
        std::vector<Node> children;
    };

    /// The document's classes, each below the nearest one whose tree code leads to its own; `edited` is the id of
    /// the class that moves. With `added` that class is new, and goes last below the class that its code leads to.
    SubClassOutline(const VQINDEX_ClassInfo& info, std::int32_t edited, std::optional<OutlineRow> added = {});

    const std::vector<OutlineRow>& Rows() const { return m_rows; }
    OutlineRow& EditedRow() { return m_rows[m_edited]; }
    const OutlineRow& EditedRow() const { return m_rows[m_edited]; }
    /// The top-level classes, with theirs below them.
    const std::vector<Node>& Roots() const { return m_roots; }
    /// The level (1 to 4) of the edited class in the tree.
    int EditedLevel() const;

    /// Before its previous sibling; the first one goes before its parent. False when it cannot move.
    bool MoveUp();
    /// After its next sibling, or first below it when that has classes; the last one goes after its parent.
    bool MoveDown();
    /// First below its previous sibling.
    bool MoveIn();
    /// After its parent.
    bool MoveOut();

    /// The tree codes that the tree gives, in the tree's order: the top level numbered from 2, the others from 1.
    /// Top-level classes past the last number get none; nothing when one of those holds others, or a lower level
    /// has more than it can number.
    std::optional<std::vector<OutlineRow>> Renumbered() const;

private:
    struct Place {
        std::vector<Node>* siblings = nullptr;
        std::size_t index = 0;
        Node* parent = nullptr;  ///< null on the top level
        std::vector<Node>* parentSiblings = nullptr;
        std::size_t parentIndex = 0;
    };
    std::optional<Place> FindEdited();
    /// Puts the edited node at a new place, unless that takes its classes below the fourth level.
    bool Reinsert(const Place& from, std::vector<Node>& to, std::size_t index, int level);

    std::vector<OutlineRow> m_rows;
    std::size_t m_edited = 0;
    std::vector<Node> m_roots;
};

/// Orders a document's classes as the outline has them, with the tree codes that it gives. A class of the outline
/// that the document lacks is added under its id. False, and nothing changed, when the document is full.
bool ApplySubClassOutline(VQINDEX_ClassInfo& info, const std::vector<OutlineRow>& rows);

}  // namespace tt::quotes

/*
 * Arranges a document's classes as a tree and turns that tree back into tree codes. A code holds
 * one byte for each of the four levels, the top level in the highest, so 0x02010000 is number 1
 * below top-level number 2. The constructor hangs the rows below one another by their codes, and
 * the moves then rearrange nodes while rows and codes stay as they were. New codes come from
 * Renumbered, whose rows ApplySubClassOutline writes into the document.
 */
#include "quotes/hub/classes/model/SubClassOutline.h"

#include <map>
#include <set>

namespace tt::quotes {
namespace {

constexpr int kLevels = static_cast<int>(kClassLevels);
constexpr std::uint32_t kMostNumber = 0xFF;
/// The numbers that the tree gives the top level start here, those of the others at 1.
constexpr std::uint32_t kFirstTopNumber = 2;

// Level 1 starts at bit 24, level 4 at bit 0.
constexpr int ShiftOf(int level)
{
    return 32 - 8 * level;
}

/// The bytes of the levels down to `level`.
constexpr std::uint32_t MaskOf(int level)
{
    // Both ends are handled apart, because a shift by 32 or by a negative count is undefined.
    return level <= 0 ? 0 : level >= kLevels ? ~0u : ~0u << ShiftOf(level);
}

// A node without children has height 1, so a node on level L reaches down to L + Height - 1. The
// moves hold that against the last level.
int Height(const SubClassOutline::Node& node)
{
    int below = 0;
    for (const SubClassOutline::Node& child : node.children)
        below = std::max(below, Height(child));
    return below + 1;
}

// Searches depth first. `found` is written on a hit alone, so the caller's starting value stays
// when the row is not in the tree.
const SubClassOutline::Node* FindNode(const std::vector<SubClassOutline::Node>& nodes, std::size_t row, int level,
                                      int& found)
{
    for (const SubClassOutline::Node& node : nodes) {
        if (node.row == row) {
            found = level;
            return &node;
        }
        if (const SubClassOutline::Node* below = FindNode(node.children, row, level + 1, found))
            return below;
    }
    return nullptr;
}

// Writes each class before those below it and hands its code down as `above`. On false `out` is
// partly filled and has to be dropped.
bool Number(const std::vector<SubClassOutline::Node>& nodes, std::uint32_t above, int level,
            const std::vector<OutlineRow>& rows, std::vector<OutlineRow>& out)
{
    std::uint32_t number = level == 1 ? kFirstTopNumber : 1;
    for (const SubClassOutline::Node& node : nodes) {
        // Past the last number a top-level class gets none, as when it was added; it can then hold no others.
        const bool unnumbered = number > kMostNumber && level == 1 && node.children.empty();
        if ((number > kMostNumber && !unnumbered) || level > kLevels)
            return false;
        // `row` points into `out`, which the call below may reallocate, so it must not be used
        // after that call.
        OutlineRow& row = out.emplace_back(rows[node.row]);
        // The second top-level class gets 0x03000000 and its first child 0x03010000. The top level
        // has the 254 numbers from 2 to 255, so a 255th class there gets code 0.
        row.treeCode = unnumbered ? 0 : above | number++ << ShiftOf(level);
        if (!Number(node.children, row.treeCode, level + 1, rows, out))
            return false;
    }
    return true;
}

}  // namespace

std::uint32_t LevelNumber(std::uint32_t treeCode, int level)
{
    return level >= 1 && level <= kLevels ? (treeCode >> ShiftOf(level)) & kMostNumber : 0;
}

int LevelOfTreeCode(std::uint32_t treeCode)
{
    // With all bits set, the code would otherwise read as one of the fourth level.
    if (treeCode == ~0u)
        return 0;
    // The deepest byte that is not zero decides, even below an empty one: 0x02000300 lies on level
    // 3.
    for (int level = kLevels; level >= 1; --level) {
        if (LevelNumber(treeCode, level) != 0)
            return level;
    }
    return 0;
}

std::optional<std::uint32_t> NewSubClassTreeCode(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& parent)
{
    // Compared by address, so `parent` has to be the table inside `info`, not a copy of it.
    const bool topLevel = &parent == &info.own;
    const int level = topLevel ? 1 : LevelOfTreeCode(parent.treeCode) + 1;
    // Below a class with code 0 a new code would look like that of a top-level class, so it can
    // hold none.
    if (level > kLevels || (!topLevel && parent.treeCode == 0))
        return std::nullopt;
    const std::uint32_t above = topLevel ? 0 : parent.treeCode;
    std::set<std::uint32_t> used;
    // Classes further down count for the number of the branch they lie in, and the parent itself
    // adds a harmless 0. With 0x02010000 and 0x02030000 below 0x02000000, the new code is
    // 0x02020000.
    for (const VQINDEX_ClassTable& table : info.classes) {
        if (!table.deleted && (table.treeCode & MaskOf(level - 1)) == above)
            used.insert(LevelNumber(table.treeCode, level));
    }
    std::uint32_t number = 1;
    while (used.contains(number))
        ++number;
    if (number > kMostNumber)
        return std::nullopt;
    return above | number << ShiftOf(level);
}

SubClassOutline::SubClassOutline(const VQINDEX_ClassInfo& info, std::int32_t edited, std::optional<OutlineRow> added)
{
    for (const VQINDEX_ClassTable& table : info.classes) {
        if (!table.deleted)
            m_rows.push_back({table.type.position, table.treeCode, table.code, table.name});
    }
    if (added)
        m_rows.push_back(std::move(*added));

    // Each class hangs below the latest one before it whose code leads to its own; a new one below any such class.
    std::vector<std::optional<std::size_t>> parents(m_rows.size());
    std::map<std::uint32_t, std::size_t> latest;
    const auto parentOf = [&](std::size_t row) -> std::optional<std::size_t> {
        const std::uint32_t code = m_rows[row].treeCode;
        // The nearest level is tried first: 0x02010100 goes below 0x02010000, or below 0x02000000
        // if that is absent.
        for (int level = LevelOfTreeCode(code) - 1; level >= 1; --level) {
            // A code that masks to 0 would find a class without a number, which must not become a
            // parent.
            if (const auto found = latest.find(code & MaskOf(level)); found != latest.end() && found->first != 0)
                return found->second;
        }
        return std::nullopt;
    };
    // `added` still tests true here, since moving its value out does not empty the optional.
    const std::size_t listed = m_rows.size() - (added ? 1 : 0);
    // Parents are sought among earlier rows alone, so no cycle can arise and `build` comes to an
    // end. Of two rows with the same code, the later one takes the classes that follow.
    for (std::size_t row = 0; row < listed; ++row) {
        parents[row] = parentOf(row);
        latest[m_rows[row].treeCode] = row;
    }
    if (added)
        parents.back() = parentOf(m_rows.size() - 1);

    std::vector<std::vector<std::size_t>> children(m_rows.size());
    std::vector<std::size_t> top;
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        (parents[row] ? children[*parents[row]] : top).push_back(row);
    const auto build = [&](const auto& self, const std::vector<std::size_t>& rows) -> std::vector<Node> {
        std::vector<Node> nodes;
        for (const std::size_t row : rows)
            nodes.push_back({row, self(self, children[row])});
        return nodes;
    };
    m_roots = build(build, top);

    m_edited = added ? m_rows.size() - 1 : 0;
    // An id that no row has leaves row 0 as the edited one.
    for (std::size_t row = 0; row < listed; ++row) {
        if (m_rows[row].id == edited && !added)
            m_edited = row;
    }
}

int SubClassOutline::EditedLevel() const
{
    int level = 0;
    FindNode(m_roots, m_edited, 1, level);
    return level;
}

std::optional<SubClassOutline::Place> SubClassOutline::FindEdited()
{
    // The place found points into the child lists, so it holds just until one of them changes.
    const auto search = [&](const auto& self, std::vector<Node>& nodes, Node* parent, std::vector<Node>* parentSiblings,
                            std::size_t parentIndex) -> std::optional<Place> {
        for (std::size_t index = 0; index < nodes.size(); ++index) {
            if (nodes[index].row == m_edited)
                return Place{&nodes, index, parent, parentSiblings, parentIndex};
            if (auto below = self(self, nodes[index].children, &nodes[index], &nodes, index))
                return below;
        }
        return std::nullopt;
    };
    return search(search, m_roots, nullptr, nullptr, 0);
}

bool SubClassOutline::Reinsert(const Place& from, std::vector<Node>& to, std::size_t index, int level)
{
    // Tested before anything moves, so a refusal leaves the tree as it was.
    if (level + Height((*from.siblings)[from.index]) - 1 > kLevels)
        return false;
    // The node leaves its old list first, because inserting among the parent's siblings may
    // relocate the parent and so the list that `from` points to. `index` therefore counts without
    // the node: in [A, E, B], E goes down with index 2, giving [A, B, E].
    Node moved = std::move((*from.siblings)[from.index]);
    from.siblings->erase(from.siblings->begin() + static_cast<std::ptrdiff_t>(from.index));
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(std::min(index, to.size())), std::move(moved));
    return true;
}

bool SubClassOutline::MoveUp()
{
    const auto place = FindEdited();
    if (!place)
        return false;
    const int level = EditedLevel();
    if (place->index > 0)
        return Reinsert(*place, *place->siblings, place->index - 1, level);
    return place->parent && Reinsert(*place, *place->parentSiblings, place->parentIndex, level - 1);
}

bool SubClassOutline::MoveDown()
{
    const auto place = FindEdited();
    if (!place)
        return false;
    const int level = EditedLevel();
    if (place->index + 1 < place->siblings->size()) {
        Node& next = (*place->siblings)[place->index + 1];
        if (next.children.empty())
            return Reinsert(*place, *place->siblings, place->index + 1, level);
        // The sibling moves up into the edited node's place once that has left.
        if (level + Height((*place->siblings)[place->index]) > kLevels)
            return false;
        // After the erase the next sibling stands at `place->index`, and `next` no longer refers
        // to it, so it is looked up again.
        Node moved = std::move((*place->siblings)[place->index]);
        place->siblings->erase(place->siblings->begin() + static_cast<std::ptrdiff_t>(place->index));
        auto& below = (*place->siblings)[place->index].children;
        below.insert(below.begin(), std::move(moved));
        return true;
    }
    return place->parent && Reinsert(*place, *place->parentSiblings, place->parentIndex + 1, level - 1);
}

bool SubClassOutline::MoveIn()
{
    const auto place = FindEdited();
    if (!place || place->index == 0)
        return false;
    const int level = EditedLevel();
    // The node would go one level deeper. On level 3 with one level below it its height is 2, and
    // 3 + 2 exceeds 4, so it stays.
    if (level + Height((*place->siblings)[place->index]) > kLevels)
        return false;
    Node moved = std::move((*place->siblings)[place->index]);
    place->siblings->erase(place->siblings->begin() + static_cast<std::ptrdiff_t>(place->index));
    auto& below = (*place->siblings)[place->index - 1].children;
    below.insert(below.begin(), std::move(moved));
    return true;
}

bool SubClassOutline::MoveOut()
{
    const auto place = FindEdited();
    return place && place->parent &&
           Reinsert(*place, *place->parentSiblings, place->parentIndex + 1, EditedLevel() - 1);
}

std::optional<std::vector<OutlineRow>> SubClassOutline::Renumbered() const
{
    std::vector<OutlineRow> rows;
    if (!Number(m_roots, 0, 1, m_rows, rows))
        return std::nullopt;
    return rows;
}

bool ApplySubClassOutline(VQINDEX_ClassInfo& info, const std::vector<OutlineRow>& rows)
{
    // Has to come before the loop below, which moves the tables out of the document.
    if (rows.size() > kMostClasses)
        return false;
    std::map<std::int32_t, VQINDEX_ClassTable*> byId;
    for (VQINDEX_ClassTable& table : info.classes) {
        if (!table.deleted)
            byId.emplace(table.type.position, &table);
    }
    std::vector<VQINDEX_ClassTable> ordered;
    ordered.reserve(rows.size());
    // A class that has no row is dropped when the list is replaced at the end. A known class keeps
    // its own code and name; those of the row serve for new classes.
    for (const OutlineRow& row : rows) {
        const auto found = byId.find(row.id);
        VQINDEX_ClassTable& table = found != byId.end() ? ordered.emplace_back(std::move(*found->second))
                                                        : ordered.emplace_back(VQINDEX_ClassTable{
                                                              .code = row.code,
                                                              .name = row.name,
                                                              .type = {info.Id(), row.id},
                                                              .level = LevelOfTreeCode(row.treeCode) - 1,
                                                          });
        // A class that moved to another level keeps its place in the trees relative to where it was shown.
        if (found != byId.end() && table.treeCode != 0) {
            // The table still holds its old code here. A class shown at level 2 whose code goes
            // from the third level to the second is then shown at level 1.
            const int moved = LevelOfTreeCode(row.treeCode) - LevelOfTreeCode(table.treeCode);
            table.level = std::clamp(table.level + moved, 0, kLevels - 1);
        }
        table.treeCode = row.treeCode;
    }
    info.classes = std::move(ordered);
    return true;
}

}  // namespace tt::quotes

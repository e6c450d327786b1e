#include "quotes/hub/classes/model/SubClasses.h"

namespace tt::quotes {
namespace {

constexpr std::uint32_t kLevelBytes = 0xFF;

/// The shift of the byte that numbers a class on a level, 0 for the top.
constexpr int ShiftOf(int depth)
{
    return 24 - 8 * depth;
}

}  // namespace

VQINDEX_ClassTable* AddSubClass(VQINDEX_ClassInfo& info, const ClassType& parent, std::string_view name)
{
    const VQINDEX_ClassTable& above = info.FindClassTable(parent);
    const bool topLevel = &above == &info.own;
    const int depth = topLevel ? 0 : above.Depth() + 1;
    if (depth >= static_cast<int>(kClassLevels))
        return nullptr;

    // The lowest free number on that level, and the place after the last class below the parent.
    std::set<std::uint32_t> used;
    std::size_t place = 0;
    for (std::size_t index = 0; index < info.classes.size(); ++index) {
        const VQINDEX_ClassTable& table = info.classes[index];
        const bool below = topLevel ? table.treeCode != 0 : (&table != &above && above.Includes(table));
        if (&table == &above || below)
            place = index + 1;
        if (below && table.Depth() == depth)
            used.insert((table.treeCode >> ShiftOf(depth)) & kLevelBytes);
    }
    std::uint32_t number = 1;
    while (used.contains(number))
        ++number;
    if (number > kLevelBytes)
        return nullptr;
    const std::uint32_t treeCode = (topLevel ? 0 : above.treeCode) | number << ShiftOf(depth);

    VQINDEX_ClassTable* added = info.AddClassTable(name);
    if (!added)
        return nullptr;
    added->treeCode = treeCode;
    added->level = depth;
    VQINDEX_ClassTable moved = std::move(*added);
    info.classes.pop_back();
    return &*info.classes.insert(info.classes.begin() + static_cast<std::ptrdiff_t>(place), std::move(moved));
}

int RemoveSubClass(VQINDEX_ClassInfo& info, const ClassType& type)
{
    const VQINDEX_ClassTable& removed = info.FindClassTable(type);
    if (&removed == &info.own)
        return 0;
    int count = 0;
    for (VQINDEX_ClassTable& table : info.classes) {
        if (&table == &removed || (removed.treeCode != 0 && removed.Includes(table))) {
            table.deleted = true;
            ++count;
        }
    }
    for (VQINDEX_ClassTable& table : info.classes) {
        if (!table.deleted)
            continue;
        for (const auto& entry : table.stocks)
            info.RemoveRemark(entry.remarkKey);
        for (const auto& entry : table.datedStocks)
            info.RemoveRemark(entry.remarkKey);
    }
    info.RemoveMarkedTables();
    return count;
}

}  // namespace tt::quotes

/*
 * Changes a document's class list by tree code: a new class gets a free code and a place behind
 * its parent's branch, and a removed one takes its branch along. References into the list do not
 * outlast adding or erasing, so what depends on them is worked out before.
 */
#include "quotes/hub/classes/model/SubClasses.h"

#include "quotes/hub/classes/model/SubClassOutline.h"

namespace tt::quotes {

VQINDEX_ClassTable* AddSubClass(VQINDEX_ClassInfo& info, const ClassType& parent, std::string_view name)
{
    const VQINDEX_ClassTable& above = info.FindClassTable(parent);
    const std::optional<std::uint32_t> treeCode = NewSubClassTreeCode(info, above);
    if (!treeCode)
        return nullptr;

    // After the last class below the parent.
    const bool topLevel = &above == &info.own;
    std::size_t place = 0;
    for (std::size_t index = 0; index < info.classes.size(); ++index) {
        const VQINDEX_ClassTable& table = info.classes[index];
        // On the top level classes with code 0 are passed over, so the new one goes before those
        // at the end.
        if (&table == &above || (topLevel ? table.treeCode != 0 : above.Includes(table)))
            place = index + 1;
    }
    VQINDEX_ClassTable* added = info.AddClassTable(name);
    if (!added)
        return nullptr;
    added->treeCode = *treeCode;
    added->level = LevelOfTreeCode(*treeCode) - 1;
    // The new table was appended, so it is taken off the end and inserted at its place. The
    // pointer returned holds until the list changes again.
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
        // A class with code 0 goes alone.
        if (&table == &removed || (removed.treeCode != 0 && removed.Includes(table))) {
            table.deleted = true;
            ++count;
        }
    }
    for (VQINDEX_ClassTable& table : info.classes) {
        if (!table.deleted)
            continue;
        // The remark keys are held by the tables, so this must precede RemoveMarkedTables.
        for (const auto& entry : table.stocks)
            info.RemoveRemark(entry.remarkKey);
        for (const auto& entry : table.datedStocks)
            info.RemoveRemark(entry.remarkKey);
    }
    info.RemoveMarkedTables();
    return count;
}

}  // namespace tt::quotes

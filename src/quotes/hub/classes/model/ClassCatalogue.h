#pragma once

#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/classes/model/ClassInfo.h"

#include <map>

namespace tt::quotes {

/// A self-selected list's menu id with these bits adds to the list, or edits its members.
inline constexpr std::uint32_t kAddToListBits = 0x140000, kEditListBits = 0x180000;

/// All class documents at one moment. It never changes, so any thread may read it without a lock, and whatever it
/// hands out stays valid while it is held.
class ClassCatalogue {
public:
    /// One document.
    struct Entry {
        std::shared_ptr<const VQINDEX_ClassInfo> info;
        ClassMenuGroup menuGroup = ClassMenuGroup::Own;
    };

    ClassCatalogue() = default;
    /// Numbers the menu ids of these documents.
    ClassCatalogue(std::vector<Entry> entries, std::vector<SystemClassFileRecord> files, int generation);

    /// The documents in the order of the trees.
    const std::vector<Entry>& Entries() const { return m_entries; }
    /// Their contents alone.
    const std::vector<const VQINDEX_ClassInfo*>& Documents() const { return m_documents; }
    /// Those of one kind.
    std::vector<const VQINDEX_ClassInfo*> DocumentsOf(std::int32_t kind) const;
    /// The delivered files that are loaded.
    const std::vector<SystemClassFileRecord>& Files() const { return m_files; }
    /// Grows whenever menu ids may have changed.
    int MenuGeneration() const { return m_generation; }

    /// The document with that id, or null.
    const VQINDEX_ClassInfo* FindClassDocumentInfo(const GUID& id) const;
    /// The class; for an unknown position its document's own class; null for an unknown document.
    const VQINDEX_ClassTable* FindClassDocumentTable(const ClassType& type) const;

    /// The class's menu id; 0 when no menu offers it.
    std::uint32_t MenuId(const VQINDEX_ClassTable& table) const;
    /// The class with that menu id, or null.
    const VQINDEX_ClassTable* FindClassFromMenuID(std::uint32_t id) const;

    /// The classes above `maxLevel` that hold any of these positions, without the built-in ones and the combinations.
    std::vector<BelongingClass> GetIndexClassTable_BelongTo(std::span<const StockPosition> positions, int row,
                                                            int maxLevel) const;
    /// The indexes of the delivered block analysis documents, or of the user's, that are calculated here.
    std::vector<const IndexEntry*> CalculatedIndexes(bool system) const;
    /// The user's classes over each of which an index can be calculated.
    std::vector<const VQINDEX_ClassTable*> UserIndexClasses() const;

private:
    void CreateClassMenuID();

    std::vector<Entry> m_entries;
    std::vector<const VQINDEX_ClassInfo*> m_documents;
    std::vector<SystemClassFileRecord> m_files;
    std::vector<const VQINDEX_ClassTable*> m_menuClasses;
    std::map<const VQINDEX_ClassTable*, std::uint32_t> m_menuIds;
    int m_generation = 0;
};

/// The latest catalogue, on any thread. Keep it in a variable for as long as anything from it is used.
std::shared_ptr<const ClassCatalogue> Catalogue();

}  // namespace tt::quotes

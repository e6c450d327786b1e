/*
 * Turns a fixed set of class documents into lookups by id, by kind, by menu id and by the
 * securities a class holds. The constructor takes the documents over, lists plain pointers to them
 * and then numbers the menu ids; the other methods are const and read what it built. Searches run
 * over the documents in their given order, so that order decides both the menu numbers and the
 * order of results.
 */
#include "quotes/hub/classes/model/ClassCatalogue.h"

namespace tt::quotes {
namespace {

// Ids count up from here without gaps, so an id minus this value is an index into m_menuClasses.
constexpr std::uint32_t kFirstClassMenuId = 0x100100;

}  // namespace

ClassCatalogue::ClassCatalogue(std::vector<Entry> entries, std::vector<SystemClassFileRecord> files, int generation)
    : m_entries(std::move(entries)), m_files(std::move(files)), m_generation(generation)
{
    // The plain pointers hold because m_entries keeps a share in each document. This must be done
    // before the numbering, which walks m_documents.
    for (const Entry& entry : m_entries)
        m_documents.push_back(entry.info.get());
    CreateClassMenuID();
}

void ClassCatalogue::CreateClassMenuID()
{
    // The id comes from the count of classes numbered so far, which keeps both directions in step:
    // the third class gets 0x100102 and index 2. Once the ids reach CLASS_NEW_BLOCK_INDEX, further
    // classes get none.
    const auto number = [this](const VQINDEX_ClassTable& table) {
        const auto id = static_cast<std::uint32_t>(kFirstClassMenuId + m_menuClasses.size());
        if (id < CLASS_NEW_BLOCK_INDEX) {
            m_menuIds[&table] = id;
            m_menuClasses.push_back(&table);
        }
    };
    for (const VQINDEX_ClassInfo* info : m_documents) {
        if (info->kind == ClassKind::BlockIndex) {
            for (const VQINDEX_ClassTable* table : info->AllTables())
                number(*table);
        } else if (IsListKind(info->kind)) {
            // Of the list kinds, only the visited list gets no id. A list is numbered by its own
            // class, whatever its flags.
            if (info->kind != ClassKind::Visited)
                number(info->own);
        } else if (info->flags & ClassFlag::InMenu) {
            // Here the flag is needed twice, on the document and on the class, and the document's
            // own class gets no id.
            for (const VQINDEX_ClassTable& table : info->classes) {
                if (table.flags & ClassFlag::InMenu)
                    number(table);
            }
        }
    }
}

std::vector<const VQINDEX_ClassInfo*> ClassCatalogue::DocumentsOf(std::int32_t kind) const
{
    auto found = m_documents;
    std::erase_if(found, [kind](const VQINDEX_ClassInfo* info) { return info->kind != kind; });
    return found;
}

const VQINDEX_ClassInfo* ClassCatalogue::FindClassDocumentInfo(const GUID& id) const
{
    const auto found = std::ranges::find(m_documents, id, &VQINDEX_ClassInfo::Id);
    return found != m_documents.end() ? *found : nullptr;
}

const VQINDEX_ClassTable* ClassCatalogue::FindClassDocumentTable(const ClassType& type) const
{
    const VQINDEX_ClassInfo* info = FindClassDocumentInfo(type.id);
    return info ? &info->FindClassTable(type) : nullptr;
}

std::uint32_t ClassCatalogue::MenuId(const VQINDEX_ClassTable& table) const
{
    const auto found = m_menuIds.find(&table);
    return found != m_menuIds.end() ? found->second : 0;
}

const VQINDEX_ClassTable* ClassCatalogue::FindClassFromMenuID(std::uint32_t id) const
{
    // The subtraction is unsigned, so an id below the first one wraps to a huge number and the one
    // comparison rejects it too. The 0 that MenuId gives for an unnumbered class therefore leads
    // to null.
    const std::uint32_t number = id - kFirstClassMenuId;
    return number < m_menuClasses.size() ? m_menuClasses[number] : nullptr;
}

std::vector<BelongingClass> ClassCatalogue::GetIndexClassTable_BelongTo(std::span<const StockPosition> positions,
                                                                        int row, int maxLevel) const
{
    std::vector<BelongingClass> found;
    for (const VQINDEX_ClassInfo* info : m_documents) {
        if (info->kind == ClassKind::Basic || info->kind == ClassKind::Combination)
            continue;
        for (const VQINDEX_ClassTable* table : info->AllTables()) {
            const bool whole = table == &info->own;
            // The document's own class passes at any maxLevel. With maxLevel 1, a class coded
            // 0x01000000 (depth 0) is kept and 0x01020000 (depth 1) is skipped. Classes of a
            // sample index count as depth 0 whatever their code.
            if (!whole && (info->kind == ClassKind::SampleIndex ? 0 : table->Depth()) >= maxLevel)
                continue;
            // Counts positions rather than distinct members, so a security passed twice gives two
            // hits.
            const auto hits = std::ranges::count_if(positions, [&](StockPosition position) {
                return FindMember(*table->members, position, row) != nullptr;
            });
            if (hits == 0)
                continue;
            // The member count comes from the same row as the hits, so the two can be compared.
            found.push_back({.type = table->type,
                             .name = table->name,
                             .code = whole ? "" : table->code,
                             .documentName = info->Name(),
                             .documentKind = info->kind,
                             .system = info->system,
                             .treeCode = table->treeCode,
                             .memberCount = static_cast<int>(table->members->members[row != ListKind::Today].size()),
                             .hits = static_cast<int>(hits)});
        }
    }
    return found;
}

std::vector<const IndexEntry*> ClassCatalogue::CalculatedIndexes(bool system) const
{
    std::vector<const IndexEntry*> found;
    for (const VQINDEX_ClassInfo* info : DocumentsOf(ClassKind::BlockIndex)) {
        if (info->system != system)
            continue;
        for (const VQINDEX_ClassTable* table : info->AllTables()) {
            for (const IndexEntry& entry : table->indexes) {
                if (entry.IsCalculated())
                    found.push_back(&entry);
            }
        }
    }
    return found;
}

std::vector<const VQINDEX_ClassTable*> ClassCatalogue::UserIndexClasses() const
{
    std::vector<const VQINDEX_ClassTable*> found;
    for (const VQINDEX_ClassInfo* info : m_documents) {
        // The classes of a block analysis document hold indexes, which are no samples.
        if (info->system || IsPassingKind(info->kind) || info->kind == ClassKind::BlockIndex)
            continue;
        // Passing kinds were skipped above, so the lists left here are investments, self-selected
        // lists and combinations. They and the sample kinds add their own class; for other kinds
        // only the classes below it count.
        if (IsListKind(info->kind) || IsSampleKind(info->kind))
            found.push_back(&info->own);
        for (const VQINDEX_ClassTable& table : info->classes)
            found.push_back(&table);
    }
    return found;
}

}  // namespace tt::quotes

#pragma once

#include "chartkernel/api/IndicatorEntry.h"

#include <vector>

namespace tt::chartkernel {

/// Every indicator on offer, by where it comes from, and those that the user has made their own.
class IndicatorRegistry {
public:
    using Entries = std::vector<VQEZPROGRAM_LIST>;
    /// The lists behind the classes.
    enum List { Mine, System, Formulas, Programs, Modules, ProgramFilters, FilterSchemes, Server, Trading, ListCount };

    /// Lists the catalogue's indicators.
    void BuildSystemLineList();
    /// Asks the formula store and the server for theirs.
    void RefreshProgramLineLists();
    /// Reads the user's own from a stored path, without those that are no longer on offer.
    void LoadMyLines(std::string_view fileName);
    /// Writes them.
    void SaveMyLines(std::string_view fileName) const;

    /// One list.
    Entries& Of(List list) { return m_lists[list]; }
    /// One `LineClass`.
    LineClassList GetLineClassList(int lineClass) const;
    /// Grows with every rebuild.
    int Version() const { return m_version; }

    /// Appends an indicator to the user's own; false when it is there already, or unknown.
    bool AddMyLine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag);
    /// Removes it; false when it is not there.
    bool RemoveMyLine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag);

private:
    struct SavedLine {
        std::int32_t kind = 0;
        GUID guid = {};
        std::int8_t type = 0;
        std::uint8_t reserved = 0;
        std::uint8_t tag = 0;
        std::uint8_t reserved2 = 0;
    };
    static_assert(sizeof(SavedLine) == 24);

    const VQEZPROGRAM_LIST* FindOffered(const VQPRICE_KCHARTLINEID& id) const;
    Entries::iterator FindMine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag);

    std::array<Entries, ListCount> m_lists;
    std::vector<SavedLine> m_secondList;  // nothing shows it, but the file keeps it
    int m_version = 0;
};

}  // namespace tt::chartkernel

#pragma once

#include "charts/analysis/wizard/KeyTables.h"

namespace tt::charts {

/// What a search offers.
struct SearchOptions {
    bool hongKongOnly = false;
    bool chineseInput = false;
    bool securitiesOnly = false;
    bool todayOnly = false;          ///< no indexes, and nothing that is no longer listed
    std::uint32_t includeTypes = 0;  ///< up to four security types, a byte each from the lowest; 0 for all
    std::uint32_t excludeTypes = 0;  ///< up to four security classes, likewise; 0 for none
    std::string codePrefixes = {};   ///< what codes begin with, separated by '|'; empty for any
};

/// A line of the wizard: a security, or a row of a table. It is small, since an empty text matches everything.
struct KeyMatchLine {
    FixedText<24> key;
    FixedText<48> text;
    int market = -1;                           ///< of a security
    std::uint32_t type = 0;                    ///< likewise
    const VQKeyTipMatchStruct* row = nullptr;  ///< null for a security
};

/// The securities and the rows of `tables` that match a typed text, by key.
std::vector<KeyMatchLine> SearchKeys(std::string_view typed, const SearchOptions& options,
                                     std::span<const VQKeyTipMatchStruct> tables);

}  // namespace tt::charts

#pragma once

#include "formula/api/FormulaStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace tt::platform {

/// The stored path of the folder of formula texts.
inline constexpr std::string_view kFormulaFolder = "Formula";

/// One formula of the folder, compiled.
struct UserFormula {
    formula::store::ProgramRecord record;
    std::string description;
    formula::analysis_LineProperty definition;
    formula::ByteCode code;
};

/// The folder of formula texts: each ".txt" file is the formula of that name. Safe on any thread; a formula
/// that was handed out stays usable when its file changes.
class FormulaFolder {
public:
    using Formula = std::shared_ptr<const UserFormula>;

    /// Reads the folder again, and gives all formulas that compile, by name.
    std::vector<Formula> Rescan();

    /// Null when there is no such formula, or it does not compile.
    Formula Find(const GUID& id);

    /// Why the formula does not compile; nothing when it does, or there is no such formula.
    std::optional<formula::store::FormulaFault> Fault(const GUID& id);

    /// The id of the formula with this name, in any case.
    static GUID IdOf(std::string_view name);

    /// What the folder holds, file by file: a text added, removed or saved anew changes it.
    struct Listing {
        std::vector<std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>> files;
        bool operator==(const Listing&) const = default;
    };
    static Listing List();

private:
    struct Entry {
        std::string name;
        std::string text;
        int date = 0;
        bool tried = false;  // also while it is being compiled, for a formula that refers to itself
        Formula formula;
        std::optional<formula::FormulaError> fault;
    };

    void ReadFiles();
    Formula Compiled(Entry& entry);
    Entry* EntryOf(const GUID& id);

    std::recursive_mutex m_mutex;  // compiling one formula asks for those it refers to
    std::optional<std::map<GUID, Entry>> m_entries;
};

}  // namespace tt::platform

#pragma once

// A folder's names, kept: a file that is not there is known without a scan of the folder.

#include "base/Export.h"
#include "base/Paths.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tt {

/// An entry of a folder, as its listing tells it.
struct FolderEntry {
    Path path;
    bool link = false;  ///< a symbolic link, which may lead anywhere

    bool operator==(const FolderEntry&) const = default;
};

/// The names in one folder, matched in any case. Read at the first look and again only after the folder's entries
/// changed, as its write time tells, or while that change is a moment old; whoever writes a file there can say so, so
/// that the file is found before it is there. Safe from any thread.
class TT_API FolderNames {
public:
    explicit FolderNames(Path folder);

    const Path& Folder() const { return m_folder; }
    /// The entry that has this name in any case; nothing when there is none, or when it is no safe name.
    std::optional<Path> Find(std::string_view name);
    /// Where a file of this name lies or is to be written: the entry's own spelling when it is there.
    std::optional<Path> PathOf(std::string_view name);
    /// Every entry that has this name in any case ("BASEDATA" and "basedata"), the name's own spelling first and the
    /// others in the folder's order, links that lead out of it included: for a caller that checks where each leads.
    std::vector<FolderEntry> Spellings(std::string_view name);
    /// The same from the names read before, while the folder has not changed since; nothing, and no read, once it has.
    std::optional<std::vector<FolderEntry>> KeptSpellings(std::string_view name);
    /// A file of this name has been written, or handed to a writer.
    void Added(std::string_view name);
    /// How often the folder has been read, for tests.
    int Reads() const;

private:
    void ReadIfChanged();
    std::vector<FolderEntry> Matching(std::string_view name) const;

    mutable std::mutex m_mutex;
    Path m_folder;
    std::optional<std::filesystem::file_time_type> m_readAt;  ///< the folder's write time when read
    /// By the name in lower case, as spelt there, and whether it is a link: more than one where names differ in case
    /// alone.
    std::unordered_map<std::string, std::vector<std::pair<std::string, bool>>> m_names;
    int m_reads = 0;
};

/// How often ResolvePath() has read the names in a folder, for tests: it keeps the names of the folders that stored
/// paths lead through, and reads a folder's again only once its entries changed.
TT_API int ResolvedFolderReads();

}  // namespace tt

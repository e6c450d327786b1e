#pragma once

#include "base/Paths.h"

#include <filesystem>

namespace tt::fuzz {

/// Removes what the readers kept aside, under the data root, of the files that earlier inputs spoilt. Each keeps a
/// numbered copy, and every later one would look past all of them for a free number: runs would slow down as they go.
inline void RemoveKeptAside()
{
    std::error_code ignored;
    for (auto entry = std::filesystem::recursive_directory_iterator(DataRoot(), ignored);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
        if (entry->path().extension().native().starts_with(".damaged"))
            std::filesystem::remove(entry->path(), ignored);
    }
}

}  // namespace tt::fuzz

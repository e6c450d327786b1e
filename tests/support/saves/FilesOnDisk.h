#pragma once

// The files of a folder as the disk holds them, for a test that watches what a writer writes aside before its rename:
// the program's own listing leaves those out.

#include "base/Paths.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace tt::test {

/// The regular files directly in `folder` whose names end in `suffix`, sorted; none for a missing folder.
inline std::vector<Path> FilesOnDisk(const Path& folder, std::string_view suffix = {})
{
    std::vector<Path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code vanished;
        if (entry->is_regular_file(vanished) && entry->path().filename().native().ends_with(suffix))
            files.push_back(entry->path());
    }
    std::ranges::sort(files);
    return files;
}

}  // namespace tt::test

#pragma once

// A desk's own files (its settings, its lists of strategies, baskets and groups) are saved as the user changes them,
// on the window thread, which never waits for the disk: they go to the program's writer behind it, and what the desk
// says of a save is said once the writer reports the file on disk, or why it is not.

#include "base/Bytes.h"
#include "base/Export.h"
#include "base/Paths.h"

#include <functional>
#include <string>

namespace tt {
struct SaveDataFile;
}

namespace tt::trading {

/// What a desk hears of a save, on the window thread.
struct SaveHeard {
    std::function<void()> saved;                            ///< the file holds the content
    std::function<void(const std::string& reason)> failed;  ///< it does not, and why
};

/// Hands the file's whole content to the program's writer, synced, and returns at once; a read of the file that
/// follows sees the new content. A failure is logged as the writer meets it, so that it is kept also when the window
/// thread is gone by then.
TT_API void SaveDeskFile(const Path& path, Bytes content, SaveHeard heard = {});
TT_API void SaveDeskFile(const Path& path, const SaveDataFile& file, SaveHeard heard = {});

/// Sets one value of a settings file the same way, as `IniFile::UpdateBehind` does; `failed` hears, on the window
/// thread, why it could not be written.
TT_API void SaveDeskSetting(const Path& path, std::string_view section, std::string_view key, std::string_view value,
                            std::function<void(const std::string& reason)> failed = {});

}  // namespace tt::trading

#pragma once

// The program's own paths are "stored paths": GBK texts relative to the data root, with '\' or '/', in any case.
// ResolvePath() is the one way from a stored path to a real one.

#include "base/Export.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tt {

using Path = std::filesystem::path;

/// The folder under which all files lie: TRADETERM_HOME, else TradeTerm in the user's data folder.
TT_API Path DataRoot();
/// Moves the data root, and creates it.
TT_API void SetDataRoot(const Path& root);

/// The running executable, and the folder that holds the programs and libraries.
TT_API Path ProgramFile();
TT_API Path ProgramFolder();

/// The real path of a stored path, which need not exist. Parts that do exist are matched whatever their case; where
/// two spellings of a folder exist ("BASEDATA" and "basedata"), the one that holds the path.
/// Nothing for a path with "..", an absolute path, or one that leaves the data root through a link.
TT_API std::optional<Path> ResolvePath(std::string_view stored);
/// The same below another folder, for names that must stay inside it.
TT_API std::optional<Path> ResolvePath(const Path& folder, std::string_view stored);
/// ResolvePath() for a path that the program itself spells. A refused one gives an empty path, on which every file
/// operation fails with a reason.
TT_API Path DataPath(std::string_view stored);
/// The stored path, with backslashes, of a real path under the data root.
TT_API std::optional<std::string> StoredPath(const Path& path);

/// A real path or file name as GBK text, and back: for showing, and for files that the user picked.
TT_API std::string PathText(const Path& path);
TT_API Path PathFromText(std::string_view text);

/// True when a name from outside can be one part of a path: not empty, over-long, "." or "..", no separators.
TT_API bool IsSafeFileName(std::string_view name);
/// Makes any text such a name, with '_' for what cannot stand in it.
TT_API std::string CleanFileName(std::string_view name);

}  // namespace tt

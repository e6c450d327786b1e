#pragma once

// A desk's file that cannot be read: kept aside, so that the desk's next write does not cover what may yet be mended,
// and told to the user with what became of what it held.

#include "base/Export.h"
#include "base/Paths.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tt::trading {

/// Keeps `file` aside and tells the user, in the desktop's notice and the program's log,
/// "<what>“<shown>”无法读取（<reason>），<where it was kept>。<outcome>"; returns the text, for the desk's own log.
TT_API std::string ReportDamagedDeskFile(std::string_view what, const Path& file, std::string_view shown,
                                         std::string_view reason, std::string_view outcome);

/// A position's head file that cannot be used: where it lies, why, and the position's number that its folder is
/// named by.
struct DamagedHeadFile {
    Path file;
    std::string reason;
    std::int64_t id = 0;
};
TT_API DamagedHeadFile ExamineHeadFile(const Path& folder, std::string_view headFileName);

}  // namespace tt::trading

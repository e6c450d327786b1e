#pragma once

#include "base/Calendar.h"
#include "base/Paths.h"
#include "base/Result.h"

namespace tt {

/// When a file was last written, in local time; nothing when there is no such file.
TT_API std::optional<DateTime> GetFileTime(const Path& path);
/// Stamps a file as written then.
TT_API Status SetFileTime(const Path& path, DateTime written);

}  // namespace tt

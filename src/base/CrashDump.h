#pragma once

#include "base/Export.h"

namespace tt {

/// From now on a crash leaves the signal, the call stack and the memory map beside the program, in a file named
/// after it with the local time yyyymmddhhmmss and ".dmp". A debugger's or sanitizer's own handlers stay in place.
TT_API void InstallCrashDumpFilter();

}  // namespace tt

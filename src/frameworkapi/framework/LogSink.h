#pragma once

// The trade log writer: the file of every log line of a run.

#include "base/Export.h"
#include "base/Format.h"

#include <string_view>

namespace tt {

/// From now on the lines go to `fileName` in `folder` (stored paths below the data root), after what it holds.
TT_API void InitialLog4cxxEx(std::string_view folder, std::string_view fileName);

/// One line "level source text". Levels below 3 are information, from 3 on errors; 2 is a usage point. The line waits
/// in memory for `FlushLog4cxxEx`. Any thread.
TT_API void WriteLog4cxxEx(int level, std::string_view source, std::string_view text);

/// Writes out the lines that wait; call it after a batch of lines.
TT_API void FlushLog4cxxEx();

template <class... Arguments>
void Log4cxxEx(int level, std::string_view source, std::string_view format, const Arguments&... arguments)
{
    WriteLog4cxxEx(level, source, Format(format, arguments...));
}

}  // namespace tt

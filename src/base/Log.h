#pragma once

#include "base/Format.h"
#include "base/Paths.h"

namespace tt {

enum class LogLevel { Info, Warning, Error };

/// From now on the log goes to this file, in UTF-8; when it grows large the older lines move to numbered files.
/// Until then warnings and errors go to the standard error stream.
TT_API void OpenLog(const Path& file);
TT_API void WriteLog(LogLevel level, std::string_view text);

template <class... Arguments>
void LogInfo(std::string_view format, const Arguments&... arguments)
{
    WriteLog(LogLevel::Info, Format(format, arguments...));
}

template <class... Arguments>
void LogWarning(std::string_view format, const Arguments&... arguments)
{
    WriteLog(LogLevel::Warning, Format(format, arguments...));
}

template <class... Arguments>
void LogError(std::string_view format, const Arguments&... arguments)
{
    WriteLog(LogLevel::Error, Format(format, arguments...));
}

}  // namespace tt

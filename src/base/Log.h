#pragma once

#include "base/Format.h"
#include "base/Paths.h"

#include <memory>
#include <span>

namespace tt {

enum class LogLevel { Info, Warning, Error };

/// From now on the log goes to this file, in UTF-8; when it grows large the older lines move to numbered files.
/// Until then warnings and errors go to the standard error stream.
TT_API void OpenLog(const Path& file);
TT_API void WriteLog(LogLevel level, std::string_view text);

/// A log of its own, beside the program's: one line for each text, in UTF-8, in one file that is never rolled. Any
/// thread.
class TT_API LogFile {
public:
    LogFile();
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// From now on lines go to this file, after those it holds; its folders are made. On failure lines go nowhere,
    /// and the program's log says why.
    void Open(const Path& file);
    /// Lines wait in memory until `Flush`.
    void Write(std::string_view text);
    void Flush();
    /// Whether lines reach a file.
    bool IsOpen() const;

private:
    struct Sink;
    std::unique_ptr<Sink> m_sink;
};

namespace log_detail {

template <LogLevel Level>
struct WriteAt {
    void operator()(std::string_view format, std::span<const FormatArgument> arguments) const
    {
        WriteLog(Level, FormatList(format, arguments));
    }
};

}  // namespace log_detail

/// A line of the log, formatted as by Format().
inline constexpr FormatCall<log_detail::WriteAt<LogLevel::Info>> LogInfo;
inline constexpr FormatCall<log_detail::WriteAt<LogLevel::Warning>> LogWarning;
inline constexpr FormatCall<log_detail::WriteAt<LogLevel::Error>> LogError;

}  // namespace tt

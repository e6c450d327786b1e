#pragma once

// The system log that the user sees, kept by the resource "LogModule".

#include "base/FixedText.h"
#include "frameworkapi/framework/TypedCommand.h"

namespace tt::logbook {

/// The name of the log's resource.
inline constexpr std::string_view kLogModule = "LogModule";
/// Its command for new entries.
inline constexpr std::uint32_t RESCMD_LOG_WRITE = 5003;

/// The bits of LOGENTRY::flags.
enum LogFlags : std::uint32_t { LOG_SHOW = 1, LOG_WRITE = 2 };

/// One line of the log.
struct LOGENTRY {
    std::int32_t date = 0;  ///< yyyymmdd
    std::int32_t time = 0;  ///< hhmmss
    std::uint32_t flags = LOG_SHOW | LOG_WRITE;
    std::uint32_t level = 0;  ///< above 2 it is shown as a warning
    std::uint32_t kind = 0;
    FixedText<500> text;
    FixedText<16> usagePoint;
};
static_assert(sizeof(LOGENTRY) == 536);

/// Adds entries; nothing happens without the log's plug-in.
inline constexpr TypedCommand<void(const LOGENTRY* entries, int count)> WriteLogEntries{kLogModule, RESCMD_LOG_WRITE};

}  // namespace tt::logbook

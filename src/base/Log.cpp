/*
 * Sends the program's lines, and those of separate log files, through spdlog loggers that stay in
 * place for good. Each logger writes to a distributing sink, and opening a file only swaps what
 * stands behind that sink. So a line can be written before a file is opened, and threads that are
 * logging need not know of the change.
 */
#include "base/Log.h"

#include "base/Text.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace tt {
namespace {

// With the three older files, the log takes about 16 MB at most (4 × 4 MB).
constexpr std::size_t LargestFile = 4 << 20;
constexpr std::size_t OlderFiles = 3;

struct Log {
    // Declared before the logger, whose initialiser uses it.
    std::shared_ptr<spdlog::sinks::dist_sink_mt> destination = std::make_shared<spdlog::sinks::dist_sink_mt>();
    spdlog::logger logger{"", destination};

    Log()
    {
        SendTo(std::make_shared<spdlog::sinks::stderr_sink_mt>(), spdlog::level::warn);
        logger.flush_on(spdlog::level::info);
    }

    void SendTo(const spdlog::sink_ptr& sink, spdlog::level::level_enum lowest)
    {
        // Level and pattern are set before the sink is put in place, so that no line passes
        // through it unformatted or unfiltered.
        sink->set_level(lowest);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l: %v");
        destination->set_sinks({sink});
    }
};

/// Never destroyed: other libraries still log while the program's statics are being torn down.
Log& TheLog()
{
    static Log& log = *new Log;
    return log;
}

}  // namespace

void OpenLog(const Path& file)
{
    try {
        TheLog().SendTo(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file, LargestFile, OlderFiles),
                        spdlog::level::info);
    } catch (const spdlog::spdlog_ex& error) {
        // The constructor throws before `SendTo` runs, so this line goes to the former
        // destination, which stays in use.
        LogError("无法打开日志文件：%s", FromUtf8(error.what()));
    }
}

void WriteLog(LogLevel level, std::string_view text)
{
    // Indexed by the value of `LogLevel`, so the order must match: `Warning` is 1 and gives
    // `warn`.
    constexpr spdlog::level::level_enum Levels[] = {spdlog::level::info, spdlog::level::warn, spdlog::level::err};
    TheLog().logger.log(Levels[static_cast<int>(level)], spdlog::string_view_t(ToUtf8(text)));
}

struct LogFile::Sink {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> destination = std::make_shared<spdlog::sinks::dist_sink_mt>();
    spdlog::logger logger{"", destination};
};

LogFile::LogFile() : m_sink(std::make_unique<Sink>())
{
    m_sink->logger.flush_on(spdlog::level::off);
}

LogFile::~LogFile() = default;

void LogFile::Open(const Path& file)
{
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string());
        sink->set_pattern("%v");
        m_sink->destination->set_sinks({sink});
    } catch (const spdlog::spdlog_ex& error) {
        // Drops a file opened earlier too, so that `IsOpen` then gives false.
        m_sink->destination->set_sinks({});
        LogError("无法打开日志文件：%s", FromUtf8(error.what()));
    }
}

void LogFile::Write(std::string_view text)
{
    m_sink->logger.info(spdlog::string_view_t(ToUtf8(text)));
}

void LogFile::Flush()
{
    m_sink->logger.flush();
}

bool LogFile::IsOpen() const
{
    return !m_sink->destination->sinks().empty();
}

}  // namespace tt

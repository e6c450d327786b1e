#include "frameworkapi/framework/LogSink.h"

#include "base/Log.h"
#include "base/Paths.h"

#include <mutex>

namespace tt {
namespace {

/// The lines gather here and are converted and written together: a wave of orders logs hundreds at once.
struct TradeLog {
    std::mutex mutex;
    std::string waiting;
    LogFile file;
};

/// Never destroyed: plug-ins still log while the program's statics are being torn down.
TradeLog& TheTradeLog()
{
    static TradeLog& log = *new TradeLog;
    return log;
}

std::string_view LevelWord(int level)
{
    constexpr int kUsageLevel = 2, kErrorLevel = 3;
    return level >= kErrorLevel ? "error" : level == kUsageLevel ? "usage" : "info ";
}

}  // namespace

void InitialLog4cxxEx(std::string_view folder, std::string_view fileName)
{
    FlushLog4cxxEx();
    TradeLog& log = TheTradeLog();
    const std::lock_guard lock(log.mutex);
    log.file.Open(DataPath(Format("%s\\%s", folder, fileName)));
}

void WriteLog4cxxEx(int level, std::string_view source, std::string_view text)
{
    TradeLog& log = TheTradeLog();
    const std::lock_guard lock(log.mutex);
    if (!log.waiting.empty())
        log.waiting += '\n';
    log.waiting.append(LevelWord(level)).append(" ").append(source.empty() ? "-" : source).append(" ").append(text);
}

void FlushLog4cxxEx()
{
    TradeLog& log = TheTradeLog();
    const std::lock_guard lock(log.mutex);
    if (log.waiting.empty())
        return;
    log.file.Write(log.waiting);
    log.file.Flush();
    log.waiting.clear();
}

}  // namespace tt

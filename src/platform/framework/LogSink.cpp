#include "frameworkapi/framework/LogSink.h"

#include "base/Log.h"
#include "base/Paths.h"

namespace tt {
namespace {

/// Never destroyed: plug-ins still log while the program's statics are being torn down.
LogFile& TradeLog()
{
    static LogFile& file = *new LogFile;
    return file;
}

std::string_view LevelWord(int level)
{
    constexpr int kUsageLevel = 2, kErrorLevel = 3;
    return level >= kErrorLevel ? "error" : level == kUsageLevel ? "usage" : "info";
}

}  // namespace

void InitialLog4cxxEx(std::string_view folder, std::string_view fileName)
{
    TradeLog().Open(DataPath(Format("%s\\%s", folder, fileName)));
}

void WriteLog4cxxEx(int level, std::string_view source, std::string_view text)
{
    TradeLog().Write(Format("%-5s %s %s", LevelWord(level), source.empty() ? "-" : source, text));
}

void FlushLog4cxxEx()
{
    TradeLog().Flush();
}

}  // namespace tt

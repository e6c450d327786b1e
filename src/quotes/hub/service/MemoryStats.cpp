#include "quotes/hub/service/MemoryStats.h"

#include "base/Files.h"
#include "base/Log.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kPeriod = 5000;

void WriteStats()
{
    const std::string stats = "day-streams " + std::to_string(DataService().Engine().GetDayStreamBytes()) + "\n";
    if (const Status written = ReplaceFile(DataPath("log\\TradeTerm.stats"), BytesOfAll(stats), Durability::Unsynced);
        !written)
        LogWarning("%s", written.Reason());
}

}  // namespace

void MemoryStats::OnAfterOpenUserDocument()
{
    // Written once the first screen has been drawn.
    PostToUiThread(WriteStats);
    m_timer.Start(kPeriod, WriteStats);
}

void MemoryStats::OnCloseUserDocument()
{
    m_timer.Stop();
}

}  // namespace tt::quotes

/*
 * Keeps the process it last started in a static, so that a repeated call succeeds without starting
 * a second copy while the first still runs.
 */
#include "quotes/hub/service/SettingsTool.h"

#include "base/Process.h"

namespace tt::quotes {

Status RunSettingsTool()
{
    static std::optional<Process> tool;
    if (tool && tool->IsRunning())
        return {};
    Result<Process> started = Process::Start(ProgramFolder() / "vqmeset.exe");
    if (!started)
        return Failure{started.Reason()};
    tool.emplace(std::move(*started));
    return {};
}

}  // namespace tt::quotes

#include "tools/logbook/LogResource.h"

#include "base/CrashDump.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/Application.h"
#include "tools/logbook/LogShow.h"
#include "tools/logbook/LogStore.h"
#include "tools/logbook/LogWindow.h"

#include <ranges>

namespace tt::logbook {
namespace {

constexpr const char* kCaption = "日志信息";
constexpr int kPopupWidth = 600;

}  // namespace

CVQRes_LogInfo::CVQRes_LogInfo()
    : m_handlers{
          WriteLogEntries.Serve([this](const LOGMODULE_ITEM* entries, int count) { Write(entries, count); }),
          SetLogForwardWindow.Serve([](HWND window) { CLog::Instance().SetForwardWindow(window); }),
      }
{
}

CommandValue CVQRes_LogInfo::ResourceData(const ResourceCommand& command)
{
    ServeCommand(m_handlers, command);
    return 0;
}

bool CVQRes_LogInfo::OnCreate()
{
    InstallCrashDumpFilter();
    if (CVQWnd* popup = AddTeleMonitorWnd(RuntimeClassOf<CVQWnd_LogShow>(), kPopupWidth))
        m_popup = popup->GetSafeHwnd();
    return true;
}

void CVQRes_LogInfo::OnOpenUserDocument()
{
    tradechannel::RegisterModule(kLogViewId, kCaption);
    LoadDockView({.id = kLogViewId,
                  .title = "系统日志信息",
                  .viewClass = RuntimeClassOf<CVQView_LogInfo>(),
                  .place = DockPlace::Bottom,
                  .size = {1024, 330}});
}

void CVQRes_LogInfo::OnReleaseResource()
{
    CLog::Instance().Flush(true);
}

CVQWnd_LogShow* CVQRes_LogInfo::Popup() const
{
    return dynamic_cast<CVQWnd_LogShow*>(CWnd::FromHandle(m_popup));
}

void CVQRes_LogInfo::Write(const LOGMODULE_ITEM* entries, int count)
{
    CLog& log = CLog::Instance();
    if (!entries || count <= 0)
        return;
    const std::span shown(entries, static_cast<std::size_t>(count));
    UpdatePopup(shown);
    log.Write(shown);
}

void CVQRes_LogInfo::UpdatePopup(std::span<const LOGMODULE_ITEM> entries)
{
    const auto newest =
        std::ranges::find_if(entries | std::views::reverse, [](const auto& entry) { return entry.flags & LOG_SHOW; });
    if (!m_popup || newest == (entries | std::views::reverse).end())
        return;
    const auto show = [popup = m_popup, text = std::string(newest->text.view()),
                       alert = newest->level >= LOG_LEVEL_ERROR] {
        if (auto* window = dynamic_cast<CVQWnd_LogShow*>(CWnd::FromHandle(popup)))
            window->ShowLine(text, alert);
    };
    if (IsUiThread())
        show();
    else
        PostToUiThread(show);
}

}  // namespace tt::logbook

TT_CONVENTION_PLUGIN(tt::logbook::kLogViewId, "LogModule", "日志信息", tt::logbook::CVQRes_LogInfo)

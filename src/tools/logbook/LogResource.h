#pragma once

#include "frameworkapi/ui/Wnd.h"
#include "tools/logbook/api/LogEntry.h"

#include <map>

namespace tt::logbook {

class CVQWnd_LogShow;

/// "LogModule": keeps the entries of every plug-in, shows the newest in the status line and offers the log view.
class CVQRes_LogInfo : public CVQResource {
public:
    CVQRes_LogInfo();

    CommandValue ResourceData(const ResourceCommand& command) override;
    bool OnCreate() override;
    void OnOpenUserDocument() override;
    /// What is still pending would otherwise never reach the trade log file.
    void OnReleaseResource() override;

    /// The status line's pop-up, while it lives.
    CVQWnd_LogShow* Popup() const;

private:
    void Write(const LOGMODULE_ITEM* entries, int count);
    /// Hands the newest entry that asks to be shown to the pop-up, on the window thread.
    void UpdatePopup(std::span<const LOGMODULE_ITEM> entries);

    std::map<std::uint32_t, CommandHandler> m_handlers;
    HWND m_popup = 0;
};

}  // namespace tt::logbook

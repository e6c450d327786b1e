#pragma once

#include "frameworkapi/framework/View.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::logbook {

/// The id of the dock view "系统日志信息", which is also the resource's.
inline constexpr int kLogViewId = 4614;

/// The lines of the log, the newest last.
class CVQList_LogInfo : public trading::CVQList_Base {
public:
    CVQList_LogInfo();
};

/// The list with a button that writes the pending lines out and one that closes the view.
class CVQWnd_LogInfo : public trading::CVQWnd_Base {
public:
    /// Shows the store's rows if they changed since the last look.
    void RefreshList();
    const CVQList_LogInfo& List() const { return m_list; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnShowWindow(bool shown) override;
    void OnTimer(UINT id) override;
    void OnDestroy() override;
    void ClearLog();

    CVQList_LogInfo m_list;
    VQCtrlGroup_Item *m_title = nullptr, *m_clear = nullptr, *m_close = nullptr;
    std::uint64_t m_shownVersion = ~0ull;
};

class CVQView_LogInfo : public CVQView {
public:
    CVQWnd_LogInfo& Window() { return m_window; }

private:
    int OnCreate() override;

    CVQWnd_LogInfo m_window;
};

/// Sends the usage point of a function through the log.
void LogUsagePoint(std::string_view function, std::string_view usagePointId);

}  // namespace tt::logbook

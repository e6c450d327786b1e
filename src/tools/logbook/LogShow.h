#pragma once

#include "frameworkapi/framework/VQWnd.h"

#include <optional>

namespace tt::logbook {

/// The newest line that asked to be shown, in the status line; a click opens the log view.
class CVQWnd_LogShow : public CVQWnd {
public:
    /// Shows the text, in red when it reports an error. A usage point names what the user is doing in the view that is
    /// active once the command that logged it is done, and goes when another view becomes active.
    void ShowLine(std::string_view text, bool alert, bool usage = false);
    const std::string& Text() const { return m_text; }
    bool IsAlert() const { return m_alert; }

private:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnTimer(UINT id) override;

    bool m_alert = false;
    std::string m_text;
    /// The view of the usage point shown, once it is known.
    std::optional<HWND> m_usageView;
};

}  // namespace tt::logbook

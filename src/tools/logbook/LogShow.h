#pragma once

#include "frameworkapi/framework/VQWnd.h"

namespace tt::logbook {

/// The newest line that asked to be shown, in the status line; a click opens the log view. A line longer than the
/// status line shows whole in a tip while the mouse rests on it.
class CVQWnd_LogShow : public CVQWnd {
public:
    /// Shows the text, in red when it reports an error.
    void ShowLine(std::string_view text, bool alert);
    const std::string& Text() const { return m_text; }
    bool IsAlert() const { return m_alert; }
    /// Whether the line was cut short at the status line's width when it was last drawn.
    bool IsCut() const { return m_cut; }

private:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT id) override;

    bool m_alert = false;
    bool m_cut = false;
    std::string m_text;
};

}  // namespace tt::logbook

#pragma once

#include "frameworkapi/framework/VQWnd.h"

namespace tt::platform {

class DockArea;

/// The strip above a floating window of a docking area: its caption, the handle that moves it, and the place where
/// the window's title menu opens.
class DockTitle : public CWnd {
public:
    static constexpr int kHeight = 20;

    DockTitle(DockArea& area, CVQWnd& window);

protected:
    void OnPaint(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    DockArea& m_area;
    WndRef<CVQWnd> m_window;
};

}  // namespace tt::platform

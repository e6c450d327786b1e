#pragma once

#include "frameworkapi/framework/VQWnd.h"

#include <vector>

namespace tt::platform {

class DockArea;

/// The tabs above docked windows that share one place, because the row is too narrow for each to have its own: a
/// click brings that window to the front.
class DockTabs : public CWnd {
public:
    explicit DockTabs(DockArea& area);

    /// The windows of the place in the order of their tabs, and the one in front.
    void SetWindows(std::vector<WndRef<CVQWnd>> windows, const CVQWnd& front);
    /// The tab's window at a point of the strip, or null.
    CVQWnd* WindowAt(CPoint point) const;

protected:
    void OnPaint(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    /// The tabs divide the strip alike: each caption is cut rather than one window's tab left out.
    CRect TabRect(std::size_t tab) const;

    DockArea& m_area;
    std::vector<WndRef<CVQWnd>> m_windows;
    const CVQWnd* m_front = nullptr;
};

}  // namespace tt::platform

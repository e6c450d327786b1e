#pragma once

// A window that is one strip of tabs, drawn over the frame's colours, for a view to dock over its pages.

#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt {

/// The strip of tabs; its owner fills the tabs and takes the clicks.
///
///     class PageTabs : public CVQWnd_TabStrip {
///         void OnLButtonDown(UINT, CPoint point) override { Show(m_tabs.HitTest(point)); }
///     };
class TT_API CVQWnd_TabStrip : public CVQWnd {
public:
    static constexpr int kDefaultHeight = 26;

    explicit CVQWnd_TabStrip(int height = kDefaultHeight) : m_height(height) {}

    /// The strip's height when docked.
    int StripHeight() const { return m_height; }
    /// Sets the tabs' colours and the strip's height; a height of 0 keeps the one it has.
    void SetStripLooks(const VQTABLELABEL_COLOR& colors, int height);

protected:
    int OnCreate() override;
    void OnSetVQWndDockSize() override;
    void OnDraw(CDC& dc) override;

    CDockViewTabCtrl m_tabs{this};

private:
    int m_height;
};

}  // namespace tt

#pragma once

#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt::chartkernel {

/// The translucent balloon with the text that a formula has put on the cursor's bar.
class CVQWndChartFlagText : public CWnd {
public:
    struct Balloon {
        CPoint anchor;  ///< on the screen
        std::string text;
        COLORREF textColor = 0;
        COLORREF topColor = 0;
        COLORREF bottomColor = 0;
        CFont font;
    };

    /// Shows the balloon beside its anchor; the first call creates it as a popup of `owner`.
    void ShowText(CWnd& owner, Balloon balloon);

protected:
    void OnPaint(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    Balloon m_balloon;
    bool m_arrowOnRight = false;
};

}  // namespace tt::chartkernel

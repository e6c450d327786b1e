#pragma once

// The picture button of the common strategies: a click opens the option strategy analysis on the strategy that the
// button stands for.

#include "base/Export.h"
#include "frameworkapi/ui/Bitmap.h"
#include "frameworkapi/ui/Wnd.h"

#include <optional>
#include <string>

namespace tt {
class CVQResource;
}

namespace tt::trading::optionarbitrage {

/// What the creating window says of a button.
struct STRATEGYBTNINFO {
    std::string text;  ///< drawn when there is no picture
    int id = 0;        ///< the creating window's own
    CRect rect;        ///< in the parent's client area
    std::optional<CBitmap> bitmap;
};

class TT_API CStrategyBtn : public CWnd {
public:
    /// The size of a button.
    static constexpr int kSide = 70;

    bool Create(CWnd* parent, const STRATEGYBTNINFO& info);
    /// Moves the button.
    void SetRect(const CRect& rect);
    /// The strategy that a click opens (0 to 11), and the analysis to open it in; without one a click says that the
    /// function is not there.
    void SetTarget(int strategy, CVQResource* target);
    bool IsHovered() const { return m_hover; }

private:
    void OnPaint(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    STRATEGYBTNINFO m_info;
    bool m_hover = false;
    int m_strategy = 0;
    CVQResource* m_target = nullptr;
};

}  // namespace tt::trading::optionarbitrage

#pragma once

// The guide windows' frame: an upper list, the edge under it that the user drags, a tab strip, and under the strip
// the part that the chosen tab shows.

#include "frameworkapi/controls/TabStrip.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hongkong/lists/RowSplitter.h"

namespace tt::quotes::hongkong {

class CVQWndHKSplitGuide : public CVQWnd, public DeskWindow {
public:
    /// The desk's refresh is the window's own timer pass.
    bool RefreshFromDesk(const DeskSettings&) override;

    void OnSize(CSize size) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

protected:
    explicit CVQWndHKSplitGuide(std::int32_t upperHeight) : m_upperHeight(upperHeight) {}

    /// Moves the child windows to the parts that the edge and the strip leave.
    virtual void PlaceParts() = 0;

    struct Parts {
        CRect upper, lower;
    };
    /// The upper part, at most as high as the window, and the part under the strip, which is placed between them.
    Parts SplitClientArea();
    /// The edge's band over the strip at `tabs`, and the strip.
    void DrawTabBand(CDC& dc, const CRect& tabs);

    CDockViewTabCtrl m_tabs{this};
    /// The upper part's height, which each window saves.
    std::int32_t m_upperHeight;
    RowSplitter m_splitter{m_upperHeight};
};

}  // namespace tt::quotes::hongkong

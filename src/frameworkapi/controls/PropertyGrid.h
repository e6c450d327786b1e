#pragma once

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt {

/// Where a property grid gets its pages, and whom it tells of edits.
struct PropertySource {
    const void* key = nullptr;                           ///< names the owner
    std::function<bool(PropertyPages&)> build;           ///< false: there are no pages
    std::function<void(const PropertyChange&)> changed;  ///< may be empty
};

/// Shows settings pages, with a tab for each when there are several, and edits their values in place.
/// Values are read from their fields at each paint: after changing one, `Invalidate` is enough.
class TT_API PropertyGrid : public CVQWnd {
public:
    PropertyGrid();
    ~PropertyGrid() override;

    /// Shows the pages of `source`; an empty source clears the grid and touches no field again.
    void SetSource(PropertySource source);
    /// The source that is shown.
    const PropertySource& GetSource() const;
    /// Asks for the pages again, keeping the page, the folds and the scroll position.
    /// Safe inside a change handler.
    void Rebuild();
    /// The pages that are shown.
    const PropertyPages& GetPages() const;
    /// Turns to a page and scrolls a group to the top.
    void ShowPage(int page, int group = 0);
    /// The page in front.
    int GetPage() const;
    /// Unfolds and scrolls to the `nth` cell with that label on the page in front; empty when there is none.
    CRect RevealCell(std::string_view label, int nth = 0);

protected:
    void OnDraw(CDC& dc) override;
    void OnSize(CSize size) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnKeyDown(UINT key) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;
    void OnMouseOut() override;
    void OnDrag(CPoint pressPoint) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Opens the terminal's one settings window on the pages of `source`. False when it has none.
TT_API bool ShowPropertyWindow(PropertySource source, int page = 0, int group = 0);
/// Rebuilds the settings window if it shows the owner `key`.
TT_API void UpdatePropertyWindow(const void* key);
/// Closes the settings window if it shows the owner `key`. Call it before the edited fields die.
TT_API void DropPropertyWindow(const void* key);
/// The grid of the settings window; null while that is closed.
TT_API PropertyGrid* GetPropertyWindowGrid();

}  // namespace tt

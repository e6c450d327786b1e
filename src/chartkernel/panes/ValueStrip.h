#pragma once

#include "chartkernel/panes/LineTexts.h"
#include "frameworkapi/controls/SelectList.h"

#include <utility>

namespace tt::chartkernel {

class CVQChartLine;
class CVQWndChartLine;

/// The strip in a pane that names one line and shows its values at the cursor. The user can drag it about; for a line
/// with signals it unfolds into their list. The line owns it (`OwnedWnd`); the pane shows it and keeps it up to date.
class CVQWndChartLineData : public CVQSelectList {
public:
    /// Binds the strip to its line.
    void SetLine(CVQChartLine* line) { m_line = line; }
    /// Creates the window in `pane` if need be, then measures, places and paints it, or hides it.
    void ShowIn(CVQWndChartLine& pane);
    /// Brings a strip that exists up to date.
    void Refresh();
    /// Fills the list of signals again, if it is open.
    void FillMarks();

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnDraw(CDC& dc) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    /// A text at its place in the strip.
    struct Run {
        CPoint at;
        LineTexts::Value value;
        bool isName = false;
    };
    /// What the chart's settings keep of this strip.
    struct Stored {
        std::int16_t& x;
        std::int16_t& y;
        std::int16_t& listHeight;
    };

    Stored StoredPlace() const;
    void Arrange();
    CPoint DefaultPosition() const;
    void UpdatePosition();
    /// The fonts of the line's name and of its values.
    std::pair<CFont, CFont> StripFonts() const;
    void PaintStrip(CDC& dc) const;
    void PaintGlyph(CDC& dc) const;
    void SelectPane() const;
    void DragStrip();
    void TrackListResize(bool bottomEdge);
    bool IsOnListEdge(CPoint point) const;
    bool IsOnGlyph(CPoint point) const;

    CVQChartLine* m_line = nullptr;
    CVQWndChartLine* m_pane = nullptr;
    std::vector<Run> m_runs;
    CSize m_stripSize;
    bool m_nameOnly = false;
    bool m_listShown = false;
    bool m_hot = false;
    bool m_moving = false;
};

}  // namespace tt::chartkernel

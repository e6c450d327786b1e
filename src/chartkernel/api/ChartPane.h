#pragma once

#include "chartkernel/api/PaneCommands.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/DC.h"

#include <memory>
#include <optional>
#include <vector>

namespace tt::chartkernel {

class CVQChartLine;
class CVQChartStatisticBox;
class CVQWndChartValCoord;
class CVQWndPLXBaseChart;
class PaneMouse;
class PaneTip;
struct VQPRICE_KCHARTLINEID;

/// One indicator pane of a chart: a main line, up to five lines over it, and a value axis on either side.
/// Create it as a child of the chart, then give it its number with `SetPaneNumber`.
class TT_API CVQWndChartLine : public CVQWnd {
public:
    using Lines = std::vector<std::unique_ptr<CVQChartLine>>;
    /// The main line and five overlays.
    static constexpr int kMaxLines = 6;

    CVQWndChartLine();
    ~CVQWndChartLine() override;

    /// The chart that the pane is a child of.
    CVQWndPLXBaseChart& Chart() const { return *m_pChart; }
    /// The pane's number, 0 to 11.
    int PaneNumber() const { return m_nPane; }
    /// The area between the two value axes.
    const CRect& ChartRect() const { return m_rcChart; }

    /// Sets the width of each value axis.
    void SetScaleWidth(int width);
    /// Numbers the pane; the first call creates its lines from the chart's table of pane indicators.
    void SetPaneNumber(int pane);
    /// Renumbers the pane and its lines.
    void SetPanePos(int pane);
    /// Gives the pane the chart's statistics box, or with null takes it away.
    void SetStatisticBox(CVQChartStatisticBox* box) { m_pStatBox = box; }
    /// That box while it measures this pane's main line, else null.
    CVQChartStatisticBox* GetStatisticBox() const;
    /// Names the price pane above, whose lowest label this pane's axes complete.
    void SetDataWnd(CVQWndChartLine* pane) { m_pLinkedPane = pane; }
    /// That pane, or null.
    CVQWndChartLine* GetDataWnd() const { return m_pLinkedPane; }
    /// Makes the cursor ignore so many mouse moves.
    void SetMouseMoveWait(int moves);

    // Lines

    /// The lines, the main line first.
    const Lines& GetLineList() const { return m_lines; }
    /// The first line, or null.
    CVQChartLine* GetMainLine() const;
    /// Fills the empty pane with its entry of the chart's table, and the overlays that are stored for that.
    void SetMainIndicator();
    /// Adds an overlay and returns it; null when the pane is full. `name` is a compared security.
    CVQChartLine* AddLine(const VQPRICE_KCHARTLINEID& id, bool redraw = true, std::string_view name = {});
    /// Whether the pane has room for this overlay, and a main line that suits it.
    bool CanOverlay(const VQPRICE_KCHARTLINEID& id) const;
    /// Removes a line; false when it is not in the pane.
    bool RemoveLine(const CVQChartLine* line, bool redraw = true);
    /// Removes the overlays that match (kind -1: all; instance -1: any) and returns their number.
    int DeleteTaggedLine(const VQPRICE_KCHARTLINEID& id);
    /// Replaces the main indicator. Mode 0 does not redraw; only mode 2 replaces an indicator by itself.
    bool ChangeMainLine(const VQPRICE_KCHARTLINEID& id, int mode = 1);
    /// Saves and deletes all lines, the pasted ones too.
    void DeleteAllLines();
    /// Has every line calculated again at the next paint; with `reload`, from its stored parameters.
    void ResetLines(bool reload);
    /// Has every line work out its value range again.
    void ResetValueRanges();
    /// Has the server indicators fetch their data again.
    void UpdateOverlayLines();
    /// Fixes the pane to the indicator that the chart's owner names.
    void SetLineParameters(const VQPRICE_KCHARTLINEID& id);
    /// Stores the parameters that the user has changed.
    void SaveAllParameters();
    /// Tells the lines that the chart was shown or hidden.
    void OnShowWindowLines(bool shown);
    /// Lays the stretch of bars on the clipboard over the K-line.
    void PasteKData();
    /// Asks, then removes such a pasted line. Safe inside the line's own handlers.
    void DeleteLine(const CVQChartLine* line);

    // Painting

    /// Calculates what is stale and paints the pane; a locked pane keeps its picture.
    void Draw(CDC& dc);
    /// Paints the pane afresh, at once.
    void Redraw();
    /// Has the pane and its axes painted afresh when the thread is idle.
    void InvalidateAll();
    /// Draws the next phase of the flickering marks.
    void DrawFlicker();
    /// Freezes the picture, so that a drawing can be dragged over it cheaply.
    void Lock();
    /// Ends that.
    void Unlock();

    // Cursor

    /// Draws the cross-hair where the chart's status has it; `cursorPane` -1 and -2 take it away.
    void DrawCursorLine(int cursorPane);
    /// Moves the cross-hair to a point of this pane; (-1, -1) hides it.
    void DrawCursorValue(int cursorPane, CPoint point);
    /// Shows the cursor's bar in the K data view, which `activate` opens.
    void ShowKDataView(bool activate);

    // Commands

    /// Carries out a cursor or scroll command of `PaneCommand`; false for any other.
    bool OnKeyCommand(UINT command, UINT keyFlags = 0);
    /// The same for a VK_ key with the modifiers now held: for the focus object that got the key first.
    bool OnKeyPress(UINT key);
    /// Shows the pane's menu at a client point.
    void PopupPaneMenu(CPoint point);
    /// Lets the user choose an indicator, to replace the main one or to lie over it.
    void SelectIndicatorDialog(bool offerReplace = true, bool offerOverlay = true);
    /// Zooms out.
    void ShowMoreBars();
    /// Zooms in.
    void ShowFewerBars();

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDraw(CDC& dc) override;
    void OnSynchReDraw() override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnWindowPosChanged() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;
    void OnMouseOut() override;
    TipHit OnHitTestToolTipInfo(CPoint point) override;
    bool OnDrawToolTipInfo(CDC& dc, CSize& size, std::string& text) override;

private:
    friend class PaneMouse;

    /// The cross-hair as it is on the screen; drawing it again removes it.
    struct CrossHair {
        std::optional<int> x;
        std::optional<int> y;
        CPen pen;
    };

    CVQChartLine& AppendLine(const VQPRICE_KCHARTLINEID& id, std::string_view name = {});
    void StoreOverlays();
    void ShowChangedLines(bool redraw);
    void ShowChangedSettings();
    void ShowMovedView();

    void LayOut();
    void CalculateLines();
    void PaintPicture(CDC& dc);
    void PaintBackground(CDC& dc) const;
    void PaintFrames(CDC& dc) const;
    void FlipCrossHair(CDC& dc) const;
    void MoveCrossHair(CDC& dc, bool takeBarValue);
    void RefreshCursorParts(bool takeBarValue);
    double ValueInsideRow(int y) const;
    bool MoveCursorValue(UINT command);

    bool OnScaleCommand(UINT command, int pixels);
    bool OnCandleCommand(UINT command);
    bool OnRangeCommand(UINT command);
    bool OnIndicatorCommand(UINT command, CommandValue argument);
    bool OnCursorCommand(UINT command);
    bool OnDataNotice(UINT notice, CommandValue argument);
    bool PopupSimulationMenu(CPoint point);
    bool DropsAsOverlay(const VQPRICE_KCHARTLINEID& id) const;

    CVQWndPLXBaseChart* m_pChart = nullptr;
    int m_nPane = 0;
    int m_nScaleWidth = 0;
    CRect m_rcChart;
    Lines m_lines;
    Lines m_pastedLines;
    OwnedWnd<CVQWndChartValCoord> m_wndLeftScale;
    OwnedWnd<CVQWndChartValCoord> m_wndRightScale;
    CVQChartStatisticBox* m_pStatBox = nullptr;
    WndRef<CVQWndChartLine> m_pLinkedPane;
    bool m_bFixedLines = false;
    bool m_locked = false;
    CBitmap m_lockedPicture;
    CrossHair m_crossHair;
    std::unique_ptr<PaneMouse> m_mouse;
    std::unique_ptr<PaneTip> m_tip;
};

}  // namespace tt::chartkernel

#pragma once

#include "chartkernel/api/TextGroups.h"
#include "chartkernel/schemes/ToolLineScheme.h"
#include "chartkernel/tools/Sketch.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/FocusObject.h"

namespace tt {
class CMenu;
}

namespace tt::chartkernel {

class CVQWndChartLine;
class CVQWndPLXBaseChart;

/// The commands of a drawing's menu.
namespace DrawingCmd {
enum : UINT {
    Copy = 36098,
    Delete = 36100,
    Properties = 36300,
    Lock = 36301,
    Hide = 36302,
    LocateFirst = 36305,
    LocateLast = 36310,
    Guide = 36313,
    FlagFirst = 36314,
    AdjustFirst = 36323,
    TextModeFirst = 36334,
};
}

/// What the user has drawn on a chart. It shows and edits a record of the chart's drawing scheme, on the main line of
/// the record's pane for as long as that is the indicator it was drawn on.
class CVQToolLineBaseObject : public CVQFocusObject {
public:
    CVQToolLineBaseObject(CVQWndPLXBaseChart& chart, DrawingRecord record);

    /// The record.
    VQKChartToolLine_Set& Record() const { return *m_record; }
    /// What lists and questions call it.
    virtual std::string Name() const = 0;
    /// The dates of its first points.
    virtual std::vector<int> Dates() const = 0;
    /// Whether a `DrawingFlag` is set.
    bool Has(std::uint32_t flag) const { return m_record->dwFlags & flag; }
    /// The line that it lies on; null while that is not shown or has no bars.
    const CVQChartLine* Indicator() const;

    /// Starts laying the new drawing down at a press, with the tool that was chosen for it.
    void BeginNewTool(CPoint point, std::optional<int> tool = std::nullopt);
    /// Paints it on its pane, if it is shown there.
    void Draw(CDC& dc);
    /// Shows or hides the windows that belong to it, after its pane was painted.
    virtual void ShowText() {}
    /// Ends the laying down or the drag.
    void EndDrag();
    /// Removes it from the scheme; the object goes when the thread is idle.
    void Delete();
    /// Has the change of the record saved and shown.
    void SetModified();

    bool OnFocusHitTest(UINT message, CPoint point) override;
    bool OnFocusMouseMove(UINT keys, CPoint point) override;
    bool OnFocusLButtonUp(UINT keys, CPoint point) override;
    bool OnFocusRButtonUp(UINT keys, CPoint point) override;
    bool OnFocusLButtonDblClk(UINT keys, CPoint point) override;
    void OnSetVQFocusObject() override;
    void OnKillVQFocusObject() override;
    bool FocusObjectProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnSetFocusObjectPropertyInfo(PropertyPages& pages) override;
    void OnChangeFocusObjectPropertyItemInfo(const PropertyChange& change) override;

protected:
    /// Values of `m_nActivePoint` besides the index of a point.
    static constexpr int kNothing = -1, kWhole = -2;

    /// Draws the figure, and with the focus its handles.
    virtual void Paint(Sketch& sketch) = 0;
    /// What of it lies at a point.
    virtual int PartAt(const CVQChartLine& line, CPoint point) = 0;
    /// Its points as they are stored.
    virtual std::vector<PenPoint> Points() const = 0;
    /// Puts a point somewhere else; `together` while all are being moved.
    virtual void MovePoint(const DrawingSpace& space, int index, Anchor to, bool together) = 0;
    /// Gives a new drawing its first points, and returns the one that follows the mouse.
    virtual int Start(const PenPoint& at) = 0;
    /// How many bars right of the press the point that follows the mouse starts, so that a figure that is only
    /// clicked is not drawn with no length.
    virtual int StartLead() const { return 0; }
    /// Fixes the point that follows the mouse; true when another follows it now.
    virtual bool NextPoint() { return false; }
    /// Esc was pressed while it is laid down.
    virtual void Interrupt() { KillVQFocusObject(); }
    /// Adds the items before those that every drawing has.
    virtual void FillMenu(CMenu& menu) = 0;
    /// Carries out one of those.
    virtual bool OnCommand(UINT command) = 0;
    /// Adds its own rows and groups to its property page.
    virtual void FillPage(PropertyPage& page, PropertyGroup& settings) = 0;

    bool IsEditable() const;
    CVQWndChartLine* Pane() const;
    void PopupMenu(CPoint screenPoint);
    void AddHideAndDelete(CMenu& menu) const;
    /// Whether its period has times as well as dates.
    bool HasTimes() const;
    /// The row of shadow, smoothing and opacity.
    void AddEffectsRow(PropertyGroup& group);
    /// A row that starts with `cells` and goes on with a line's colour, dashes, width and cap.
    static void AddStyleRow(PropertyGroup& group, std::vector<PropertyCell> cells, tagDRAWSTYLE& style);
    /// A cell for a time in seconds of the day.
    PropertyCell TimeCell(std::int32_t& seconds);

    CVQWndPLXBaseChart& m_chart;
    const DrawingRecord m_record;
    int m_nActivePoint = kNothing;  ///< under the mouse, or following it
    bool m_nDrawing = false;        ///< it is being laid down
    std::optional<int> m_newTool;   ///< the tool that lays it down

private:
    void DragTo(const DrawingSpace& space, CPoint point);
    void ShowPointer() const;
    bool OnKey(UINT key);
    void LoadDefaults();
    void AddPeriodGroup(PropertyPage& page);

    CPoint m_grabbedAt;
    std::vector<PenPoint> m_grabbedPoints;
    std::deque<std::int32_t> m_shownTimes;  ///< as hhmmss, for the property page
};

/// Converts a time that an earlier version stored in minutes.
constexpr std::int32_t InSeconds(std::int32_t storedTime)
{
    return storedTime <= 960 ? storedTime * 60 : storedTime;
}

}  // namespace tt::chartkernel

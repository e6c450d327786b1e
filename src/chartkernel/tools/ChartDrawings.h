#pragma once

#include "chartkernel/tools/Drawing.h"

namespace tt::chartkernel {

/// The drawings that one chart shows: an object for each record that its scheme has for the instrument and period.
class ChartDrawings {
public:
    explicit ChartDrawings(CVQWndPLXBaseChart& chart) : m_chart(chart) {}

    /// The chart's drawing scheme, or null.
    CPimChartToolLine* Scheme() const;
    /// The objects, oldest first.
    const std::vector<std::unique_ptr<CVQToolLineBaseObject>>& All() const { return m_drawings; }
    /// Follows the scheme. An object whose record is still shown stays, and with it a drag that is under way.
    void Read();
    /// Hands the scheme file to the mail service; false when there is no file, or nothing was sent.
    bool Send() const;
    /// Deletes the objects; the scheme keeps the records.
    void Clear() { m_drawings.clear(); }

    /// Paints the drawings of a pane: the one that has the focus, or the others.
    void Draw(int pane, CDC& dc, bool focused) const;
    /// Shows and hides the texts of the marks.
    void ShowTexts() const;
    /// The text of the mark at a point of a pane, if it shows it as a tip.
    std::string TipAt(int pane, CPoint point) const;

    /// Serves a press while a tool is pending; true when a drawing was begun.
    bool ToolPress(int pane, CPoint point);
    /// Adds a parallel below the straight line that has the focus.
    void MakeParallel();
    /// Marks the bars between two items with their statistics.
    void MarkRange(int pane, int first, int last);
    /// Remembers a drawing for `Paste`.
    static void Copy(const VQKChartToolLine_Set& record);
    /// Repeats the copied line tool or mark at a point; a numbered mark counts on.
    void Paste(int pane, CPoint point);

    /// Which drawings of the current period an operation is about.
    enum class Scope { Lines, Marks, Everything };
    /// Shows them, or hides those that are not locked.
    void Show(Scope scope, bool shown);
    /// Asks, then deletes those that are not locked.
    void Delete(Scope scope);
    /// Adds the page "划线列表".
    void SetToolLinePropertyInfo(PropertyPages& pages);

private:
    CVQToolLineBaseObject* Add(int pane, int kind);
    std::vector<CVQToolLineBaseObject*> In(Scope scope) const;
    std::vector<PropertyCell> ListRow(CVQToolLineBaseObject& drawing);
    void WithDrawing(const VQKChartToolLine_Set* record,
                     const std::function<void(CVQToolLineBaseObject&)>& action) const;

    CVQWndPLXBaseChart& m_chart;
    std::vector<std::unique_ptr<CVQToolLineBaseObject>> m_drawings;
};

}  // namespace tt::chartkernel

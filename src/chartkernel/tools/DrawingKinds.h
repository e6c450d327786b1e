// The three kinds of drawing object.
#pragma once

#include "chartkernel/panes/MarkText.h"
#include "chartkernel/tools/Drawing.h"

namespace tt::chartkernel {

struct ToolKind;

/// A line tool: a figure that follows from up to three anchors.
class CVQChartToolLine final : public CVQToolLineBaseObject {
public:
    CVQChartToolLine(CVQWndPLXBaseChart& chart, DrawingRecord record, const ToolKind& kind);

    std::string Name() const override;
    std::vector<int> Dates() const override;
    void OnChangeFocusColor(UINT part, COLORREF color) override;
    /// Stores an anchor.
    void SetAnchor(int index, const PenPoint& point);
    /// An anchor as it is stored.
    PenPoint GetAnchor(int index) const;

private:
    void Paint(Sketch& sketch) override;
    int PartAt(const CVQChartLine& line, CPoint point) override;
    std::vector<PenPoint> Points() const override;
    void MovePoint(const DrawingSpace& space, int index, Anchor to, bool together) override;
    int Start(const PenPoint& at) override;
    int StartLead() const override;
    bool NextPoint() override;
    void Interrupt() override;
    void FillMenu(CMenu& menu) override;
    bool OnCommand(UINT command) override;
    void FillPage(PropertyPage& page, PropertyGroup& settings) override;

    std::vector<Anchor> Resolve(const DrawingSpace& space);
    void ResolveGann(const DrawingSpace& space, Anchor first, Anchor& second);
    bool IsComputed(int index) const;
    bool CanSnap() const;
    std::vector<std::pair<std::string, int>> SnapChoices() const;
    void AddPositionGroup(PropertyPage& page);

    const ToolKind& m_kind;
};

/// A drawing through any number of points: the pen, polylines, curves and mirrored patterns.
class CVQChartFreePen final : public CVQToolLineBaseObject {
public:
    CVQChartFreePen(CVQWndPLXBaseChart& chart, DrawingRecord record);

    std::string Name() const override;
    std::vector<int> Dates() const override;
    bool OnFocusMouseMove(UINT keys, CPoint point) override;
    bool OnFocusLButtonDblClk(UINT keys, CPoint point) override;

private:
    /// Which points of a pen stroke can be grabbed.
    enum class Adjust { None, EveryTenth, Each };

    void Paint(Sketch& sketch) override;
    int PartAt(const CVQChartLine& line, CPoint point) override;
    std::vector<PenPoint> Points() const override { return m_record->points; }
    void MovePoint(const DrawingSpace& space, int index, Anchor to, bool together) override;
    int Start(const PenPoint& at) override;
    bool NextPoint() override;
    void Interrupt() override;
    void FillMenu(CMenu& menu) override;
    bool OnCommand(UINT command) override;
    void FillPage(PropertyPage& page, PropertyGroup& settings) override;

    bool IsFreehand() const;
    bool MovesSinglePoints() const { return !IsFreehand() || m_nAdjustMode == Adjust::Each; }
    bool IsNode(std::size_t index) const;
    void AppendPoint();

    Adjust m_nAdjustMode = Adjust::EveryTenth;
};

/// An arrow or a number at one point, with a text beside it.
class CVQChartMark final : public CVQToolLineBaseObject {
public:
    CVQChartMark(CVQWndPLXBaseChart& chart, DrawingRecord record);

    std::string Name() const override;
    std::vector<int> Dates() const override { return {m_record->mark.date}; }
    void ShowText() override;
    void OnChangeFocusColor(UINT part, COLORREF color) override;
    /// The text that the mouse shows at a point of the pane; empty for none.
    std::string TipAt(CPoint point) const;

private:
    void Paint(Sketch& sketch) override;
    int PartAt(const CVQChartLine& line, CPoint point) override;
    std::vector<PenPoint> Points() const override;
    void MovePoint(const DrawingSpace& space, int index, Anchor to, bool together) override;
    int Start(const PenPoint& at) override;
    void FillMenu(CMenu& menu) override;
    bool OnCommand(UINT command) override;
    void FillPage(PropertyPage& page, PropertyGroup& settings) override;

    bool WritesOwnText() const;
    CRect PaintArrow(CDC& dc, CPoint tip) const;
    CRect PaintNumber(CDC& dc, CPoint centre) const;
    CPoint TextCorner(CSize size) const;
    void CreateTextWindow();

    CRect m_rcMark;
    CPoint m_textCorner;  ///< where the text window was put, in the chart
    OwnedWnd<CVQWndChartMarkText> m_pTextWnd;
};

/// Gives a numbered mark the next number.
void CountOn(MarkSettings& mark);

}  // namespace tt::chartkernel

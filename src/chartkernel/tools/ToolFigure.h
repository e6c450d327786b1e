#pragma once

#include "chartkernel/tools/Sketch.h"

namespace tt::chartkernel {

/// The lines, shapes and labels that make up a line tool, worked out from its anchors.
class ToolFigure {
public:
    /// `anchors` are those placed so far; at least one.
    ToolFigure(Sketch& sketch, const VQKChartToolLine_Set& record, std::span<const Anchor> anchors);

    /// Draws the figure of the record's kind.
    void Draw();

private:
    /// One of the further lines that is switched on.
    struct Part {
        std::size_t index;
        double ratio;
        tagDRAWSTYLE style;
    };

    // ToolFigure.cpp
    bool Has(std::uint32_t flag) const { return m_record.dwFlags & flag; }
    std::vector<Part> ShownParts(std::size_t from = 0) const;
    tagDRAWSTYLE PartStyle(std::size_t index) const;
    std::pair<Anchor, Anchor> Extend(Anchor from, Anchor to, std::uint32_t flags) const;
    void Line(Anchor from, Anchor to, const tagDRAWSTYLE& style, std::uint32_t flags);
    void Extended(Anchor from, Anchor to, const tagDRAWSTYLE& style) { Line(from, to, style, m_record.dwFlags); }
    void Segment(Anchor from, Anchor to, const tagDRAWSTYLE& style) { Line(from, to, style, 0); }
    void Parallel(Anchor from, Anchor to, Anchor through, const tagDRAWSTYLE& style);
    void Guide(Anchor from, Anchor to);
    void UprightGuide(int item);
    int Notch(CPoint at, const tagDRAWSTYLE& style, bool upright = false);
    void SlopeLabel();

    // ToolFigureLines.cpp
    void StraightLine();
    void Levels();
    void Level(double value, const tagDRAWSTYLE& style, std::optional<double> ratio);
    void LevelLabels(CPoint at, bool leftwards, double value, std::optional<double> ratio, COLORREF color);
    void Cycles();
    bool CycleLine(int item, const tagDRAWSTYLE& style, std::optional<double> ratio = {});
    void Sine();
    void GannFan();
    void SpeedLines();
    void Channel();
    void GannGrid();
    void Pitchfork();

    // ToolFigureMeasures.cpp
    void RangeRuler();
    void ChangeLabels(double value, COLORREF color, UINT verticalAlign);
    void TimeRuler();
    void TimeSpaceRuler();
    void RangeStatistics();
    void AngleSymmetry();
    void TimeSpacePoints();
    void AnchoredAverage();
    void PercentRuler();
    tagDRAWSTYLE Outline(tagDRAWSTYLE style) const;
    void Circles();
    void Rectangles();
    void Polygon();
    void Regression();

    Sketch& m_sketch;
    const VQKChartToolLine_Set& m_record;
    const tagDRAWSTYLE& m_style;
    const int m_kind;
    const Anchor m_first;
    const Anchor m_second;
    const std::optional<Anchor> m_third;
    const int m_span;  ///< bars from the first anchor to the second
};

}  // namespace tt::chartkernel

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt::chartkernel {

/// The kinds of drawing: a tool's command less `ChartCmd::ToolFirst`.
namespace Tool {
// clang-format off
enum : int {
    Parallel = 9, Line = 11, Ray, Segment, Horizontal, Vertical, Arrow, RoundHead, SquareHead,
    GannFree = 31, GannUpAmplitude, GannDownAmplitude, GannUpAmount, GannDownAmount, SpeedLines,
    FibonacciCycles = 41, EqualCycles, CustomCycles, SpiralCycles, Sine, GoldenTime,
    ParallelChannel = 51, StockBox, GannGrid, Pitchfork,
    GoldenSection = 61, EqualLevels, LogLevels, CustomLevels, WaveLevels, GoldenExtension, GoldenPoints,
    Polyline = 71, Pen, Polyline3, Polyline4, Polyline5, Polyline6, Polyline8,
    Mirror3 = 82, Mirror4, Mirror5, MirrorN, Trend3, Trend4, Trend5, TrendN,
    RangeRuler = 102, TimeRuler, TimeSpaceRuler, RangeStatistics, TimeSymmetry, RangeSymmetry, AngleSymmetry,
    TimeSpaceRatios, TimeSpaceCircles, AnchoredAverage, PercentRuler,
    Ellipse = 121, Circles, Rectangle, Rectangles, RoundRectangle, RoundArea, Triangle, Parallelogram,
    RegressionChannel = 141, RegressionLine, RegressionBand, DeviationChannel, RisingChannel, FallingChannel,
    UpArrowMark = 161, DownArrowMark, NumberMark, TextMark, NoteMark, StraightArrow, CurvedArrow, TimeMark, ValueMark,
};
// clang-format on
}  // namespace Tool

/// Whether a kind lies in a run of kinds.
constexpr bool IsKind(int kind, int first, int last)
{
    return kind >= first && kind <= last;
}
/// Whether it is a Gann fan.
constexpr bool IsGann(int kind)
{
    return IsKind(kind, Tool::GannFree, Tool::GannDownAmount);
}
/// Whether its anchors lie on a line fitted to the closes.
constexpr bool IsFitted(int kind)
{
    return IsKind(kind, Tool::RegressionChannel, Tool::DeviationChannel);
}

/// What a line tool is, and how a new one starts.
struct ToolKind {
    int kind = 0;
    std::string_view name;
    int anchors = 2;
    std::uint32_t flags = 0;         ///< `DrawingFlag`s
    std::size_t itemCount = 0;       ///< its several lines
    std::vector<float> ratios = {};  ///< of the first of them; the others start at 0
};

/// The line tool of that kind; null for marks, pens and unknown kinds.
const ToolKind* FindToolKind(int kind);

/// The settings that the menu and the property page of a line tool offer.
struct ToolOffers {
    std::uint32_t flags = 0;  ///< `DrawingFlag`s
    bool guide = false;       ///< the positioning line
    bool fill = false;
    bool corners = false;
};
/// Those of a kind.
ToolOffers OffersOf(int kind);

/// One of a tool's several lines on its property page.
struct ToolPart {
    std::string name;
    bool switchable = true;
    bool hasRatio = true;
};
/// That line of a kind.
ToolPart PartOf(int kind, std::size_t index);

}  // namespace tt::chartkernel

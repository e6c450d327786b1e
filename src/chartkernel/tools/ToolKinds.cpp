/*
 * Answers by kind what a line tool is, which settings it offers and what its several lines are
 * called. FindToolKind looks up a table row, from which CVQChartToolLine takes the number of
 * anchors and the ratios of missing lines; OffersOf and PartOf then shape its menu and property
 * page. Several tests cover runs of kinds, so the numeric order in the Tool enum is part of the
 * logic. An index given to PartOf is the position of a line in the drawing's record, and must mean
 * the same there as in the figure that draws it.
 */
#include "chartkernel/tools/ToolKinds.h"

#include "chartkernel/tools/ToolLineRecord.h"

namespace tt::chartkernel {
namespace {

// Builds the table with one row per tool: kind, name, anchors, starting flags, number of lines and
// their ratios. A row without a count has no lines besides its main one. The names are views of
// literals, so they stay valid for the whole run.
std::vector<ToolKind> MakeToolKinds()
{
    using namespace DrawingFlag;
    constexpr std::uint32_t ray = ExtendEnd, line = ExtendStart | ExtendEnd;
    // A list may be shorter than the row's count: these seven ratios in a tool of 16 lines leave
    // nine at 0, which the constructor of CVQChartToolLine starts hidden.
    const std::vector<float> golden{0, 0.191f, 0.382f, 0.5f, 0.618f, 0.809f, 1};
    const std::vector<float> angles{82.5f, 75, 71.5f, 63.75f, 26.25f, 18.25f, 15, 7.25f};
    // The leading zeros hold the places of the base line and the edges, whose position does not
    // come from a ratio. Dividing lines have theirs from index 3 on. A row with a count of 9 uses
    // only the first nine of these ten values.
    const std::vector<float> channel{0, 0, 0, 0.618f, 0.5f, 0.191f, 0.382f, 0.5f, 0.618f, 0.809f};
    return {
        {Tool::StraightArrow, "直线箭头", 2, 0},
        {Tool::Line, "直线", 2, line},
        {Tool::Ray, "射线", 2, ray},
        {Tool::Segment, "线段", 2, 0},
        {Tool::Horizontal, "水平线", 2, line | Values},
        {Tool::Vertical, "垂直线", 2, line | Values},
        {Tool::Arrow, "箭头线", 2, 0},
        {Tool::RoundHead, "圆头线", 2, 0},
        {Tool::SquareHead, "方头线", 2, 0},
        {Tool::GoldenSection, "黄金分割", 2, line | Values, 16, golden},
        {Tool::EqualLevels, "等距水平平行线", 2, line | Values},
        {Tool::LogLevels, "对数水平平行线", 2, line | Values},
        {Tool::CustomLevels, "自定义水平分割", 2, line | Values, 16, golden},
        {Tool::WaveLevels, "踏浪线", 3, ray | Values, 8, {0.382f, 0.618f, 1, 1.618f, 2.618f, 4.236f}},
        {Tool::GoldenExtension, "黄金扩展", 3, line | Values, 16, {0.618f, 1.618f, 2.618f, 3.618f}},
        {Tool::GoldenPoints, "黄金分割点", 2, Values, 16, golden},
        {Tool::FibonacciCycles, "费波纳奇周期", 2, line | Values | Parameters},
        {Tool::EqualCycles, "等距时间周期线", 2, line | Values | Parameters},
        {Tool::CustomCycles,
         "自设时间周期线",
         2,
         line | Values | Parameters,
         16,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {Tool::SpiralCycles, "螺旋周期", 2, line | Values | Parameters},
        {Tool::Sine, "正弦波", 2, line | Values},
        {Tool::GoldenTime,
         "时间黄金分割",
         2,
         line | Values,
         16,
         {0, 0.191f, 0.382f, 0.5f, 0.618f, 0.809f, 1, 1.191f, 1.382f, 1.5f, 1.618f, 1.809f, 2}},
        {Tool::Parallel, "平行线", 1, line | Values},
        {Tool::GannFree, "自由江恩角度线", 2, ray | Values, 16, angles},
        {Tool::GannUpAmplitude, "上升江恩角度线", 2, ray | Values, 16, angles},
        {Tool::GannDownAmplitude, "下降江恩角度线", 2, ray | Values, 16, angles},
        {Tool::GannUpAmount, "上升江恩角度线", 2, ray | Values, 16, angles},
        {Tool::GannDownAmount, "下降江恩角度线", 2, ray | Values, 16, angles},
        {Tool::SpeedLines, "阻速线", 2, ray | Values, 8, {0.382f, 0.618f, 0.809f, 1}},
        {Tool::StockBox, "平行股票箱", 3, line},
        {Tool::GannGrid, "江恩网格", 2, line},
        {Tool::Pitchfork, "安德鲁斯中数轨道", 3, line, 8, {0.75f, 0.5f, 0.25f}},
        {Tool::ParallelChannel, "平行通道分割线", 3, line, 16, {0.5f, 0.191f, 0.382f, 0.618f, 0.809f}},
        {Tool::RegressionChannel, "线性回归通道", 2, ray, 12, channel},
        {Tool::RegressionLine, "线性回归线", 2, 0, 12, channel},
        {Tool::RegressionBand, "线性回归带", 2, 0, 12, channel},
        {Tool::DeviationChannel, "标准差通道", 2, ray, 12, channel},
        {Tool::RisingChannel, "上升通道", 2, ray, 9, channel},
        {Tool::FallingChannel, "下降通道", 2, ray, 11, channel},
        {Tool::RangeRuler, "幅度尺", 2, 0, 12, {0.191f, 0.382f, 0.5f, 0.618f, 0.809f}},
        {Tool::PercentRuler, "涨跌幅度尺", 2, Values, 12, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}},
        {Tool::TimeRuler, "时间尺", 2, 0, 1, {2}},
        {Tool::TimeSpaceRuler, "时空尺", 2, 0},
        {Tool::RangeStatistics, "区域统计标记", 2, 0},
        {Tool::TimeSymmetry, "时间对称线", 2, 0, 1, {2}},
        {Tool::RangeSymmetry, "幅度对称线", 2, 0},
        {Tool::AngleSymmetry, "角度对称线", 2, 0},
        {Tool::TimeSpaceRatios, "时空关系", 2, Values, 11, {0, 0.382f, 0.618f, 1.618f, 2.618f, 4.236f}},
        {Tool::TimeSpaceCircles, "时空圆", 2, 0, 11, {0, 0, 0.618f, 1.618f, 2.618f, 4.236f}},
        {Tool::AnchoredAverage, "定点均价线", 1, 0},
        {Tool::Ellipse, "圆形", 2, 0, 1, {2}},
        {Tool::Circles, "澄岚圆", 2, 0, 12, {0, 0.191f, 0.382f, 0.5f, 0.618f, 0.809f}},
        {Tool::Rectangle, "矩形", 2, 0, 1},
        {Tool::Rectangles, "澄岚矩形", 2, 0, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {Tool::RoundRectangle, "圆角矩形", 2, 0},
        {Tool::RoundArea, "圆角矩形区域", 2, 0},
        {Tool::Triangle, "三角形", 3, 0},
        {Tool::Parallelogram, "平行四边形", 3, 0},
    };
}

// For kinds scattered over the enum; IsKind serves where they are neighbours.
bool IsAnyOf(int kind, std::initializer_list<int> kinds)
{
    return std::ranges::count(kinds, kind) > 0;
}

/// "分割线①", and from the eleventh on "分割线11".
ToolPart Numbered(std::string_view stem, std::size_t index)
{
    constexpr std::string_view circled[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩"};
    // The other two fields keep their defaults, so a numbered line can be switched off and has an
    // editable ratio.
    return {std::string(stem) + (index < std::size(circled) ? std::string(circled[index]) : std::to_string(index + 1))};
}

}  // namespace

// Single kinds are answered first and runs of kinds after them. The order matters, because several
// runs contain kinds that the switch has already settled: Horizontal and Vertical lie between Line
// and SquareHead but do not offer Intersection.
ToolOffers OffersOf(int kind)
{
    using namespace DrawingFlag;
    using namespace Tool;
    constexpr std::uint32_t ends = ExtendStart | ExtendEnd;
    switch (kind) {
    case StraightArrow:
    case Pitchfork: return {Intersection};
    case Parallel: return {ends | Intersection};
    case Horizontal:
    case Vertical:
    case EqualLevels:
    case LogLevels: return {ends | Values};
    case WaveLevels:
    case GoldenExtension: return {ends | Parameters | Values};
    case SpeedLines: return {ExtendEnd | Intersection | Values};
    case TimeSpaceRatios: return {Values};
    }
    if (IsKind(kind, Line, SquareHead))
        return {ends | Intersection | Values};
    if (IsGann(kind))
        return {ExtendEnd | Intersection | Values | Names, true};
    // Of the run, only GoldenSection, CustomLevels and GoldenPoints get here; the other four have
    // returned from the switch.
    if (IsKind(kind, GoldenSection, GoldenPoints) || kind == PercentRuler)
        return {ends | Parameters | Values, true};
    if (IsKind(kind, RegressionChannel, FallingChannel) || kind == ParallelChannel)
        return {ends | Intersection, true};
    // The run reaches across the gap in the enum from the cycles to StockBox and GannGrid.
    // ParallelChannel lies in it too and has been answered just above. Sine is left out and falls
    // through to the last return, with a guide but no extension.
    if (IsKind(kind, FibonacciCycles, GannGrid) && kind != Sine)
        return {ends, true};
    // Whatever matched nothing above ends here, chiefly rulers and shapes. It offers a guide in
    // any case, while the other settings depend on the kind.
    return {.flags = IsAnyOf(kind, {AngleSymmetry, TimeSpaceCircles, AnchoredAverage}) ? Intersection : 0,
            .guide = true,
            .fill = IsAnyOf(kind, {TimeSpaceRuler, RangeStatistics, Ellipse, Rectangle}) ||
                    IsKind(kind, RoundRectangle, Parallelogram),
            .corners = IsKind(kind, RoundRectangle, RoundArea)};
}

// Names one line of a tool and says whether it can be switched off and has a ratio. The index
// counts from 0 over the record's items, so the lines with a fixed role have to be taken off
// before the rest are numbered.
ToolPart PartOf(int kind, std::size_t index)
{
    using namespace Tool;
    // A line with a fixed role has no ratio to edit, and unless asked for, no switch either.
    const auto fixed = [](std::string name, bool switchable = false) {
        return ToolPart{std::move(name), switchable, false};
    };
    // Fitted kinds have three fixed lines: the regression line, the upper edge and the lower edge.
    // Numbering starts after them, so index 3 is "①". ToolFigure::Regression gives indexes 1 and 2
    // the same roles.
    if (IsFitted(kind)) {
        const bool deviation = kind == DeviationChannel;
        if (index == 0)
            return fixed("线性回归线");
        if (index < 3)
            return fixed(std::string(deviation ? "标准差通道" : "回归通道") + (index == 1 ? "上线" : "下线"), true);
        return Numbered(deviation ? "分割线" : "回归分割线", index - 3);
    }
    switch (kind) {
    case RisingChannel:
    case FallingChannel:
        // These channels have a single edge, the upper one when rising and the lower one when
        // falling. Numbering therefore starts at index 2, one earlier than for the fitted kinds.
        if (index > 1)
            return Numbered("分割线", index - 2);
        return fixed(index == 0 ? "通道定位线" : kind == RisingChannel ? "通道上线" : "通道下线");
    case TimeRuler:
    case TimeSymmetry: return fixed("时间指示", kind == TimeSymmetry);
    case Ellipse: return fixed("圆形");
    case Rectangle: return fixed("矩形", true);
    case TimeSpaceRatios: return index == 0 ? fixed("定位") : Numbered("比例", index - 1);
    case TimeSpaceCircles: return index == 0 ? fixed("定位圆") : Numbered("比例", index - 1);
    // Here the positioning circle counts as the first, so index 1 is already "②", while the two
    // kinds above start again at "①".
    case Circles: return index == 0 ? fixed("定位圆") : Numbered("分割圆", index);
    case Rectangles: return Numbered("分割矩形", index);
    case WaveLevels: return Numbered("踏浪线", index);
    case GoldenExtension: return Numbered("黄金扩展", index);
    case GoldenPoints: return Numbered("分割点", index);
    case CustomCycles: return Numbered("时间", index);
    case SpeedLines: return Numbered("阻速线", index);
    case PercentRuler: return Numbered("幅度线", index);
    default: return Numbered(IsGann(kind) ? "角度线" : "分割线", index);
    }
}

// The table is built at the first call and not changed afterwards, so a returned pointer stays
// valid and a tool may hold on to its row. An unknown kind gives null, which the caller has to
// check before making a tool from it.
const ToolKind* FindToolKind(int kind)
{
    static const std::vector<ToolKind> kinds = MakeToolKinds();
    const auto found = std::ranges::find(kinds, kind, &ToolKind::kind);
    return found == kinds.end() ? nullptr : &*found;
}

}  // namespace tt::chartkernel

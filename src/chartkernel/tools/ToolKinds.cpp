#include "chartkernel/tools/ToolKinds.h"

#include "chartkernel/tools/ToolLineRecord.h"

namespace tt::chartkernel {
namespace {

std::vector<ToolKind> MakeToolKinds()
{
    using namespace DrawingFlag;
    constexpr std::uint32_t ray = ExtendEnd, line = ExtendStart | ExtendEnd;
    const std::vector<float> golden{0, 0.191f, 0.382f, 0.5f, 0.618f, 0.809f, 1};
    const std::vector<float> angles{82.5f, 75, 71.5f, 63.75f, 26.25f, 18.25f, 15, 7.25f};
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

}  // namespace

const ToolKind* FindToolKind(int kind)
{
    static const std::vector<ToolKind> kinds = MakeToolKinds();
    const auto found = std::ranges::find(kinds, kind, &ToolKind::kind);
    return found == kinds.end() ? nullptr : &*found;
}

}  // namespace tt::chartkernel

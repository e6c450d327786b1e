/*
 * Keeps a figure as a list of points in the record and lets the user lay it down, grab it and
 * reshape it. A new figure starts as two equal points, and the last one follows the mouse. Each
 * further click, or for the pen each mouse move with the button held, fixes that point and appends
 * a copy that follows instead. Painting turns the stored points into bars and pixels anew each
 * time. Hit testing runs the same painting code on a sketch that records whether a position was
 * touched, so both agree on the shape.
 */
#include "chartkernel/tools/DrawingKinds.h"
#include "chartkernel/tools/ToolKinds.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

constexpr int kGrabDistance = 4;
// In a pen stroke whose points cannot be moved singly, a stroke of 25 points has its handles at
// indexes 0, 10, 20 and 24.
constexpr std::size_t kNodeStep = 10;

/// Continues a pattern past its last point: mirrored in time, or turned about that point.
void CompletePattern(const DrawingSpace& space, int kind, std::vector<Anchor>& anchors)
{
    if (!IsKind(kind, Tool::Mirror3, Tool::TrendN))
        return;
    // This must be a copy: push_back below may move the vector's storage and leave a reference
    // dangling. The list must not be empty, which Paint checks first.
    const Anchor pivot = anchors.back();
    // The start is taken once, before anything is appended, so n anchors become 2n - 1. The signed
    // size lets a single anchor start at -1 and skip the loop.
    for (auto index = std::ssize(anchors) - 2; index >= 0; --index) {
        const Anchor earlier = anchors[index];
        // With items 10, 14 and 20 the pivot is 20, and the new items are 26 and 30.
        anchors.push_back({2 * pivot.item - earlier.item,
                           kind >= Tool::Trend3 ? space.Between(earlier.value, pivot.value, 2) : earlier.value});
    }
}

}  // namespace

CVQChartFreePen::CVQChartFreePen(CVQWndPLXBaseChart& chart, DrawingRecord record)
    : CVQToolLineBaseObject(chart, std::move(record))
{
    // Times up to 960 count as minutes, so 570 becomes 34200, while a stored 34200 stays as it is.
    // The record itself is changed.
    for (PenPoint& point : m_record->points)
        point.time = InSeconds(point.time);
}

std::string CVQChartFreePen::Name() const
{
    return IsFreehand() ? "画笔" : "连续线段";
}

std::vector<int> CVQChartFreePen::Dates() const
{
    std::vector<int> dates;
    // A record with fewer than two points simply gives fewer dates.
    for (const PenPoint& point : m_record->points | std::views::take(2))
        dates.push_back(point.date);
    return dates;
}

bool CVQChartFreePen::IsFreehand() const
{
    return m_record->nToolKind == Tool::Pen;
}

bool CVQChartFreePen::IsNode(std::size_t index) const
{
    return MovesSinglePoints() || index % kNodeStep == 0 || index + 1 == m_record->points.size();
}

void CVQChartFreePen::Paint(Sketch& sketch)
{
    std::vector<Anchor> anchors;
    for (const PenPoint& point : m_record->points)
        anchors.push_back(sketch.Find(point));
    if (anchors.empty())
        return;
    // While the figure is laid down its last point still follows the mouse, so the mirrored half
    // is added only afterwards.
    if (!m_nDrawing)
        CompletePattern(sketch, m_record->nToolKind, anchors);

    // Shifts the values by a percentage and leaves the bars alone: at 2 percent, a value of 50 is
    // drawn at 51.
    const auto stroke = [&](const tagDRAWSTYLE& style, double percent) {
        std::vector<CPoint> pixels;
        for (const Anchor& anchor : anchors)
            pixels.push_back(sketch.At({anchor.item, anchor.value * (1 + percent / 100)}));
        sketch.Lines(WithEffects(style, m_record->drawStyle), pixels, Has(DrawingFlag::Curve));
    };
    const PenSettings& pen = m_record->pen;
    stroke(m_record->drawStyle, 0);
    if (pen.upperStyle.shown && !IsFreehand())
        stroke(pen.upperStyle, pen.upperPercent);
    if (pen.lowerStyle.shown && !IsFreehand())
        stroke(pen.lowerStyle, pen.lowerPercent);
    // CompletePattern only appends, so the first anchors still match the stored points by index.
    // The mirrored half gets no handles.
    for (std::size_t index = 0; IsFocus() && index < m_record->points.size(); ++index) {
        if (IsNode(index))
            sketch.Handle(sketch.At(anchors[index]));
    }
}

int CVQChartFreePen::PartAt(const CVQChartLine& line, CPoint point)
{
    Sketch sketch(line, point);
    // Nodes are tested before the lines, as every node also lies on the figure. Where nodes
    // overlap, the lowest index wins.
    for (std::size_t index = 0; index < m_record->points.size(); ++index) {
        const CPoint at = sketch.At(sketch.Find(m_record->points[index]));
        if (IsNode(index) && std::abs(at.x - point.x) <= kGrabDistance && std::abs(at.y - point.y) <= kGrabDistance)
            return MovesSinglePoints() ? static_cast<int>(index) : kWhole;
    }
    Paint(sketch);
    return sketch.Touched() ? kWhole : kNothing;
}

void CVQChartFreePen::MovePoint(const DrawingSpace& space, int index, Anchor to, bool)
{
    m_record->points.at(index) = space.Store(to);
}

int CVQChartFreePen::Start(const PenPoint& at)
{
    // The first copy stays at the press; the second, index 1, follows the mouse.
    m_record->points = {at, at};
    return 1;
}

void CVQChartFreePen::AppendPoint()
{
    // The old last point stays where it is, and its copy becomes the active one.
    m_record->points.push_back(m_record->points.back());
    ++m_nActivePoint;
}

bool CVQChartFreePen::NextPoint()
{
    const int limit = m_record->pen.maxPoints;
    // A limit of zero or less means none. With a limit of 3, the two starting points allow one
    // more, and the next call returns false.
    if (IsFreehand() || (limit > 0 && std::ssize(m_record->points) >= limit))
        return false;
    AppendPoint();
    return true;
}

/// Ends the drawing, less the points that the closing clicks have repeated.
void CVQChartFreePen::Interrupt()
{
    std::vector<PenPoint>& points = m_record->points;
    // Points A, B, B, B become A, B. Two points are kept even if they are equal.
    while (points.size() > 2 && points.back() == points[points.size() - 2])
        points.pop_back();
    KillVQFocusObject();
}

bool CVQChartFreePen::OnFocusMouseMove(UINT keys, CPoint point)
{
    // The copy is added before the base class handles the move, so that the point already laid is
    // no longer the active one.
    if (m_nDrawing && IsFreehand() && (keys & MK_LBUTTON))
        AppendPoint();
    return CVQToolLineBaseObject::OnFocusMouseMove(keys, point);
}

bool CVQChartFreePen::OnFocusLButtonDblClk(UINT keys, CPoint point)
{
    if (!m_nDrawing)
        return CVQToolLineBaseObject::OnFocusLButtonDblClk(keys, point);
    // With a point limit the double-click is swallowed, because NextPoint decides when such a
    // figure is complete.
    if (m_record->pen.maxPoints <= 0)
        Interrupt();
    return true;
}

void CVQChartFreePen::FillMenu(CMenu& menu)
{
    menu.Add(DrawingCmd::Lock, "锁定").Check(Has(DrawingFlag::Locked));
    menu.AddSeparator();
    if (IsFreehand()) {
        constexpr std::pair<Adjust, const char*> modes[] = {
            {Adjust::None, "不调整节点"}, {Adjust::Each, "抽点调整"}, {Adjust::EveryTenth, "逐点调整"}};
        for (const auto& [mode, text] : modes) {
            menu.Add(DrawingCmd::AdjustFirst + static_cast<UINT>(mode), text)
                .Radio(mode == m_nAdjustMode)
                .Enable(!Has(DrawingFlag::Locked));
        }
        menu.AddSeparator();
    }
    AddHideAndDelete(menu);
}

bool CVQChartFreePen::OnCommand(UINT command)
{
    // The subtraction is unsigned, so a command below AdjustFirst wraps to a huge number and fails
    // the same test.
    const UINT mode = command - DrawingCmd::AdjustFirst;
    if (mode > static_cast<UINT>(Adjust::Each))
        return false;
    // The mode lives in this object and not in the record, so a new object starts with the default
    // again.
    m_nAdjustMode = static_cast<Adjust>(mode);
    return true;
}

void CVQChartFreePen::FillPage(PropertyPage&, PropertyGroup& settings)
{
    constexpr VQPROPERTY_FORMAT percent{-10000, 10000, 2, 0.01};
    PenSettings& pen = m_record->pen;
    AddEffectsRow(settings);
    settings.Row({prop::Bit("曲线连接", &m_record->dwFlags, DrawingFlag::Curve)});
    settings.Split({0.25, 0.2, 0.15, 0.2, 0.1, 0.1}).Heading({"名称", "参数％", "颜色", "线型", "线宽", "线帽"});
    // Two cells and the four of the style fill the six columns set above.
    AddStyleRow(settings, {"主线", ""}, m_record->drawStyle);
    AddStyleRow(settings, {prop::Check("上线", &pen.upperStyle.shown), prop::Number("", &pen.upperPercent, percent)},
                pen.upperStyle);
    AddStyleRow(settings, {prop::Check("下线", &pen.lowerStyle.shown), prop::Number("", &pen.lowerPercent, percent)},
                pen.lowerStyle);
}

}  // namespace tt::chartkernel

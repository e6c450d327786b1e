#include "base/Format.h"
#include "base/Paths.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/painters/Canvas.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/quoteengine/History.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using namespace formula;

constexpr double kLeastPrice = 0.0001;

/// A formula names its picture relative to the folder that holds the documents' folder.
void DrawPictureFile(Canvas& canvas, std::string_view name)
{
    const Path folder = DataPath(GetVQKrvSystemInformation(SYSINFO_DOC_DIR)).parent_path();
    if (const std::optional<Path> file = ResolvePath(folder, name)) {
        if (const CBitmap picture = CBitmap::Load(*file); !picture.IsNull())
            canvas.dc.DrawBitmap(canvas.pane.TopLeft(), picture);
    }
}

void DrawSeparators(Canvas& canvas)
{
    for (const GridEntry& entry : canvas.data.grid) {
        const ChartPen& pen = entry.kind == GridEntry::Kind::Boundary        ? canvas.colors.daySeparator
                              : entry.kind == GridEntry::Kind::AfternoonOpen ? canvas.colors.sessionSeparator
                                                                             : canvas.colors.timeGrid;
        if (pen.shown && canvas.HasColumn(entry.x))
            canvas.Down(entry.x, pen.Pen());
    }
}

void DrawLevel(Canvas& canvas, double value, const CPen& pen, std::string_view label, int left = 0)
{
    const int y = canvas.Y(value);
    if (!canvas.HasRow(y))
        return;
    canvas.dc.Line({std::max(left, canvas.pane.left + 1), y}, {canvas.pane.right - 1, y}, pen);
    canvas.dc.SelectObject(canvas.fonts.valueAxis.Font());
    const CSize size = canvas.dc.GetTextExtent(label);
    if (!label.empty())
        canvas.dc.TextOut(canvas.pane.right - 2 - size.cx, y - size.cy, label, pen.color);
}

Extremes AllTimeExtremes(const Canvas& canvas)
{
    const CVQChartLine& line = canvas.line;
    if (FollowsBars(line))
        return BarExtremes(line.Bars(), AllOf(line.Bars()));
    Extremes extremes;
    for (int output = 0; output < OutputCount(line); ++output) {
        const OutputSeries& series = canvas.calc.series[output];
        for (const int item : (IsOutputDrawn(line, output) ? ValidItems(series) : ItemRange{}).Items())
            extremes.Take(series.values[item]);
    }
    return extremes;
}

CPen ReferencePen(const analysis_RefLine& refs, int index)
{
    return {refs.colors[index], std::max<int>(refs.widths[index], 1), refs.styles[index]};
}

}  // namespace

void DrawBackground(Canvas& canvas)
{
    const auto [first, second] = canvas.calc.backgroundColors;
    if (canvas.calc.backgroundKind == BackgroundKind::LeftToRight)
        CVQDraw::draw_GradientFillWE(canvas.dc, canvas.pane, first, second);
    else if (canvas.calc.backgroundKind == BackgroundKind::TopToBottom)
        CVQDraw::draw_GradientFillNS(canvas.dc, canvas.pane, first, second);
    else if (canvas.calc.backgroundKind == BackgroundKind::Picture)
        DrawPictureFile(canvas, canvas.calc.backgroundImage);
}

void DrawPaneGrid(Canvas& canvas)
{
    const CVQChartLine& line = canvas.line;
    const bool hasDateAxis = line.Kind() != IndicatorKey::PointAndFigure && line.Kind() != IndicatorKey::PriceVolume;
    if (canvas.switches.gridLines) {
        for (const GridLine& level : line.Grid().lines) {
            if (canvas.colors.horizontalGrid.shown && canvas.HasRow(level.y))
                canvas.Across(level.y, canvas.colors.horizontalGrid.Pen());
        }
        if (hasDateAxis)
            DrawSeparators(canvas);
    }
    if (line.m_cSymmetric != MiddleLine::None && !IsMinuteScale(line))
        canvas.Across(canvas.Y(MiddleValue(line)), ReferencePen(line.m_RefLines, reference_line::Middle));
    if (hasDateAxis)
        DrawSimulatedSeparator(canvas);
}

void DrawSimulatedSeparator(Canvas& canvas)
{
    const int first = canvas.data.realCount;
    if (canvas.colors.simulatedSeparator.shown && canvas.IsSimulated(first) && canvas.HasColumn(canvas.X(first)))
        canvas.Down(canvas.X(first), canvas.colors.simulatedSeparator.Pen());
}

void DrawPriceLines(Canvas& canvas)
{
    const CVQChartLine& line = canvas.line;
    if (!line.IsPriceLine() || line.Bars().empty())
        return;
    const auto draw = [&](int mark, double price, std::string_view name, int left = 0) {
        const ChartPen& pen = canvas.colors.priceLines[mark];
        const bool labelled = !pen.labelHidden && !IsMinuteScale(line);
        if (pen.shown && price > kLeastPrice)
            DrawLevel(canvas, price, pen.Pen(), labelled ? Format("%s:%s", name, line.FormatValue(price)) : "", left);
    };
    const auto translated = [](std::string_view text) { return GetVFCLanguageString(TextGroup::Words, text); };
    draw(price_mark::Last, line.Bars().back().close, translated("现"));
    if (IsMinuteScale(line) || IsComparison(line))
        return;

    const bool adjusted = static_cast<ExRightsMode>(canvas.data.paramSet->exRights) == ExRightsMode::Forward;
    draw(price_mark::Issue, line.Chart().m_pStockHQ->price(Field::IssuePrice),
         translated(adjusted ? "发行价(Q)" : "发行价"));
    int mark = price_mark::Rights1;
    for (const BaseData_FP& event : canvas.data.events | std::views::reverse) {
        const double price = mark <= price_mark::Rights3 ? GetVQ_fpfa_from_FPFA(event.plan).rightsPrice : 0;
        if (price <= 0)
            continue;
        const auto format = ContainsText(event.plan, "配") ? "%02d/%02d/%02d 配股" : "%02d/%02d/%02d 增发";
        const std::string name =
            Format(translated(format), event.date / 10000 % 100, event.date / 100 % 100, event.date % 100);
        if (const int left = line.GetXFromDate(event.date); left < canvas.pane.right)
            draw(mark, price, adjusted ? name + "(Q)" : name, left);
        ++mark;
    }
}

void DrawReferenceLines(Canvas& canvas)
{
    const analysis_RefLine& refs = canvas.line.m_RefLines;
    std::array<double, reference_line::Middle> values;
    std::copy_n(refs.values.begin(), values.size(), values.begin());
    if (refs.enabled[reference_line::Highest] || refs.enabled[reference_line::Lowest]) {
        const Extremes extremes = AllTimeExtremes(canvas);
        values[reference_line::Highest] = extremes.high;
        values[reference_line::Lowest] = extremes.low;
    }
    for (int i = 0; i < std::ssize(values); ++i) {
        if (refs.enabled[i] && IsDrawable(values[i]))
            DrawLevel(canvas, values[i], ReferencePen(refs, i),
                      refs.showValues ? canvas.line.FormatValue(values[i]) : "");
    }
}

void DrawSynchronisedCursor(Canvas& canvas)
{
    constexpr int marked = SynFlag::Time | SynFlag::Marker;
    const CVQWndPLXBaseChart& chart = canvas.line.Chart();
    const SynRange range = (chart.m_nSynFlags & marked) == marked ? chart.GetSynDateTimeData() : SynRange{-1};
    if (range.first < 0)
        return;
    const CPen pen = canvas.colors.cursor.Pen();
    canvas.Down(canvas.X(range.first), pen);
    canvas.Down(canvas.X(range.last), pen);
    if (range.last != range.first && canvas.line.IsPriceLine()) {
        const CRect box = CRect::Between(canvas.At(range.first, range.high), canvas.At(range.last, range.low));
        CVQDraw::draw_RectangleBorder(canvas.dc, box, pen.color, pen.width);
    }
}

}  // namespace tt::chartkernel

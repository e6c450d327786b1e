// How a new drawing starts: as the scheme's default for its kind says, else as built in here.

#include "chartkernel/schemes/ToolLineScheme.h"
#include "chartkernel/tools/ToolKinds.h"

namespace tt::chartkernel {
namespace {

using namespace DrawingFlag;

// COLORREF keeps red in the lowest byte and blue in the third, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000, kYellow = 0x00FFFF;
constexpr tagDRAWSTYLE kLineStyle{
    .color = kRed, .capSize = 10, .cornerSize = 30, .fillOpacity = 64, .fillColor = 0xA00000};
constexpr std::uint8_t kArrowWidth = 4, kPenWidth = 3;
constexpr std::uint8_t kNumberSymbol = 0, kUpSymbol = 1, kDownSymbol = 3, kPointerSymbol = 5;
constexpr float kGannAmplitude = 4.5f, kGannAmount = 0.5f;

// Relies on the regression kinds being numbered in one run from RegressionChannel to
// FallingChannel.
bool IsRegression(int kind)
{
    return kind >= Tool::RegressionChannel && kind <= Tool::FallingChannel;
}

// Replaces both extension bits and leaves the other flags alone; passing 0 stops the line at its
// anchors.
void Extend(VQKChartToolLine_Set& record, std::uint32_t ends)
{
    record.dwFlags = (record.dwFlags & ~(ExtendStart | ExtendEnd)) | ends;
}

void Decorate(tagDRAWSTYLE& style, LineCap cap)
{
    style.headMark = 255;
    style.endCap = cap;
}

void ShowItems(VQKChartToolLine_Set& record, std::initializer_list<bool> shown)
{
    // Stops at the shorter of the two lists, so a record with few items is fine. Items past the
    // given values keep their state.
    for (std::size_t i = 0; i < std::min(shown.size(), record.items.size()); ++i)
        record.items[i].style.shown = shown.begin()[i];
}

/// Lets the second anchor be computed from a unit that points the way `fallback` does.
void ComputeGannAnchor(LineAnchors& anchors, std::int8_t snap, int slot, float fallback)
{
    anchors.cAnchorSnap[1] = snap;
    // A stored unit stays if its sign agrees with the fallback. With a fallback of -4.5, a stored
    // -2 is kept, but 2 or 0 becomes -4.5. The negated test also catches NaN.
    if (!(anchors.fAnchorValue[slot] * fallback > 0))
        anchors.fAnchorValue[slot] = fallback;
}

void TakeBuiltInDefaults(VQKChartToolLine_Set& record)
{
    // Set before the lookup, so that a kind missing from the table still gets a usable style.
    record.drawStyle = kLineStyle;
    const ToolKind* kind = FindToolKind(record.nToolKind);
    if (!kind)
        return;
    record.dwFlags = kind->flags;
    // The items below copy drawStyle, so the width has to be settled first.
    if (kind->kind == Tool::StraightArrow)
        record.drawStyle.width = kArrowWidth;

    const bool firstOnly = kind->kind == Tool::ParallelChannel || IsRegression(kind->kind);
    for (std::size_t i = 0; i < kind->itemCount; ++i) {
        VQKChartToolLine_Item item{record.drawStyle, i < kind->ratios.size() ? kind->ratios[i] : 0};
        // The first item is shown even at ratio 0. With three items and ratios 0 and 0.5, the
        // first two show and the third, which gets 0, is hidden. For parallel channels and
        // regression kinds only the first shows.
        item.style.shown = i == 0 || (item.fRatio != 0 && !firstOnly);
        record.items.push_back(item);
    }
}

/// What makes a kind what it is, whatever the stored default says.
void EnforceKind(VQKChartToolLine_Set& record)
{
    // Runs after the defaults, stored or built in, so a stored style cannot turn a segment into a
    // ray. Kinds without a case keep what they were given.
    const int kind = record.nToolKind;
    tagDRAWSTYLE& style = record.drawStyle;
    switch (kind) {
    case Tool::Line: return Extend(record, ExtendStart | ExtendEnd);
    case Tool::Ray: return Extend(record, ExtendEnd);
    case Tool::Segment: return Extend(record, 0);
    case Tool::Horizontal:
    case Tool::Vertical:
    case Tool::GoldenSection:
    case Tool::EqualLevels:
    case Tool::LogLevels:
    case Tool::TimeSpaceRatios: record.dwFlags |= Values; return;
    case Tool::Arrow:
    // Falls through to share the arrow cap; the two time tools below take the cap but keep their
    // extension flags.
    case Tool::StraightArrow: Extend(record, 0); [[fallthrough]];
    case Tool::TimeRuler:
    case Tool::TimeSymmetry: return Decorate(style, LineCap::Arrow);
    case Tool::RoundHead:
    case Tool::SquareHead:
        Extend(record, 0);
        return Decorate(style, kind == Tool::RoundHead ? LineCap::Round : LineCap::Square);
    case Tool::GannUpAmplitude:
    case Tool::GannDownAmplitude:
        return ComputeGannAnchor(record.anchors, Snap::GannAmplitude, LineAnchors::kGannAmplitude,
                                 kind == Tool::GannUpAmplitude ? kGannAmplitude : -kGannAmplitude);
    case Tool::GannUpAmount:
    case Tool::GannDownAmount:
        return ComputeGannAnchor(record.anchors, Snap::GannAmount, LineAnchors::kGannAmount,
                                 kind == Tool::GannUpAmount ? kGannAmount : -kGannAmount);
    case Tool::WaveLevels: record.dwFlags = ExtendEnd | Values; return;
    // Opacity and fill color are set anew even over a stored default, then the case falls through
    // to switch the fill on.
    case Tool::RangeStatistics:
        style.fillOpacity = 60;
        style.fillColor = kBlue;
        [[fallthrough]];
    case Tool::RoundArea: style.fill = 1; return;
    case Tool::RegressionChannel:
    case Tool::DeviationChannel:
    case Tool::RegressionBand:
        Extend(record, kind == Tool::RegressionBand ? 0 : ExtendEnd);
        return ShowItems(record, {true, true, true});
    case Tool::RegressionLine: Extend(record, 0); return ShowItems(record, {true, false, false});
    // Touches only the first item; the others stay as the defaults left them.
    case Tool::RisingChannel:
    case Tool::FallingChannel: Extend(record, ExtendEnd); return ShowItems(record, {true});
    }
}

int PointLimit(int kind)
{
    constexpr std::pair<int, int> limits[] = {{Tool::Polyline3, 3},   {Tool::Mirror3, 3},   {Tool::Trend3, 3},
                                              {Tool::CurvedArrow, 3}, {Tool::Polyline4, 4}, {Tool::Mirror4, 4},
                                              {Tool::Trend4, 4},      {Tool::Polyline5, 5}, {Tool::Mirror5, 5},
                                              {Tool::Trend5, 5},      {Tool::Polyline6, 6}, {Tool::Polyline8, 8}};
    const auto found = std::ranges::find(limits, kind, &std::pair<int, int>::first);
    // Kinds outside the table get -1 instead of a point count.
    return found == std::end(limits) ? -1 : found->second;
}

}  // namespace

void CPimChartToolLine::InitilizeToolLine(VQKChartToolLine_Set& record) const
{
    if (!GetDefaultSet(record))
        TakeBuiltInDefaults(record);
    const bool computed = record.nToolKind >= Tool::GannUpAmplitude && record.nToolKind <= Tool::GannDownAmount;
    // A stored default may carry dates, and a new drawing has to start unplaced. For the four Gann
    // kinds only the first two dates are cleared, and the others stay as the default gave them.
    // The test relies on these kinds being numbered in one run.
    std::fill_n(record.anchors.nAnchorDate.begin(), computed ? 2 : 4, kNotPlaced);
    EnforceKind(record);
}

// Works the other way round from InitilizeToolLine: the built-in values go in first, and
// GetDefaultSet is called over them afterwards.
void CPimChartToolLine::InitilizeMark(VQKChartToolLine_Set& record) const
{
    MarkSettings& mark = record.mark;
    record.drawStyle.color = kBlue;
    record.cSubKind = kPointerSymbol;
    switch (record.nToolKind) {
    case Tool::UpArrowMark: record.cSubKind = kUpSymbol; break;
    case Tool::DownArrowMark:
        record.cSubKind = kDownSymbol;
        mark.markColor = kGreen;
        break;
    case Tool::NumberMark:
        record.cSubKind = kNumberSymbol;
        mark.markColor = kBlue;
        break;
    case Tool::TimeMark: break;
    case Tool::ValueMark: mark.markColor = kYellow; break;
    default: mark.textMode = MarkSettings::TextMode::Window; record.strText = "双击此处修改文字";
    }
    // Proposes the next number under the mark's own tree entry: with four drawings there, the text
    // is "5".
    mark.numberText = std::to_string(DrawingsOf(NodeOf(record)).size() + 1);
    GetDefaultSet(record);
    // Stays after GetDefaultSet, so that a date from a stored default cannot place the new mark.
    mark.date = kNotPlaced;
}

void CPimChartToolLine::InitilizeFreeMark(VQKChartToolLine_Set& record) const
{
    const bool arrow = record.nToolKind == Tool::CurvedArrow;
    if (!GetDefaultSet(record)) {
        record.drawStyle = {.color = kRed, .width = arrow ? kArrowWidth : kPenWidth, .capSize = 10};
        // Both companion lines copy the style before it is decorated, so they have no arrow cap,
        // and they start hidden.
        record.pen.upperStyle = record.drawStyle;
        record.pen.upperStyle.shown = 0;
        record.pen.lowerStyle = record.pen.upperStyle;
        Decorate(record.drawStyle, LineCap::Arrow);
    }
    // Set outside the branch above, so the kind decides the limit even when a stored default was
    // found.
    record.pen.maxPoints = PointLimit(record.nToolKind);
    if (arrow) {
        Extend(record, 0);
        // Repeated for the curved arrow because a stored default may have another cap; other pens
        // keep the cap they were stored with.
        Decorate(record.drawStyle, LineCap::Arrow);
    }
    record.dwFlags |= Curve;
}

}  // namespace tt::chartkernel

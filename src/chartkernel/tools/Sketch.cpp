/*
 * Converts between the three ways a drawing point is held, which are stored date and value, bar
 * and value, and pixel, and then paints or hit-tests shapes at those pixels. DrawingSpace keeps
 * references to the line and to its chart control, so it must not outlive either. Sketch adds a
 * context and an optional probe: with a probe, shapes are widened and each is tested right after
 * it is drawn, and the result gathers in one flag.
 */
#include "chartkernel/tools/Sketch.h"

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartParamete.h"

#include <cmath>

namespace tt::chartkernel {
// The binary searches need the slots in ascending order of date and time. With slots dated 10, 12
// and 15 and the last bar on 12, a wanted 11 falls back to the bar of 10, while 13 goes forward to
// the slot of 15.
int GetItemFromDateTime(const VQPRICE_KCHARTCTRL& ctrl, int date, int time)
{
    const auto slots = ctrl.DatedSlots();
    // Day-based periods compare dates alone, so both sides get time 0.
    const bool byDate = IsDayBased(ctrl.paramSet->period);
    const auto moment = [&](const analysisdata& bar) { return std::pair(bar.date, byDate ? 0 : bar.time); };
    const std::pair wanted(date, byDate ? 0 : time);
    const bool future = wanted > moment(ctrl.Bar(ctrl.LastItem()));
    const auto found = future ? std::ranges::lower_bound(slots, wanted, {}, moment) - slots.begin()
                              : std::ranges::upper_bound(slots, wanted, {}, moment) - slots.begin() - 1;
    // A moment before the first slot yields -1 and one after the last yields the slot count; both
    // are pulled back into range.
    return static_cast<int>(std::max<std::ptrdiff_t>(std::min(found, std::ssize(slots) - 1), 0));
}

DrawingSpace::DrawingSpace(const CVQChartLine& line) : m_line(line), m_ctrl(line.Chart().m_KChartCtrl) {}

const CRect& DrawingSpace::Area() const
{
    return m_line.DrawRect();
}

int DrawingSpace::X(int item) const
{
    return m_line.GetXFromItem(item);
}

int DrawingSpace::Y(double value) const
{
    return m_line.GetYFromValue(value);
}

Anchor DrawingSpace::From(CPoint point) const
{
    // A quarter into the row, so that the stored value does not round into the row above.
    const double value = std::lerp(m_line.GetValueFromY(point.y), m_line.GetValueFromY(point.y + 1), 0.25);
    return {m_line.GetItemFromX(point.x), value};
}

Anchor DrawingSpace::Find(const PenPoint& point) const
{
    return {GetItemFromDateTime(m_ctrl, point.date, point.time), point.value};
}

PenPoint DrawingSpace::Store(Anchor anchor) const
{
    const int last = static_cast<int>(m_ctrl.DatedSlots().size()) - 1;
    // An anchor beyond the dated slots is stored at the nearest end, so Find will not bring back
    // its original bar.
    const analysisdata& slot = m_ctrl.Bar(std::max(std::min(anchor.item, last), 0));
    return {slot.date, slot.time, static_cast<float>(anchor.value)};
}

std::optional<double> DrawingSpace::Snapped(int item, int snap) const
{
    // Snap numbers count from one, hence the `snap - 1` below: 1 reads the open of a price line or
    // the first output of another indicator.
    if (snap <= Snap::Free || !m_ctrl.HasBar(item))
        return {};
    if (m_line.IsPriceLine()) {
        const analysisdata& bar = m_ctrl.Bar(item);
        const double prices[] = {bar.open, bar.high, bar.low, bar.close};
        return snap <= Snap::Close ? std::optional(prices[snap - 1]) : std::nullopt;
    }
    const formula::originalData& results = m_line.Results();
    if (snap > results.outputLineCount)
        return {};
    const formula::OutputSeries& output = results.series[snap - 1];
    const bool computed = item >= output.begin && item <= output.end && item < std::ssize(output.values);
    return computed ? std::optional(output.values[item]) : std::nullopt;
}

double DrawingSpace::Between(double from, double to, double share) const
{
    return Shifted(from, from, to, share);
}

// On a log scale equal screen distances are equal ratios. Half the way from 10 to 20, starting at
// 10, gives 15 on a linear scale and about 14.14 on a log one. Ends that are not positive have no
// ratio and give 0.
double DrawingSpace::Shifted(double value, double from, double to, double times) const
{
    if (!m_line.IsLogScale())
        return value + times * (to - from);
    return from > 0 && to > 0 ? value * std::pow(to / from, times) : 0;
}

Anchor DrawingSpace::Along(Anchor from, Anchor to, int item) const
{
    // Covers the upright line, which would divide by zero, and keeps a level line's value exact on
    // either scale.
    if (from.item == to.item || from.value == to.value)
        return {item, from.value};
    return {item, Between(from.value, to.value, double(item - from.item) / (to.item - from.item))};
}

Sketch::Sketch(const CVQChartLine& line, const CDC& dc) : DrawingSpace(line), m_dc(dc.Clipped(line.DrawRect()))
{
    static const CFont labels(14, FontStyle::Regular, "Arial");
    m_dc.SelectObject(labels);
}

Sketch::Sketch(const CVQChartLine& line, CPoint probe) : DrawingSpace(line), m_probe(probe) {}

void Sketch::Ellipse(const tagDRAWSTYLE& style, CPoint centre, CSize radii)
{
    const int width = std::abs(radii.cx), height = std::abs(radii.cy);
    Figure(&CGdiplusDraw::DrawEllipse, style,
           CRect{centre.x - width, centre.y - height, centre.x + width, centre.y + height});
}

int Sketch::Text(CPoint at, std::string_view text, COLORREF color, UINT align)
{
    // Text bypasses Figure, so a label never counts as touched.
    m_dc.SetTextAlign(align);
    return m_dc.TextOut(at.x, at.y, text, color);
}

void Sketch::Handle(CPoint at)
{
    // XOR with the background makes the square come out as 0x0000FF on plain background, and
    // drawing it again at the same place restores what was there.
    CDC flipping = m_dc;
    flipping.SetROP2(R2_XORPEN);
    flipping.FillRect({at.x - 3, at.y - 3, at.x + 4, at.y + 4}, {Indicator().Store().m_colors.back.top ^ 0x0000FF});
}

// Colour, width and the remaining fields stay those of the line itself.
tagDRAWSTYLE WithEffects(tagDRAWSTYLE style, const tagDRAWSTYLE& shared)
{
    style.opacity = shared.opacity;
    style.smooth = shared.smooth;
    style.shadow = shared.shadow;
    return style;
}

}  // namespace tt::chartkernel

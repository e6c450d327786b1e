/*
 * Turns the number of bars in view into pixel positions and back. `LayOutBars` first mends the
 * view, then divides the usable width by the bar count and splits that pitch into body and gap.
 * When bars are spaced by weight, it also stores running sums in them and finds which ones fit.
 * `ExtentOfBar` and `BarAt` read these results from the control block, so the layout must run
 * again after the width, view or spacing changes.
 */
#include "chartkernel/axes/BarLayout.h"

#include "frameworkapi/ui/Types.h"

namespace tt::chartkernel {
namespace {

constexpr int kFewestBars = 5;

bool IsWeighted(const VQPRICE_KCHARTCTRL& ctrl)
{
    return ctrl.paramSet->period >= 0 && ctrl.paramSet->barSpacing >= BarSpacing::ByVolume;
}

float PitchFor(int room, int count)
{
    return room > 0 ? static_cast<float>(room) / static_cast<float>(count) : 0.05f;
}

void SplitPitch(VQPRICE_KCHARTCTRL& ctrl, float pitch, bool narrowGap)
{
    constexpr float kLeastVisibleGap = 0.7f;
    ctrl.barGap = narrowGap ? pitch / 7 : pitch * 3 / 10;
    // This matters for the narrow split: a pitch of 4.2 gives a gap of 0.6 and a body of 3.6, so
    // the gap rises to 0.7 and the body shrinks to 3.5.
    if (pitch - ctrl.barGap >= 3.5f)
        ctrl.barGap = std::max(ctrl.barGap, kLeastVisibleGap);
    ctrl.barWidth = pitch - ctrl.barGap;
}

// Writes the count that fits back into the view: 500 pixels for 120 bars give width 3 and gap 1,
// so 125 bars are shown.
void FitIntegerLayout(VQPRICE_KCHARTCTRL& ctrl, int room)
{
    int& count = ctrl.status->showItems;
    const int width = count >= room ? 1 : std::clamp((room - count) / count, 1, 80);
    const int gap = count >= room ? 0 : std::clamp((room - count * width) / count, 0, 40);
    count = std::max(room / (width + gap), kFewestBars);
    ctrl.barWidth = static_cast<float>(width);
    ctrl.barGap = static_cast<float>(gap);
}

void FitGapRatio(VQPRICE_KCHARTCTRL& ctrl, float pitch)
{
    auto& settings = *ctrl.paramSet;
    settings.barWidth = std::max(settings.barWidth, 2);
    settings.barGap = std::max(settings.barGap, 1);
    // The stored width stands for the whole pitch: width 4 and gap 1 split a pitch of 8 into gap 2
    // and body 6. The cap keeps the body above 0.
    ctrl.barGap = pitch * static_cast<float>(std::min(settings.barGap, settings.barWidth - 1)) /
                  static_cast<float>(settings.barWidth);
    ctrl.barWidth = pitch - ctrl.barGap;
}

double WeightOf(const VQPRICE_KCHARTCTRL& ctrl, int item)
{
    switch (ctrl.paramSet->barSpacing) {
    case BarSpacing::ByVolume: return ctrl.Bar(item).volume;
    case BarSpacing::ByAmount: return ctrl.Bar(item).amount;
    default: return ctrl.Capital(item).turnoverBase;
    }
}

/// The empty slots after the bars get the average weight, and so do all bars when none has a weight.
void UpdateCumulativeWidths(VQPRICE_KCHARTCTRL& ctrl)
{
    double total = 0;
    for (int item = 0; ctrl.HasBar(item); ++item)
        total += WeightOf(ctrl, item);
    ctrl.averageWidth = total > 0 ? static_cast<float>(total / ctrl.count) : 1;
    double sum = 0;
    for (int item = 0; item < ctrl.SlotCount(); ++item) {
        // Weights 2 and 4 and one empty slot have the average 3 and give the sums 2, 6 and 9; a
        // bar's own weight is the difference of two neighbours.
        sum += total > 0 && item < ctrl.count ? WeightOf(ctrl, item) : ctrl.averageWidth;
        ctrl.bars[item].cumulativeVolume = sum;
    }
}

/// A view that has reached the last bar keeps it at the right edge; any other keeps its first bar.
void FitWeightedView(VQPRICE_KCHARTCTRL& ctrl, int width)
{
    auto& view = *ctrl.status;
    // The room in units of weight: 502 pixels at a pitch of 5 and an average of 1000 hold 100000.
    const double room = (width - 2.0) * ctrl.averageWidth / BarPitch(ctrl);
    const auto upTo = [&](int item) { return ctrl.Bar(item).cumulativeVolume; };
    if (view.firstItem + view.showItems >= ctrl.count + view.rightBlank) {
        view.firstItem = ctrl.LastItem();
        while (view.firstItem > 0 && upTo(ctrl.LastItem()) - upTo(view.firstItem - 2) <= room)
            --view.firstItem;
    }
    view.endItem = view.firstItem;
    while (view.endItem < ctrl.SlotCount() && upTo(view.endItem) - upTo(view.firstItem - 1) <= room)
        ++view.endItem;
}

}  // namespace

void LayOutBars(VQPRICE_KCHARTCTRL& ctrl, int width, bool narrowGap)
{
    auto& view = *ctrl.status;
    auto& settings = *ctrl.paramSet;
    const bool intraday = settings.period < 0;
    if (intraday) {
        view.firstItem = 0;
        view.showItems = view.rightBlank + ctrl.intradayItems;
    }
    if (view.showItems < kFewestBars)
        view.showItems = VQPRICE_KCHARTSTATUS::kDefaultShowItems;
    if (view.firstItem >= ctrl.SlotCount())
        view.firstItem = ctrl.SlotCount() - 100;
    // With 60 slots the line above yields -40, which becomes 0 here.
    view.firstItem = std::max(view.firstItem, 0);
    if (settings.barSpacing < BarSpacing::Automatic || settings.barSpacing > BarSpacing::ByTurnover)
        settings.barSpacing = BarSpacing::Automatic;

    const int room = width - kBarAreaMargin;
    const float pitch = PitchFor(room, view.showItems);
    // `Even` gives whole pixels and may change the count; `WholePixels` keeps the count and can
    // give fractions.
    if (!intraday && settings.barSpacing == BarSpacing::Even)
        FitIntegerLayout(ctrl, room);
    else if (!intraday && settings.barSpacing == BarSpacing::WholePixels)
        FitGapRatio(ctrl, pitch);
    else
        SplitPitch(ctrl, pitch, narrowGap);

    // Has to follow the split: the weighted fit needs the pitch, and the plain end needs the final
    // count.
    if (IsWeighted(ctrl)) {
        UpdateCumulativeWidths(ctrl);
        FitWeightedView(ctrl, width);
    } else {
        view.endItem = view.firstItem + view.showItems;
    }
}

BarExtent ExtentOfBar(const VQPRICE_KCHARTCTRL& ctrl, int areaLeft, int item)
{
    const int first = ctrl.status->firstItem;
    double width = ctrl.barWidth;
    // With `areaLeft` 0, gap 2, width 6 and first item 10, item 12 has its centre at 1 + 2 + 3 + 2
    // * 8 = 22 and its edges at 20 and 26.
    double center = areaLeft + 1 + ctrl.barGap + width / 2 + (static_cast<double>(item) - first) * BarPitch(ctrl);
    if (IsWeighted(ctrl) && ctrl.averageWidth > 0) {
        const auto pixelsUpTo = [&](int at) {
            return ctrl.Bar(at).cumulativeVolume * BarPitch(ctrl) / ctrl.averageWidth;
        };
        // The minimum of 1 keeps a bar without weight visible.
        width = std::max(pixelsUpTo(item) - pixelsUpTo(item - 1) - ctrl.barGap / 2, 1.0);
        center = areaLeft + 1 + pixelsUpTo(item) - pixelsUpTo(first - 1) - width / 2;
    }
    const int x = ToPixel(center);
    return {ToPixel(x - width / 2 + 1), x, ToPixel(x + width / 2 + 1)};
}

int BarAt(const VQPRICE_KCHARTCTRL& ctrl, int areaLeft, int x)
{
    if (!IsWeighted(ctrl))
        return std::max(ToPixel((x - areaLeft - 1) / BarPitch(ctrl) + ctrl.status->firstItem), 0);
    for (int item = ctrl.status->firstItem; item < ctrl.SlotCount(); ++item) {
        if (x <= ExtentOfBar(ctrl, areaLeft, item).right)
            return item;
    }
    return 0;
}

}  // namespace tt::chartkernel

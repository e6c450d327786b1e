#include "info/infocenter/pricevolume/CostDistribution.h"

#include <algorithm>
#include <cmath>

namespace tt::info {

namespace {

/// A weight below this, in percent, has worn away.
constexpr double kWornAway = 1;
/// What a bar without shares is taken to turn over as it wears the chips before it away.
constexpr double kTurnoverWithoutShares = 0.001;
/// A price range narrower than this is widened by this share of the price on either side.
constexpr double kNarrowestRange = 1e-6, kWidening = 0.01;

double Middle(const analysisdata& bar)
{
    return (bar.high + bar.low) / 2;
}

/// A weight that wears away bar by bar, in percent.
struct Weight {
    double value = 100;
    bool active = true;

    void WearBy(double survives)
    {
        value = value * survives / 100;
        if (value < kWornAway)
            active = false;
    }
};

}  // namespace

void PriceAxis::UpdatePriceRange(std::span<const analysisdata> bars, int first, int end)
{
    if (bars.empty() || first < 0 || first >= static_cast<int>(bars.size()))
        return;
    high = bars[first].high;
    low = bars[first].low;
    for (int i = first; i < std::min<int>(end, static_cast<int>(bars.size())); ++i) {
        high = std::max(high, bars[i].high);
        low = std::min(low, bars[i].low);
    }
    if (high - low < kNarrowestRange) {
        const double widening = std::max(std::abs(high) * kWidening, kWidening);
        high += widening;
        low = std::max(low - widening, low / 2);
    }
}

int PriceAxis::PriceToY(double price) const
{
    if (chart)
        return chart(price) + top;
    const double height = bottom - top;
    if (scale == Log) {
        if (price <= 0 || low <= 0)
            return -10;
        const double perLog = height / (std::log(high) - std::log(low));
        const double fromTop = reversed ? std::log(price) - std::log(low) : std::log(high) - std::log(price);
        return top + static_cast<int>(fromTop * perLog);
    }
    // The percent axis measures from a base that the chart keeps to itself; its rows are those of prices.
    const double fromTop = reversed ? price - low : high - price;
    return top + static_cast<int>(height * fromTop / (high - low));
}

bool CostDistribution::Empty() const
{
    return std::ranges::none_of(all, [](float chips) { return chips > 0; });
}

void ComputeCostDistribution(const CostInput& input, const PriceAxis& axis, CostDistribution& work)
{
    for (std::vector<float>* rows : {&work.all, &work.cursor, &work.region})
        rows->assign(kCostRows, 0);
    const CostDistribution cleared{
        .all = std::move(work.all), .cursor = std::move(work.cursor), .region = std::move(work.region)};
    work = cleared;
    const int count = static_cast<int>(std::min(input.bars.size(), input.capital.size()));
    if (count == 0)
        return;
    const auto turnover = [&](int i, bool wearing) {
        if (input.capital[i].circulatingShares > 0)
            return static_cast<double>(input.capital[i].turnoverBase);
        return wearing && i > 0 ? kTurnoverWithoutShares : 0.0;
    };

    // Forward: what part of the chips survives each bar, and the average cost after it.
    const int forwardEnd = std::min({count, input.end + 2, kMostCostBars + 1});
    std::vector<double> survives(forwardEnd, 100), average(forwardEnd, 0);
    survives[0] = std::max(0.0, 100 - turnover(0, true));
    average[0] = Middle(input.bars[0]);
    double total = turnover(0, true);
    for (int i = 1; i < forwardEnd; ++i) {
        const double t = turnover(i, true);
        survives[i] = std::max(0.0, 100 - t);
        const double kept = total * survives[i] / 100;
        total = kept + t;
        average[i] = total != 0 ? (t * Middle(input.bars[i]) + average[i - 1] * kept) / total : 0;
    }

    // What survives the bar after `bar`: the forward pass stops at the last bar that the chart shows (or the limit of
    // bars), and past it nothing wears.
    const auto survivingAfter = [&](int bar) { return bar + 1 < forwardEnd ? survives[bar + 1] : 100.0; };

    const int cursor = std::clamp(input.cursor, 0, count - 1);
    const int start = std::min({input.end, count - 1, forwardEnd - 1, kMostCostBars});
    work.averageCost = cursor < forwardEnd ? average[cursor] : 0;
    const double price = input.price;
    work.priceRow = axis.PriceToY(price);
    // Chips in profit lie between the price and a level below it, those at a loss between it and a level above;
    // level 0 lets every row through. A reversed axis turns the rows of both round.
    const int down = axis.reversed ? -1 : 1;  ///< the direction of lower prices on the screen
    std::array<int, 5> lossLevel{}, profitLevel{};
    profitLevel[0] = down * (1 << 30);
    lossLevel[0] = -down * (1 << 30);
    for (std::size_t k = 0; k < input.ranges.size(); ++k) {
        profitLevel[k + 1] = axis.PriceToY(price - price * input.ranges[k] / 100);
        lossLevel[k + 1] = axis.PriceToY(price + price * input.ranges[k] / 100);
    }
    const auto between = [down](int y, int from, int to) { return down * (y - from) > 0 && down * (to - y) > 0; };
    std::array<double, 5> profit{}, loss{};
    const bool hasRegion = input.region.has_value();
    const auto [regionFirst, regionLast] = input.region.value_or(std::pair{-1, -1});
    const auto inRegion = [&](int bar) {
        return hasRegion && static_cast<unsigned>(regionFirst) <= static_cast<unsigned>(bar) &&
               static_cast<unsigned>(bar) <= static_cast<unsigned>(regionLast);
    };
    Weight all, atCursor, region;
    region.active = hasRegion;
    double regionSum = 0;

    // Backward from the last visible bar, while any weight is left.
    for (int bar = start; bar >= 0 && (all.active || atCursor.active || region.active); --bar) {
        const analysisdata& data = input.bars[bar];
        if (bar < start)
            all.WearBy(survivingAfter(bar));
        const int highRow = axis.PriceToY(data.high), lowRow = axis.PriceToY(data.low);
        // A reversed axis puts the low above the high: the rows run from the smaller to the larger either way.
        const int firstRow = std::min(highRow, lowRow), lastRow = std::max(highRow, lowRow);
        const int rows = lastRow - firstRow + 1;
        const double t = turnover(bar, false);
        if (bar == input.cursor)
            work.dayTurnover = t;
        const double perRow = t / rows;
        if (region.active) {
            if (bar < regionFirst)
                region.active = false;
            else if (inRegion(bar) && bar < input.end)
                region.WearBy(survivingAfter(bar));
        }
        if (bar < cursor && atCursor.active)
            atCursor.WearBy(survivingAfter(bar));
        const bool cursorCounts = bar <= cursor && atCursor.active;
        if (cursorCounts) {
            const double middle = Middle(data), averageCost = work.averageCost;
            const double ratio = middle < averageCost ? middle / averageCost : averageCost / middle;
            if (std::isfinite(ratio))
                work.concentration += t * atCursor.value / 100 * ratio * ratio;
        }
        const bool regionCounts = region.active && inRegion(bar);
        for (int y = std::max(firstRow, 0); y <= std::min(lastRow, kCostRows - 1); ++y) {
            if (all.active)
                work.all[y] += static_cast<float>(perRow * all.value / 100);
            if (cursorCounts) {
                const double chips = perRow * atCursor.value / 100;
                work.cursor[y] += static_cast<float>(chips);
                if (axis.top < y && y < axis.bottom)
                    work.shown += chips;
                for (std::size_t k = 0; k < profit.size(); ++k) {
                    if (between(y, work.priceRow, profitLevel[k]))
                        profit[k] += chips;
                    if (between(y, lossLevel[k], work.priceRow))
                        loss[k] += chips;
                }
            }
            if (regionCounts) {
                const double chips = perRow * region.value / 100;
                work.region[y] += static_cast<float>(chips);
                work.regionChips += chips;
                // The row's price, read from the bar's own span of rows upwards from its low.
                const double fromLow = static_cast<double>(std::abs(lowRow - y)) / rows;
                regionSum += chips * (data.low + (data.high - data.low) * fromLow);
            }
        }
    }
    work.concentration /= 100;
    if (profit[0] + loss[0] > 0)
        work.profitShare = profit[0] / (profit[0] + loss[0]);
    if (work.regionChips > 0)
        work.regionAverage = regionSum / work.regionChips;
    for (std::size_t k = 0; k < work.rangeProfit.size(); ++k) {
        work.rangeProfit[k] = profit[k + 1];
        work.rangeLoss[k] = loss[k + 1];
    }
}

}  // namespace tt::info

#pragma once

// Where the traded volume of a K-line chart's bars now sits in price: the chips of each bar spread over its pixel
// rows of price, every later bar's turnover wearing the earlier chips away.

#include "frameworkapi/quoteengine/Bars.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tt::info {

/// The most bars and pixel rows that a distribution spans.
inline constexpr int kMostCostBars = 6000;
inline constexpr int kCostRows = 2048;
/// The four ranges around the price whose chips the extra statistics count, in percent.
using CostRanges = std::array<int, 4>;

/// The chart's mapping of prices to rows, as the panel sees it: the chart's own, or one of the visible bars' range.
struct PriceAxis {
    enum Scale : int { Linear = 0, Log = 1, Percent = 2 };
    int top = 0, bottom = 0;
    double high = 0, low = 0;
    Scale scale = Linear;
    bool reversed = false;
    /// The chart's answer, when the panel follows its axis; relative to `top`.
    std::function<int(double price)> chart;

    /// Takes the highest high and lowest low of the bars [first, end). A range of one price is widened, as the
    /// rows between would otherwise be undefined.
    void UpdatePriceRange(std::span<const analysisdata> bars, int first, int end);
    int PriceToY(double price) const;
};

/// What the chart hands the panel.
struct CostInput {
    std::span<const analysisdata> bars;
    std::span<const analysisdata_gb> capital;   ///< one per bar
    int end = 0;                                ///< one past the last visible bar
    int cursor = -1;                            ///< may lie off the bars
    double price = 0;                           ///< the cursor's price
    std::optional<std::pair<int, int>> region;  ///< the marked bars, smaller first; the second may be -1
    CostRanges ranges = {5, 10, 20, 30};
};

/// The chips by row, and what the statistics say of them.
struct CostDistribution {
    std::vector<float> all, cursor, region;  ///< by pixel row, `kCostRows` each
    double concentration = 0;
    double averageCost = 0;  ///< of the cursor bar
    std::optional<double> profitShare;
    double shown = 0;          ///< the cursor's chips on rows inside the axis, percent
    double dayTurnover = 0;    ///< of the bar at the cursor; 0 when no bar is there
    double regionChips = 0;    ///< percent
    double regionAverage = 0;  ///< average price of the region's chips, with `regionChips` above 0
    std::array<double, 4> rangeProfit{}, rangeLoss{};
    int priceRow = 0;

    /// Whether any row holds chips.
    bool Empty() const;
};

/// Works the distribution out. `work` keeps the arrays between calls; it needs no filling.
void ComputeCostDistribution(const CostInput& input, const PriceAxis& axis, CostDistribution& work);

}  // namespace tt::info

#pragma once

// The cost distribution ("chips"): each bar's turnover replaces that share of the older holdings with
// holdings bought between the bar's low and high. Turnovers are in percent.

#include "frameworkapi/quoteengine/Bars.h"

#include <optional>
#include <span>
#include <vector>

namespace tt::formula {

/// Each bar's volume against its circulating shares, in percent; `unknown` for a bar whose number of shares is
/// not known or not positive.
std::vector<double> Turnovers(std::span<const analysisdata> bars, std::span<const analysisdata_gb> capital,
                              double unknown);

/// Calls `visit(earlier, held)` from `bar` backwards with the percentage of the earlier bar's
/// purchases that is still held, until that is below 1 or `visit` returns false.
template <class Visit>
void WalkChips(std::span<const double> turnover, int bar, Visit visit)
{
    double held = 100;
    for (; bar >= 0 && visit(bar, held) && held >= 1; --bar)
        held *= (100 - turnover[bar]) / 100;
}

/// The part, 0 to 1, of a bar's range that lies at or below a price.
inline double PartBelow(double price, double low, double high)
{
    if (high <= price)
        return 1;
    return low >= price ? 0 : 1 - (high - price) / (high - low);
}

/// Holdings by price step. Spreading a bar, scaling all holdings and finding a percentile each cost the logarithm of
/// the number of steps, whatever the bar's range.
class ChipGrid {
public:
    /// A grid for prices from `lowest` to `highest`; the narrower the range, the finer the steps.
    ChipGrid(double lowest, double highest);

    /// Removes all holdings.
    void Clear();

    /// Adds holdings evenly between two prices; a negative amount takes back what the same call added.
    void Spread(double low, double high, double amount);

    /// Multiplies all holdings by `factor`.
    void Scale(double factor);

    /// The lowest price step with `percent` of the holdings at or below it.
    std::optional<double> PriceAt(double percent) const;

private:
    void AddChange(int step, double change);
    void StoreScale();

    double m_lowest;
    double m_stepsPerUnit = 1;
    // Holdings are kept as changes from one step to the next, in two Fenwick trees: the changes, and the changes
    // times their step, whose prefix sums give the holdings at or below any step. Both are stored divided by
    // `m_scale`, so that scaling all holdings touches one number.
    std::vector<double> m_changes;
    std::vector<double> m_weightedChanges;
    double m_scale = 1;
    int m_firstUsed = 0;
    int m_lastUsed = -1;
    double m_total = 0;
};

/// The average holding cost from bar `first` on. A negative turnover stands for an unknown one.
void AverageCost(std::span<const double> lows, std::span<const double> highs, std::span<const double> turnover,
                 int first, std::span<double> cost);

}  // namespace tt::formula

/*
 * Fits a least-squares line through the closing prices of a run of bars.
 */
#include "chartkernel/api/ChartResource.h"

namespace tt::chartkernel {

std::optional<Regression> CalcRegression(std::span<const analysisdata> bars, int n, int last)
{
    const int first = std::max(0, last - n + 1);
    n = std::min(n, static_cast<int>(bars.size()) - first);
    if (n < 3)
        return std::nullopt;

    double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
    for (int i = 0; i < n; ++i) {
        const double x = i + 1;
        const double y = bars[first + i].close;
        sumX += x;
        sumY += y;
        sumXY += x * y;
        sumXX += x * x;
    }
    // Since x starts at 1, the intercept lies one bar before the first. Closes 10, 12, 14 give
    // slope 4 / 2 = 2 and intercept 8.
    const double slope = (sumXY - sumY * sumX / n) / (sumXX - sumX * sumX / n);
    return Regression{(sumY - slope * sumX) / n, slope};
}

}  // namespace tt::chartkernel

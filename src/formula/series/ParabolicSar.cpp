/*
 * Trails each trend with a stop price and turns the trend when the price crosses it.
 * `StartsRising` takes the first direction from the first four bars, so a shorter series gives no
 * steps. The loop carries direction, stop, extreme and acceleration from bar to bar, which makes
 * the bars' order matter.
 */
#include "formula/series/ParabolicSar.h"

#include <algorithm>

namespace tt::formula {
namespace {

bool StartsRising(std::span<const analysisdata> bars, double analysisdata::*price)
{
    const double next = (bars[1].*price + bars[2].*price + bars[3].*price) / 3;
    if (next > bars[0].high)
        return true;
    // Inside bar 0's range the average decides nothing, so the first move does; below it the trend
    // falls.
    return next >= bars[0].low && bars[1].*price > bars[0].*price;
}

}  // namespace

std::vector<SarStep> ParabolicSar(std::span<const analysisdata> bars, double step, double limit,
                                  double analysisdata::*price)
{
    if (bars.size() < 4)
        return {};

    bool rising = StartsRising(bars, price);
    bool fresh = true;
    double stop = rising ? bars[0].low : bars[0].high;
    double extreme = rising ? bars[0].high : bars[0].low;
    double acceleration = step;

    std::vector<SarStep> steps;
    steps.reserve(bars.size());
    for (const analysisdata& bar : bars) {
        // A price equal to the stop keeps the trend.
        if (rising ? bar.*price < stop : bar.*price > stop) {
            rising = !rising;
            fresh = true;
            // The old trend's extreme must become the stop before the next line overwrites it.
            stop = extreme;
            extreme = rising ? bar.high : bar.low;
            steps.push_back({stop, rising, false});
            continue;
        }
        const double reach = rising ? bar.high : bar.low;
        if (fresh) {
            acceleration = step;
            extreme = reach;
        } else if (rising ? reach > extreme : reach < extreme) {
            // With a step of 20 and a limit of 50, new extremes give 40, then 50.
            acceleration = std::min(acceleration + step, limit);
            extreme = reach;
        }
        // The stop moves towards this bar's own extreme, not the trend's.
        stop += (reach - stop) * acceleration / 1000;
        stop = rising ? std::min(stop, bar.low) : std::max(stop, bar.high);
        steps.push_back({stop, rising, fresh});
        fresh = false;
    }
    return steps;
}

}  // namespace tt::formula

/*
 * Estimates what the current holders paid and how far that is from the present price, and draws
 * the price zigzag. Turnover drives both cost routines: AverageCost turns lows, highs and turnover
 * into a cost line, and CostDistribution then goes back over every bar to see which earlier
 * purchases are still held. That second pass reads the finished cost line, so the line has to be
 * written first. With no bars, the routines return without writing anything.
 */
#include "formula/indicators/Routines.h"
#include "formula/series/Chips.h"
#include "formula/series/Zigzag.h"

#include <algorithm>

namespace tt::formula {
namespace {

/// Each bar's turnover in percent; -1 where it is not known, and on every bar when the capital is missing anywhere.
Series KnownTurnovers(const Calculation& calc)
{
    constexpr double kUnknown = -1;
    return calc.HasCapital() ? Turnovers(calc.bars, calc.data.barsGb, kUnknown) : Series(calc.count, kUnknown);
}

enum CostLine { Concentration, AverageCostLine, ProfitRatio, Distance, FirstPercentile };
constexpr int kPercentiles = 4;

/// The lines that describe the holdings left at one bar.
void DescribeHoldings(Calculation& calc, int i, Values turnovers, ChipGrid& grid)
{
    const double close = calc.bars[i].close;
    const double cost = calc.Line(AverageCostLine)[i];
    double concentration = 0;
    double held = 0;
    double profitable = 0;
    grid.Clear();
    WalkChips(turnovers, i, [&](int earlier, double percentLeft) {
        const analysisdata& bar = calc.bars[earlier];
        const double holdings = percentLeft * turnovers[earlier] / 100;
        const double middle = (bar.high + bar.low) / 2;
        // The smaller price over the larger, so a cost above or below the middle counts alike: 9
        // against 10 gives 0.9, which weighs 0.81 once squared.
        const double nearness = Divide(std::min(middle, cost), std::max(middle, cost)).value_or(0);
        if (percentLeft >= 1)
            concentration += holdings * nearness * nearness;
        held += holdings;
        profitable += holdings * PartBelow(close, bar.low, bar.high);
        grid.Spread(bar.low, bar.high, holdings);
        return true;
    });
    calc.Line(Concentration)[i] = concentration;
    calc.Line(ProfitRatio)[i] = DividePositive(profitable, held).value_or(0);
    for (int k = 0; k < kPercentiles; ++k)
        calc.Line(FirstPercentile + k)[i] = grid.PriceAt(calc.Parameter(k)).value_or(0);
}

}  // namespace

void MovingCost(Calculation& calc)
{
    if (calc.count < 1)
        return;
    const Series lows = calc.Lows();
    const Series highs = calc.Highs();
    const Series turnovers = KnownTurnovers(calc);
    for (int k = 0; k <= 5; ++k) {
        // A parameter of 20 on 100 bars starts the line at bar 79; one longer than the history
        // starts it at bar 0.
        calc.Begin(k) = k == 0 ? 0 : std::clamp(calc.count - calc.Parameter(k - 1) - 1, 0, calc.count - 1);
        AverageCost(lows, highs, turnovers, calc.Begin(k), calc.Line(k));
    }
}

void CostDistribution(Calculation& calc)
{
    if (calc.count < 1)
        return;
    const Series lows = calc.Lows();
    const Series highs = calc.Highs();
    Series turnovers = KnownTurnovers(calc);
    turnovers[0] = std::max(turnovers[0], 0.0);
    const std::span cost = calc.Line(AverageCostLine);
    AverageCost(lows, highs, turnovers, 0, cost);
    calc.Write(Distance, 0, [&](int i) { return Divide((calc.bars[i].close - cost[i]) * 100, cost[i]).value_or(0); });
    if (!calc.HasCapital())
        return;

    // This must follow AverageCost, which is given the -1 marks. In the walk a negative turnover
    // would become negative holdings, so unknown bars now count as 0.
    for (double& turnover : turnovers)
        turnover = std::clamp(turnover, 0.0, 100.0);
    // One grid wide enough for the whole history serves all bars; DescribeHoldings clears it
    // before each use.
    ChipGrid grid(std::ranges::min(lows), std::ranges::max(highs));
    for (int i = 0; i < calc.count; ++i)
        DescribeHoldings(calc, i, turnovers, grid);
}

void ZigzagLine(Calculation& calc)
{
    if (calc.count < 1)
        return;
    const Series lows = calc.Lows();
    const Series highs = calc.Highs();
    const int last = calc.count - 1;
    const auto zigzag = FindZigzag({highs, lows, 0, last, calc.bars[0].close}, calc.Parameter(0));
    if (!zigzag)
        return;
    // The unconfirmed last leg heads for where the next turn would be.
    const double end = zigzag->direction > 0 ? lows[last] : zigzag->direction < 0 ? highs[last] : calc.bars[last].close;
    zigzag->Draw(calc.Line(0));
    zigzag->DrawTail(calc.Line(0), {last, end});
    for (int k = 0; k <= 5; ++k)
        calc.Begin(k) = 0;
}

}  // namespace tt::formula

/*
 * Computes price bands and stop levels: percentages of a moving average, levels from a single bar,
 * a parabolic stop and bands of standard deviations. The functions wrap the record in a
 * Calculation, take their parameters through it and write their lines through it. Levels meant for
 * the coming bar go through CopyAhead, which shifts them by one bar.
 */
#include "formula/indicators/Routines.h"
#include "formula/series/ParabolicSar.h"

namespace tt::formula {

void calc_analysis_Line_CHANNEL(originalData& data)
{
    Calculation calc(data);
    if (calc.Parameter(0) == 0)
        return;
    const int m = calc.ParameterOr(0, 3, kUnbounded, 8);
    const Series middle = Over(MovingAverage, calc.Prices(), m);
    const int percents[] = {100, calc.Parameter(1), calc.Parameter(2)};
    for (int k = 0; k < 3; ++k) {
        calc.Write(k, m - 1, [&](int i) { return percents[k] * middle[i] / 100; });
        calc.Begin(k) = m;
    }
}

void calc_analysis_Line_NSCZ(originalData& data)
{
    Calculation calc(data);
    using Bar = const analysisdata&;
    const auto pivot = [](Bar bar) { return (bar.high + bar.low + 2 * bar.close) / 4; };
    const auto twiceTypical = [](Bar bar) { return 2 * (bar.high + bar.low + bar.close) / 3; };
    // High 12, low 10 and close 11 give a pivot of 11 and a doubled typical price of 22, hence the
    // levels 13, 9, 10 and 12 for the next bar.
    calc.CopyAhead(0, calc.Column([&](Bar bar) { return pivot(bar) + (bar.high - bar.low); }));
    calc.CopyAhead(1, calc.Column([&](Bar bar) { return pivot(bar) - (bar.high - bar.low); }));
    calc.CopyAhead(2, calc.Column([&](Bar bar) { return twiceTypical(bar) - bar.high; }));
    calc.CopyAhead(3, calc.Column([&](Bar bar) { return twiceTypical(bar) - bar.low; }));
    for (int k = 0; k < 4; ++k)
        calc.Store(k, 1);
}

void calc_analysis_Line_SAR(originalData& data)
{
    Calculation calc(data);
    const int step = calc.Repair(0, 3, kUnbounded, 3);
    const int limit = calc.Repair(1, 30, kUnbounded, 30);
    const std::vector<SarStep> steps = ParabolicSar(calc.bars, step, limit, PriceMember(data.priceField));
    if (!steps.empty())
        calc.CopyAhead(0, calc.Each([&](int i) { return steps[i].stop; }));
}

void calc_analysis_Line_BOLLINGER(originalData& data)
{
    Calculation calc(data);
    const int n = calc.ParameterOr(0, 1, kLongestWindow, 10);
    // The parameter is in hundredths: 200 means 2 deviations.
    const double deviations = calc.ParameterOr(1, 10, 9999, 200) / 100.0;
    // Set before the early return, so that with too few bars the lines begin past the last one.
    calc.Begin(0) = calc.Begin(1) = calc.Begin(2) = n;
    if (n >= calc.count)
        return;

    const Series prices = calc.Prices();
    const Series middle = Over(MovingAverage, prices, n);
    const Series deviation = Over(MovingDeviation, prices, n);
    const auto reach = [&](int i) { return deviation[i] * deviations; };
    calc.Copy(0, middle, n);
    calc.Write(1, n, [&](int i) { return middle[i] + reach(i); });
    calc.Write(2, n, [&](int i) { return middle[i] - reach(i); });
    // Band width in percent of the middle, and the price's place between the bands. With middle
    // 20, reach 2 and price 21 they are 20 and 75.
    if (calc.Wants(3) && calc.Wants(4)) {
        calc.Write(3, n, [&](int i) { return Divide(2 * reach(i) * 100, middle[i]).value_or(50); });
        calc.Write(4, n, [&](int i) {
            return middle[i] == 0 ? 0 : Divide((prices[i] - middle[i] + reach(i)) * 100, 2 * reach(i)).value_or(100);
        });
    }
    // The lower band is labelled with the same width as the upper one.
    data.parameters[2] = data.parameters[1];
}

}  // namespace tt::formula

/*
 * Computes lines that rest on a company's capital and reports: turnover, share counts, earnings
 * ratios, bond yields and fund values. The figures come from tables that run parallel to the bars.
 * Where the capital table is too short, turnover and share counts fall back on the company's list
 * of capital changes. An instrument of the wrong class, or one without the needed tables, leaves
 * its lines untouched.
 */
#include "formula/api/DataReaders.h"
#include "formula/indicators/Routines.h"

#include <algorithm>

namespace tt::formula {
namespace {

/// A share count at each bar, from the company's changes of capital; empty when it has none.
Series SharesFromChanges(const Calculation& calc, std::int32_t BaseData_FP::*shares)
{
    const std::vector<BaseData_FP> changes = read_AssignTable(calc.data.code, calc.data.market);
    if (changes.empty())
        return {};
    return calc.Column([&](const analysisdata& bar) {
        // Finds the last change on or before the bar's date, which needs the changes in date
        // order. With changes dated 10 and 20, a bar of 20 takes the second and one of 15 the
        // first. A bar of 5, older than both, takes the first too.
        const auto next = std::ranges::upper_bound(changes, bar.date, {}, &BaseData_FP::date);
        return (next == changes.begin() ? *next : next[-1]).*shares;
    });
}

void Shares(Calculation& calc, double analysisdata_gb::*beside, std::int32_t BaseData_FP::*fallback)
{
    if (calc.HasCapital())
        calc.Write(0, 0, [&](int i) { return calc.data.barsGb[i].*beside; });
    else if (const Series shares = SharesFromChanges(calc, fallback); !shares.empty())
        calc.Copy(0, shares);
}

void Turnover(Calculation& calc)
{
    const int n = calc.Repair(0, 1, kUnbounded, 1);
    calc.Begin(0) = n - 1;
    Series turnovers;
    if (calc.HasCapital())
        turnovers = calc.Each([&](int i) { return calc.data.barsGb[i].turnoverBase; });
    else if (const Series shares = SharesFromChanges(calc, &BaseData_FP::circulatingShares); !shares.empty())
        turnovers = calc.Each([&](int i) { return DividePositive(calc.bars[i].volume, shares[i]).value_or(0); });
    // With fewer bars than the window, only the last bar gets a sum: 5 bars and n = 20 copy from
    // bar 4. The test for emptiness also keeps a run without bars from copying from -1.
    if (!turnovers.empty())
        calc.Copy(0, Over(MovingSum, turnovers, n), std::min(n, calc.count) - 1);
}

double PriceEarnings(const Calculation& calc, int i)
{
    const analysisdata_gb& capital = calc.data.barsGb[i];
    const double profit = calc.data.barsBb[i].netProfit;
    if (capital.totalShares <= kEpsilon || (calc.IsIndex() && capital.issuedShares <= kEpsilon))
        return 0;
    // An index brings its market value, other instruments have it worked out. Price 10, 50 shares
    // and a profit of 25 give 500 / 25 = 20; a loss gives 0.
    const double value = calc.IsIndex() ? capital.marketValue : calc.bars[i].valuationPrice * capital.totalShares;
    return DividePositive(value, profit).value_or(0);
}

/// A bond's simple yield in line 0 and its compound yield in line 3, each followed by two averages.
void Yields(Calculation& calc)
{
    const originalData& data = calc.data;
    const bool total = data.key == IndicatorKey::TotalYield;
    // For bonds these fields of the two tables hold yields, whatever their names say.
    calc.Write(0, 0, [&](int i) { return total ? data.barsBb[i].netProfit : data.barsGb[i].yieldValue; });
    calc.Write(3, 0, [&](int i) { return total ? data.barsBb[i].secondValue : data.barsGb[i].marketValue; });
    for (int parameter = 0; const int line : {1, 2, 4, 5}) {
        const int source = line < 3 ? 0 : 3;
        if (const int m = calc.Parameter(parameter++); m > 0)
            calc.Average(line, m, calc.Begin(source), source);
    }
}

}  // namespace

void calc_analysis_Line_Capital(Calculation& calc)
{
    const originalData& data = calc.data;
    // The ratios and yields index both tables by bar, so both must cover all bars. Turnover and
    // the share counts are not held to this, as they have their fallback.
    const bool hasTables = calc.HasCapital() && calc.HasReports();
    const bool isBond = calc.Class() == SecurityClass::Bond;
    const bool hasEarnings = hasTables && !isBond && calc.Class() != SecurityClass::Future;
    switch (data.key) {
    case IndicatorKey::Turnover: return Turnover(calc);
    case IndicatorKey::CirculatingShares:
        return Shares(calc, &analysisdata_gb::circulatingShares, &BaseData_FP::circulatingShares);
    case IndicatorKey::IssuedShares: return Shares(calc, &analysisdata_gb::issuedShares, &BaseData_FP::totalShares);
    case IndicatorKey::PER:
        if (hasEarnings)
            calc.Write(0, 0, [&](int i) { return PriceEarnings(calc, i); });
        return;
    case IndicatorKey::EarningsPerShare:
        if (hasEarnings)
            calc.Write(0, 0, [&](int i) {
                return DividePositive(data.barsBb[i].netProfit, data.barsGb[i].totalShares).value_or(0);
            });
        return;
    case IndicatorKey::YieldToMaturity:
    case IndicatorKey::TotalYield:
        if (hasTables && isBond)
            Yields(calc);
        return;
    case IndicatorKey::FundValue:
        // Bonds share the funds' type bit, and keep their interest in the same field.
        if (data.securityType & static_cast<int>(SecurityClass::Fund))
            calc.Copy(0, calc.Column(&analysisdata::netValue));
        return;
    default: return;
    }
}

}  // namespace tt::formula

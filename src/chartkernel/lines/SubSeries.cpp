#include "chartkernel/lines/SubSeries.h"

#include "chartkernel/lines/Mapping.h"
#include "formula/api/Signals.h"
#include "frameworkapi/quoteengine/History.h"
#include "frameworkapi/quoteengine/Sessions.h"

namespace tt::chartkernel {
namespace {

constexpr int kAverageCount = 8;

double Ratio(double part, double whole)
{
    return whole > 0 ? part / whole : 0;
}

/// The volume so far, against what a usual day has traded by the same minute.
void VolumeRatio(const MinuteData& minutes, std::span<double> values)
{
    const int dayLength = TradingMinutes(minutes.sessions);
    double traded = 0;
    double usual = 0;
    for (int date = 0, i = 0; const analysisdata& bar : minutes.bars) {
        if (std::exchange(date, bar.date) != bar.date) {
            const auto day = std::ranges::find(minutes.days, date, &analysisdata_ex::date);
            usual = day == minutes.days.end() ? 0 : day->referenceVolume;
            traded = 0;
        }
        traded += bar.volume;
        const double elapsed = Ratio(std::max(MinuteSlot(minutes.sessions, bar.time), 1), dayLength);
        values[i++] = Ratio(traded, usual * elapsed);
    }
}

/// Signals the bars at which the shown averages, longest first, have all come into the order of `before`.
void SignalAlignments(formula::originalData& calc, std::span<const int> lines, int distance, bool buy)
{
    const auto aligned = [&](int bar, bool longerBelow) {
        return std::ranges::adjacent_find(lines, [&](int longer, int shorter) {
                   const double gap = calc.series[shorter].values[bar] - calc.series[longer].values[bar];
                   return longerBelow ? gap <= 0 : gap >= 0;
               }) == lines.end();
    };
    for (int bar = std::max(calc.series[lines[0]].begin, 0) + distance; bar < calc.barCount(); ++bar) {
        if (!aligned(bar, buy) || !aligned(bar - distance, !buy))
            continue;
        if (buy)
            formula::set_analysisSignal_Buy(calc, bar, lines[0]);
        else
            formula::set_analysisSignal_Sale(calc, bar, lines[1]);
        bar += distance;
    }
}

}  // namespace

bool IsExRights(const BaseData_FP& event)
{
    const DividendPlan plan = GetVQ_fpfa_from_FPFA(event.plan);
    return event.ratio >= 0.0001f || plan.cash > 0 || plan.bonus > 0 || plan.rights > 0;
}

void ComputeSubSeries(SubSeries series, const MinuteData& minutes, std::span<double> values)
{
    if (series == SubSeries::VolumeRatio)
        return VolumeRatio(minutes, values);
    const bool isIndex = IsIndex(minutes.type);
    double lead = 0;
    std::ranges::transform(minutes.bars, values.begin(), [&](const analysisdata& bar) -> double {
        switch (series) {
        case SubSeries::BuyShare: return bar.buyShare;
        case SubSeries::OrderRatio: return isIndex ? 0 : bar.orderRatio;
        case SubSeries::AdvanceDecline: return isIndex ? lead += bar.advancers - bar.decliners : 0;
        case SubSeries::RiseShare: return isIndex ? Ratio(bar.advancers, bar.advancers + bar.decliners) : 0;
        case SubSeries::OpenInterest: return ClassOf(minutes.type) == SecurityClass::Future ? bar.openInterest : 0;
        default: return Ratio(bar.volume, bar.tradeCount);
        }
    });
}

void AdjustMovingAverages(formula::originalData& calc, std::span<const BaseData_FP> events)
{
    // What takes the close before each bar to the bar's own basis.
    std::vector<double> factors(calc.bars.size(), 1);
    for (const BaseData_FP& event : events | std::views::filter(IsExRights)) {
        const int bar = FirstBarFrom(calc.bars, event.date);
        if (bar > 0 && bar < calc.barCount() && calc.bars[bar].previousClose > 0 && calc.bars[bar - 1].close > 0)
            factors[bar] = calc.bars[bar].previousClose / calc.bars[bar - 1].close;
    }

    std::vector<int> shown;
    const auto lengthOf = [&](int line) { return calc.parameters[line].value.Int(); };
    for (int line = 0; line < std::min(kAverageCount, calc.outputLineCount); ++line) {
        const int length = lengthOf(line);
        if (length <= 0)
            continue;
        if (calc.lineShown[line])
            shown.push_back(line);
        // Closes are summed on the first bar's basis, and each mean is brought to the basis of its own bar.
        std::vector<double> sums{0};
        double basis = 1;
        for (int bar = 0; bar < calc.barCount(); ++bar) {
            basis *= factors[bar];
            sums.push_back(sums.back() + calc.bars[bar].*formula::PriceMember(calc.priceField) / basis);
            if (bar + 1 >= length)
                calc.series[line].values[bar] = (sums[bar + 1] - sums[bar + 1 - length]) * basis / length;
        }
    }

    calc.signals.clear();
    if (shown.size() < 2)
        return;
    std::ranges::sort(shown, std::greater{}, lengthOf);
    for (const bool buy : {true, false})
        SignalAlignments(calc, shown, std::max(ToPixel(calc.signalValues[buy ? 0 : 1]), 1), buy);
}

}  // namespace tt::chartkernel

// What holding a security after each signal of a filter would have brought.

#include "quotes/hub/api/Codes.h"
#include "quotes/hub/service/BarReader.h"
#include "quotes/hub/service/analysis/Analysis.h"

namespace tt::quotes {
namespace {

using Bars = std::span<const analysisdata>;

std::vector<analysisdata> AdjustedBars(Code code, MarketText market)
{
    return ReadKData_Day(code, market, {.exRights = ExRightsMode::Forward}).bars;
}

/// The bars from a date on.
Bars From(Bars bars, int date)
{
    return {std::ranges::lower_bound(bars, date, {}, &analysisdata::date), bars.end()};
}

// The end of the holding is either a date or a number of bars. 20240105 keeps the bars up to that
// day; 5 keeps five bars, or fewer when the series ends sooner, and a negative number keeps none.
Bars HoldingWindow(Bars afterBase, int holding)
{
    if (holding >= kEarliestDate)
        return {afterBase.begin(), std::ranges::upper_bound(afterBase, holding, {}, &analysisdata::date)};
    return afterBase.first(std::clamp<std::ptrdiff_t>(holding, 0, std::ssize(afterBase)));
}

void FollowPrices(FilterSignal& signal, Bars window)
{
    const auto take = [](HoldingOutcome& outcome, const analysisdata& bar, double price) {
        outcome.date = bar.date;
        outcome.price = price;
        ++outcome.bars;
    };
    for (const analysisdata& bar : window) {
        if (bar.high > signal.highest.price)
            take(signal.highest, bar, bar.high);
        // A bar count of 0 marks that no low is held yet; the initial price alone could not tell,
        // as no real low lies under 0.
        if (signal.lowest.bars == 0 || bar.low < signal.lowest.price)
            take(signal.lowest, bar, bar.low);
        take(signal.last, bar, bar.close);
    }
    const auto gain = [&](double price) {
        // An empty window leaves the price at 0, which gives 0 percent rather than a loss of 100.
        return price > 0 ? PercentOf(price - signal.basePrice, signal.basePrice) : 0;
    };
    signal.highest.percent = gain(signal.highest.price);
    // The sign is turned, so a fall is positive: a low of 9 on a base of 10 gives 10.
    signal.lowest.percent = -gain(signal.lowest.price);
    signal.last.percent = gain(signal.last.price);
}

/// `index` begins on the signal's base date.
void CompareWithIndex(HoldingOutcome& outcome, Bars index, double analysisdata::*price)
{
    const Bars rest = From(index, outcome.date);
    // Needs the index bar of the same day; an outcome without such a day gets no comparison.
    if (rest.empty() || rest.front().date != outcome.date)
        return;
    // Index bars since the base day: 100 bars from there and 97 from the outcome's day on give 3.
    outcome.bars = static_cast<std::int32_t>(index.size() - rest.size());
    outcome.indexPercent = PercentOf(rest.front().*price - index.front().close, index.front().close);
    outcome.excess = outcome.percent - outcome.indexPercent;
}

}  // namespace

void CalcFilterResultTest(tagFilterResultTest& test, int holding)
{
    const auto bars = AdjustedBars(test.code, test.market);
    // The first row of Shanghai's code table serves as the reference index.
    const auto reference = GetHistoryCodeRecord(Market::SH, 0);
    const auto indexBars = reference ? AdjustedBars(reference->code, reference->market) : std::vector<analysisdata>();
    test.totalGain = 0;
    for (FilterSignal& signal : test.filterSignals) {
        const Bars held = From(bars, signal.date);
        // No bar on or after the signal's date: the signal keeps its former contents and adds
        // nothing to the total.
        if (held.empty())
            continue;
        // The base is the close of the first bar on or after the signal. The outcomes are emptied,
        // so a second run does not mix with the first.
        signal = {signal.date, held.front().close, {}, {}, {}};
        // Holding starts with the bar after the base, as the purchase is at the base day's close.
        FollowPrices(signal, HoldingWindow(held.subspan(1), holding));
        // The total adds up the gains at the highest prices, not those at the end.
        test.totalGain += signal.highest.percent;
        if (const Bars index = From(indexBars, held.front().date);
            !index.empty() && index.front().date == held.front().date) {
            CompareWithIndex(signal.highest, index, &analysisdata::high);
            CompareWithIndex(signal.lowest, index, &analysisdata::low);
            CompareWithIndex(signal.last, index, &analysisdata::close);
        }
    }
}

}  // namespace tt::quotes

// Rolling deviations, regression, alpha and beta.

#include "formula/api/KData.h"
#include "formula/language/engine/SystemData.h"
#include "formula/language/functions/Call.h"
#include "formula/language/functions/Windows.h"

#include <immintrin.h>
#include <numeric>

namespace tt::formula {
namespace {

// With a single bar the divisor in LinearRegression would be 0; shorter windows are lengthened to
// this.
constexpr int kShortestRegression = 3;
constexpr int kDefaultBetaLength = 9;

// The n values that end at `bar`: bar 9 with n = 5 gives 5 to 9. Needs bar >= n - 1, which callers
// ensure by where they start the result's range.
Values WindowAt(Values values, int bar, int n)
{
    return values.subspan(bar - n + 1, n);
}

// The window must not be empty, as its size is the divisor.
double Mean(Values window)
{
    return std::accumulate(window.begin(), window.end(), 0.0) / static_cast<double>(window.size());
}

void AveDev(SeriesData& result, const SeriesData& x, int n)
{
    result.SetRange(x.begin + n - 1, x.end);
    result.Fill([&](int bar) {
        const Values window = WindowAt(x.values, bar, n);
        const double mean = Mean(window);
        double deviations = 0;
        for (const double value : window)
            deviations += std::abs(value - mean);
        return deviations / n;
    });
}

void SquaredDeviations(SeriesData& result, const SeriesData& x, int n, VarianceScale scale)
{
    // The order matters: both ranges must match while the variances are computed, then the start
    // moves to the first full window, and only what is left is scaled.
    result.TakeRange(x);
    MovingVariance(x.Valid(), n, result.Valid());
    StartAt(result, x.begin + n - 1);
    ScaleVariances(result.Valid(), n, scale);
}

struct RegressionLine {
    double slope;
    double latest;  // its value at the window's last bar
};

// Least squares over the positions 0 to n - 1, whose squared distances from the middle add up to n
// * (n * n - 1) / 12. For the values 1, 2, 6 the moment is -1 + 6 = 5 and the divisor 2, so the
// slope is 2.5; the line passes through the mean, 3, at the middle and so ends at 5.5.
RegressionLine LinearRegression(Values window)
{
    const auto n = static_cast<double>(window.size());
    const double middle = (n - 1) / 2;
    double moment = 0;
    for (std::size_t i = 0; i < window.size(); ++i)
        moment += (static_cast<double>(i) - middle) * window[i];
    const double slope = moment / (n * (n * n - 1) / 12);
    return {slope, Mean(window) + slope * middle};
}

// `part` picks which number of the line becomes the series, so FORCAST and SLOPE share this loop.
void Regression(SeriesData& result, const SeriesData& x, int n, double RegressionLine::*part)
{
    result.SetRange(x.begin + n - 1, x.end);
    result.Fill([&](int bar) { return LinearRegression(WindowAt(x.values, bar, n)).*part; });
}

double PercentChange(double previous, double price)
{
    constexpr double kSmallestPrice = 1e-7;
    // A previous price of zero, next to zero or below it gives 0 rather than a huge or infinite
    // change.
    return previous > kSmallestPrice ? (price - previous) * 100 / previous : 0;
}

Series PercentChanges(const SeriesData& prices)
{
    Series changes(prices.values.size());
    // The first bar has no earlier price to change from. This is why the callers start beta at bar
    // n and not n - 1: the window then covers the changes of bars 1 to n.
    for (int bar = 1; bar < prices.Size(); ++bar)
        changes[bar] = PercentChange(prices[bar - 1], prices[bar]);
    return changes;
}

void RollingBeta(SeriesData& result, const Series& changes, const Series& marketChanges, int n, bool withAlpha)
{
    result.Fill([&](int bar) {
        const Values own = WindowAt(changes, bar, n);
        const Values market = WindowAt(marketChanges, bar, n);
        const double ownMean = Mean(own);
        const double marketMean = Mean(market);
        double variance = 0;
        double covariance = 0;
        for (int i = 0; i < n; ++i) {
            variance += (market[i] - marketMean) * (market[i] - marketMean);
            covariance += (own[i] - ownMean) * (market[i] - marketMean);
        }
        // Neither sum is divided by n, as that would cancel out. Own changes of 2 and 4 against 1
        // and 2 give 1 / 0.5, a beta of 2, and an alpha of 3 - 1.5 * 2 = 0. A market that did not
        // vary counts as beta 1.
        const double beta = variance == 0 ? 1 : covariance / variance;
        return withAlpha ? ownMean - marketMean * beta : beta;
    });
}

std::vector<analysisdata> ReadComparedBars(const originalData& block, const Instrument& instrument)
{
    KDataRequest request = BarRequest(block, block.barCount());
    request.market = instrument.market;
    request.code = instrument.code;
    // Bars of several days, weeks or months are read as the single period instead. The shift needs
    // the two runs of Period values to be in the same order.
    if (block.period >= Period::NDays && block.period <= Period::NMonths) {
        request.period += Period::Day - Period::NDays;
        request.periodCount = 0;
    }
    KData data = read_KData(request);
    // Held back, the instrument is known: another market's of the same code is not it.
    if (data.bars.empty() && !data.heldBack) {
        request.market.clear();
        data = read_KData(request);
    }
    return std::move(data.bars);
}

void BetaAgainstInstrument(Call& call, int n, bool withAlpha)
{
    const auto& bars = call.block.bars;
    const auto other = ReadComparedBars(call.block, Instrument::Parse(call[1].text));
    // Stands as the start of the range if there is nothing to compare with or too few bars;
    // otherwise it is replaced below.
    call.result.begin = n - 1;
    if (other.empty() || n >= call.block.barCount())
        return;

    Series marketChanges(bars.size());
    // Walks both lists by date, moving on whichever is behind, or both when equal; each must
    // ascend. With own days 1, 2, 4 and the other's 1, 3, 4, day 4 gets the other's change from 3
    // to 4, and day 2, having no partner, is given none.
    for (std::size_t i = 0, k = 0; i < bars.size() && k < other.size();) {
        const int date = bars[i].date;
        const int otherDate = other[k].date;
        if (date == otherDate && i > 0 && k > 0)
            marketChanges[i] = PercentChange(other[k - 1].close, other[k].close);
        i += date <= otherDate;
        k += otherDate <= date;
    }
    call.result.SetRange(n, call.block.barCount() - 1);
    RollingBeta(call.result, PercentChanges(*call.data.GetBlockSeries(DataKind::Close)), marketChanges, n, withAlpha);
}

void BetaOfSeries(SeriesData& result, const SeriesData& a, const SeriesData& b, int n, bool withAlpha)
{
    result.TakeRange(a);
    result.Intersect(b);
    if (n > result.end)
        return;
    // The first change in the common range needs a price before it, so the first full window ends
    // n bars after the range's start.
    result.begin += n;
    RollingBeta(result, PercentChanges(a), PercentChanges(b), n, withAlpha);
}

}  // namespace

// DEVSQ is the plain sum of squares, STD and VAR divide it by n - 1, STDP and VARP by n. A
// function that is no deviation gives nothing.
std::optional<VarianceScale> VarianceScaleOf(Fn id, int n)
{
    switch (id) {
    case Fn::DevSq: return VarianceScale{1, false};
    case Fn::Std:
    case Fn::Var: return VarianceScale{n - 1.0, id == Fn::Std};
    case Fn::StdP:
    case Fn::VarP: return VarianceScale{static_cast<double>(n), id == Fn::StdP};
    default: return std::nullopt;
    }
}

// Two bars at a time for a deviation: the processor's square root of two rounds as that of one does, and the check that
// std::sqrt makes of each argument, for the error number, would keep the loop from being made vector code.
void ScaleVariances(std::span<double> values, int n, VarianceScale scale)
{
    // The incoming variances are already divided by n, so this undoes that and applies the wanted
    // divisor. For 1, 2, 3 the variance is 2/3: DEVSQ multiplies by 3 and gives 2, VAR by 3/2 and
    // gives 1.
    const double factor = n / scale.divisor;
    std::size_t i = 0;
    for (; scale.root && i + 2 <= values.size(); i += 2) {
        const __m128d variances = _mm_loadu_pd(&values[i]);
        _mm_storeu_pd(&values[i], _mm_sqrt_pd(_mm_mul_pd(variances, _mm_set1_pd(factor))));
    }
    // Takes the odd value left over from the pairs, or all of them when no root is wanted.
    for (; i < values.size(); ++i)
        values[i] = scale.root ? std::sqrt(values[i] * factor) : values[i] * factor;
}

void RunExpFunction_Statistics(Call& call)
{
    if (!call.Takes("sn"))
        return;
    SeriesData& result = call.result;
    const SeriesData& x = call.SeriesAt(0);
    const int n = call[1].Int();
    const int window = std::max(n, 1);
    switch (call.id) {
    case Fn::AveDev: return AveDev(result, x, window);
    case Fn::DevSq:
    case Fn::Std:
    case Fn::Var:
    case Fn::StdP:
    // The dereference relies on VarianceScaleOf knowing each of the five functions listed here;
    // one added here must be added there as well.
    case Fn::VarP: return SquaredDeviations(result, x, window, *VarianceScaleOf(call.id, n));
    case Fn::Forcast: return Regression(result, x, std::max(n, kShortestRegression), &RegressionLine::latest);
    case Fn::Slope: return Regression(result, x, std::max(n, kShortestRegression), &RegressionLine::slope);
    default: return;
    }
}

void RunExpFunction_Covariance(Call& call)
{
    // A length of 0 or less stands for the default.
    const auto length = [](const Value& n) { return n.Int() > 0 ? n.Int() : kDefaultBetaLength; };
    if ((call.id == Fn::Alpha || call.id == Fn::Beta) && call.Takes("nt"))
        BetaAgainstInstrument(call, length(call[0]), call.id == Fn::Alpha);
    else if ((call.id == Fn::Alpha2 || call.id == Fn::Beta2) && call.Takes("ssn"))
        BetaOfSeries(call.result, call.SeriesAt(0), call.SeriesAt(1), length(call[2]), call.id == Fn::Alpha2);
}

}  // namespace tt::formula

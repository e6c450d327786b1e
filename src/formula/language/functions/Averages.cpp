// The reference functions that average, sum, shift and compare with earlier bars.

#include "formula/language/engine/SystemData.h"
#include "formula/language/functions/Call.h"
#include "formula/language/functions/Windows.h"
#include "frameworkapi/quoteengine/Security.h"

#include <numeric>

namespace tt::formula {
namespace {

// Its result's values are not set (see PrepareResult): it writes every bar, zeros outside its range.
void Ma(SeriesData& result, const SeriesData& x, int n)
{
    if (n < 1 || x.end + 1 < n || x.Empty()) {
        std::ranges::fill(result.values, 0.0);
        return result.Invalidate();
    }
    MovingAverage(x.Valid(), n, result.Over(x));
    StartAt(result, std::min(x.begin + n - 1, x.end));
    std::fill(result.values.begin() + std::clamp(x.end + 1, 0, result.Size()), result.values.end(), 0.0);
}

void Ma(SeriesData& result, const SeriesData& x, const SeriesData& n)
{
    result.Intersect(x);
    result.Intersect(n);
    result.Fill([&](int bar) {
        const int first = std::max(bar - Truncate(n[bar]) + 1, x.begin);
        if (first > bar)
            return result.Before(bar);
        return std::accumulate(&x.values[first], &x.values[bar] + 1, 0.0) / (bar - first + 1);
    });
}

// The first bar only seeds the average, and is left out of its range. The result may be the series itself, or a new
// one whose values are not set (see PrepareResult): its bars outside the series' range become zeros.
void SmoothedEdges(SeriesData& result, const SeriesData& x)
{
    std::fill_n(result.values.begin(), std::clamp(x.begin, 0, result.Size()), 0.0);
    std::fill(result.values.begin() + std::clamp(x.end + 1, 0, result.Size()), result.values.end(), 0.0);
    result.SetRange(x.begin + 1, result.Size() - 1);
}

void Smoothed(SeriesData& result, const SeriesData& x, double factor)
{
    if (!x.Empty())
        Smooth(x.Valid(), factor, x[x.begin], result.Over(x));
    SmoothedEdges(result, x);
}

// A smoothing that computes nothing leaves no valid bar, and zeros, also where it was given its series as the result.
void NothingSmoothed(SeriesData& result)
{
    std::ranges::fill(result.values, 0.0);
    result.SetRange(result.Size(), result.Size() - 1);
}

void SmoothedPerBar(SeriesData& result, const SeriesData& x, int first, int last, auto factorAt)
{
    for (int bar = first; bar <= last; ++bar)
        result[bar] = bar == first ? x[bar] : std::lerp(result[bar - 1], x[bar], factorAt(bar));
}

void Sma(SeriesData& result, const SeriesData& x, std::span<const Value> lengths)
{
    if (const auto factor = SmoothingFactor(Fn::Sma, lengths))
        return Smoothed(result, x, *factor);
    NothingSmoothed(result);
}

void Ema(SeriesData& result, const SeriesData& x, const Value& n)
{
    if (n.IsNumber())
        return Smoothed(result, x, *SmoothingFactor(Fn::Ema, std::span(&n, 1)));
    SmoothedPerBar(result, x, x.begin, x.end, [&](int bar) { return ExponentialFactor(n[bar]); });
    result.begin = x.begin + 1;
}

void Dma(SeriesData& result, const SeriesData& x, const Value& weight)
{
    if (weight.IsSeries()) {
        result.TakeRange(x);
        result.Intersect(*weight.series);
        SmoothedPerBar(result, x, result.begin, result.end,
                       [&](int bar) { return weight[bar] < 1 ? std::max(weight[bar], 0.0) : 1.0; });
    } else if (weight.number < 1) {
        Smoothed(result, x, std::max(weight.number, 0.0));
        result.begin = x.begin;
    } else {
        result.Invalidate();
    }
}

void Wma(SeriesData& result, const SeriesData& x, int n)
{
    if (n < 1)
        return result.Invalidate();
    WeightedAverage(x.Valid(), n, result.Over(x));
    StartAt(result, x.begin + n);
}

void Wma(SeriesData& result, const SeriesData& x, const SeriesData& lengths)
{
    result.begin = x.begin;
    for (int bar = x.begin; bar <= x.end; ++bar) {
        const int n = Truncate(lengths[bar]);
        double sum = 0;
        double weights = 0;
        for (int back = 0; back < n && back <= bar; ++back) {
            sum += (n - back) * x[bar - back];
            weights += n - back;
        }
        result[bar] = n > 0 ? sum / weights : result.Before(bar);
        if (n <= 0 && result.begin == x.begin)
            result.begin = bar;
    }
}

void Tma(SeriesData& result, const SeriesData& x, int previousWeight, int weight)
{
    result[0] = weight * x[0];
    result.begin = x.begin + 1;
    for (int bar = result.begin; bar <= x.end; ++bar)
        result[bar] = previousWeight * result[bar - 1] + weight * x[bar];
}

void Sum(SeriesData& result, const SeriesData& x, const Value& n)
{
    result.Intersect(x);
    if (n.IsSeries()) {
        result.Intersect(*n.series);
        const auto lengthAt = [&](int bar) {
            return n[bar] == 0 ? std::nullopt : std::optional(Truncate(std::ceil(n[bar])));
        };
        return FoldWindows(result, x, lengthAt, 0, std::plus());
    }
    MovingSum(x.Valid(), WindowOrAll(n.Int(), x), result.Over(x));
    if (n.Int() >= 1 && !x.Empty())
        StartAt(result, std::min(x.begin + n.Int() - 1, x.end));
}

void Ref(SeriesData& result, const SeriesData& x, const Value& n)
{
    if (n.IsSeries()) {
        result.TakeRange(x);
        return result.Fill([&](int bar) {
            const int from = std::max(Truncate(bar - n[bar]), x.begin);
            return from <= x.end ? x[from] : 0;
        });
    }
    // The result's values are not set (see PrepareResult): the bars that take no earlier one are zeros.
    const int back = n.Int();
    if (back < 0 || back > x.end) {
        std::ranges::fill(result.values, 0.0);
    } else {
        std::fill_n(result.values.begin(), back, 0.0);
        std::copy_n(x.values.begin(), x.end - back + 1, result.values.begin() + back);
        std::fill(result.values.begin() + x.end + 1, result.values.end(), 0.0);
    }
    result.begin = back;
}

void RefX(SeriesData& result, const SeriesData& x, int ahead)
{
    if (ahead < 0)
        return;
    for (int bar = ahead; bar <= x.end; ++bar)
        result[bar - ahead] = x[bar];
    result.SetRange(std::max(result.begin - (ahead - 1), 0), std::max(result.end - (ahead - 1), 0));
}

void BackSet(SeriesData& result, const SeriesData& x, int back)
{
    for (int bar = back; back >= 0 && bar <= x.end; ++bar)
        result[bar - back] = x[bar] != 0;
}

// The change from `base` in percent; without a base, the previous bar's result.
double Change(const SeriesData& result, int bar, double value, double base)
{
    return base == 0 ? result.Before(bar) : (value - base) * 100 / base;
}

void Markup(SeriesData& result, std::span<const analysisdata> bars, int priceNumber, int n)
{
    const auto field = static_cast<PriceField>(priceNumber);
    const auto price = PriceMember(field == PriceField::ChartPrice ? PriceField::Close : field);
    result.SetRange(1, static_cast<int>(bars.size()) - 1);
    result.Fill([&](int bar) { return Change(result, bar, bars[bar].*price, bars[std::max(bar - n, 0)].close); });
}

void Rise(SeriesData& result, const SeriesData& x, int n)
{
    result.SetRange(x.begin + 1, x.end);
    result.Fill([&](int bar) { return Change(result, bar, x[bar], x[std::max(bar - n, x.begin)]); });
}

void Swing(SeriesData& result, const SeriesData& a, const SeriesData& b, int n)
{
    result.Intersect(a);
    result.Intersect(b);
    Series higher;
    Series lower;
    for (int bar = result.begin; bar <= result.end; ++bar) {
        higher.push_back(std::max(a[bar], b[bar]));
        lower.push_back(std::min(a[bar], b[bar]));
    }
    const Series high = Over(Highest, higher, WindowOrAll(n, result));
    const Series low = Over(Lowest, lower, WindowOrAll(n, result));
    result.Fill([&](int bar) { return Change(result, bar, high[bar - result.begin], low[bar - result.begin]); });
}

// Prices are compared in whole ten-thousandths, and the limit is rounded to the security's price step.
void IsStop(SeriesData& result, const originalData& block, SystemData& data, double percent)
{
    constexpr double kNearLimit = 0.005;
    if (block.period != Period::Day || block.barCount() < 2)
        return;
    const stock_hq& quote = data.QuoteRecord();
    const double step = PriceStep(quote.code.empty() ? block.priceDecimals : quote.decimals);
    const double limit = std::abs(percent) / 100;
    const auto closeAt = [&](int bar) { return std::trunc((block.bars[bar].close + 0.00005) * kPriceScale); };

    result.SetRange(1, block.barCount() - 1);
    result.Fill([&](int bar) {
        const double previous = closeAt(bar - 1);
        const double close = closeAt(bar);
        if (close == 0 || previous == 0 || close == previous)
            return 0;
        const int direction = close > previous ? 1 : -1;
        const double limitPrice = std::trunc(previous + direction * previous * limit + std::trunc(step / 2));
        const bool nearLimit = direction * (close - previous) / previous > limit - kNearLimit;
        return nearLimit && std::trunc(close / step) == std::trunc(limitPrice / step) ? direction : 0;
    });
}

}  // namespace

void SmoothTogether(SeriesData& resultA, const SeriesData& a, double factorA, SeriesData& resultB, const SeriesData& b,
                    double factorB)
{
    if (a.Empty() || b.Empty()) {
        Smoothed(resultA, a, factorA);
        return Smoothed(resultB, b, factorB);
    }
    SmoothTwo(a.Valid(), factorA, a[a.begin], resultA.Over(a), b.Valid(), factorB, b[b.begin], resultB.Over(b));
    SmoothedEdges(resultA, a);
    SmoothedEdges(resultB, b);
}

std::optional<double> SmoothingFactor(Fn id, std::span<const Value> lengths)
{
    if (lengths.empty() || !lengths[0].IsNumber())
        return std::nullopt;
    if (id == Fn::Ema)
        return ExponentialFactor(lengths[0].Int());
    if (id != Fn::Sma || lengths.size() < 2 || !lengths[1].IsNumber())
        return std::nullopt;
    const int n = lengths[0].Int(), weight = lengths[1].Int();
    if (n <= weight || n == 0)
        return std::nullopt;
    return static_cast<double>(weight) / n;
}

void RunExpFunction_Reference(Call& call)
{
    SeriesData& result = call.result;
    if (call.id == Fn::Markup && call.Takes("nn"))
        return Markup(result, call.block.bars, call[0].Int(), std::max(call[1].Int(), 1));
    if (call.id == Fn::IsStop && call.Takes("n"))
        return IsStop(result, call.block, call.data, call[0].number);
    if (!call.Takes("s"))
        return;

    const SeriesData& x = call.SeriesAt(0);
    const Value& n = call[1];
    const auto when = [&](Fn id, std::string_view kinds) { return call.id == id && call.Takes(kinds); };
    if (when(Fn::Ma, "sn"))
        Ma(result, x, n.Int());
    else if (when(Fn::Ma, "ss"))
        Ma(result, x, *n.series);
    else if (when(Fn::Sma, "snn"))
        Sma(result, x, call.arguments.subspan(1));
    else if (when(Fn::Ema, "sx"))
        Ema(result, x, n);
    else if (when(Fn::Dma, "sx"))
        Dma(result, x, n);
    else if (when(Fn::Wma, "sn"))
        Wma(result, x, n.Int());
    else if (when(Fn::Wma, "ss"))
        Wma(result, x, *n.series);
    else if (when(Fn::Tma, "snn"))
        Tma(result, x, n.Int(), call[2].Int());
    else if (when(Fn::Sum, "sx"))
        Sum(result, x, n);
    else if (when(Fn::Ref, "sx"))
        Ref(result, x, n);
    else if (when(Fn::RefX, "sn"))
        RefX(result, x, n.Int());
    else if (when(Fn::BackSet, "sn"))
        BackSet(result, x, n.Int());
    else if (when(Fn::Rise, "sn"))
        Rise(result, x, std::max(n.Int(), 1));
    else if (when(Fn::Swing, "ssn"))
        Swing(result, x, *n.series, call[2].Int());
    else
        RunExpFunction_Counts(call);
}

}  // namespace tt::formula

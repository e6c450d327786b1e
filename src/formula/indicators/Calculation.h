#pragma once

#include "formula/api/Indicators.h"
#include "formula/series/Windows.h"
#include "frameworkapi/quoteengine/Security.h"

#include <cmath>
#include <functional>
#include <optional>
#include <type_traits>

namespace tt::formula {

/// Quantities up to this count as nothing.
inline constexpr double kEpsilon = 1e-7;
/// The longest window that the parameter editors offer.
inline constexpr int kLongestWindow = 9999;
/// For parameters without an upper bound.
inline constexpr int kUnbounded = 1'000'000;

/// The quotient, or nothing when the divisor is as good as 0.
inline std::optional<double> Divide(double dividend, double divisor)
{
    return std::abs(divisor) > kEpsilon ? std::optional(dividend / divisor) : std::nullopt;
}

/// The quotient, or nothing unless the divisor is positive.
inline std::optional<double> DividePositive(double dividend, double divisor)
{
    return divisor > kEpsilon ? std::optional(dividend / divisor) : std::nullopt;
}

/// One run of an indicator: its parameters, its inputs as series, and lines that are always safe to write.
class Calculation {
public:
    explicit Calculation(originalData& record) : data(record), bars(record.bars), count(record.barCount()) {}

    originalData& data;
    const std::span<const analysisdata> bars;
    const int count;

    SecurityClass Class() const { return ClassOf(data.securityType); }
    bool IsIndex() const { return Class() == SecurityClass::Index; }
    bool HasCapital() const { return data.barsGb.size() >= bars.size(); }
    bool HasReports() const { return data.barsBb.size() >= bars.size(); }

    /// Parameter `k` as a window length or the like.
    int Parameter(int k) const;
    /// Writes parameter `k` back, so that the chart shows the value used.
    int Store(int k, int value);
    /// Parameter `k`, replaced in the record by `fallback` when it is out of range.
    int Repair(int k, int least, int most, int fallback);
    /// As `Repair`, but 0 is left alone: it switches a line off.
    int RepairUnlessOff(int k, int least, int most, int fallback);
    /// Parameter `k`, or for this run only `fallback` when it is out of range.
    int ParameterOr(int k, int least, int most, int fallback) const;

    /// The series of `value(bar)`, a function or a member.
    template <class Value>
    Series Column(Value value) const
    {
        if constexpr (std::is_same_v<Value, double analysisdata::*>) {
            if (const auto kept = data.bars.ColumnOnceAskedAgain(value))
                return Series(kept->begin(), kept->end());
        }
        return Each([&](int i) { return static_cast<double>(std::invoke(value, bars[i])); });
    }
    /// The series of `value(i)` from bar `first` on, 0 before.
    template <class Value>
    Series Each(Value value, int first = 0) const
    {
        Series series(count);
        for (int i = first; i < count; ++i)
            series[i] = value(i);
        return series;
    }
    /// The price that the user chose to compute from.
    Series Prices() const { return Column(PriceMember(data.priceField)); }
    /// `use(at)`, where `at(i)` reads that price where it lies, in the bars or the column that they keep of it. Cheaper
    /// than `Prices()` for a single pass.
    template <class Use>
    void WithPrices(Use use) const
    {
        data.bars.ReadField(PriceMember(data.priceField), use);
    }
    Series Highs() const { return Column(&analysisdata::high); }
    Series Lows() const { return Column(&analysisdata::low); }
    Series Volumes() const { return Column(&analysisdata::volume); }
    /// The bar's range, widened to the previous close.
    Series TrueRanges() const;

    /// Whether the caller gave line `k` room for every bar.
    bool Wants(int k) const { return std::ssize(data.series[k].values) >= std::max(count, 1); }
    /// A value per bar of line `k`; scratch when the caller does not want it.
    std::span<double> Line(int k);
    int& Begin(int k) { return data.series[k].begin; }
    int& End(int k) { return data.series[k].end; }

    /// Sets line `k` to `value(i)` from bar `first` on. Where that is nothing, the line stays level.
    template <class Value>
    void Write(int k, int first, Value value)
    {
        const std::span<double> line = Line(k);
        for (int i = first; i < count; ++i)
            line[i] = std::optional<double>(value(i)).value_or(i > 0 ? line[i - 1] : 0);
    }
    /// Sets line `k` to `values` from bar `first` on.
    void Copy(int k, Values values, int first = 0);
    /// Makes line `k` show at bar i + 1 what bar i gives, one bar past the last where there is room.
    void CopyAhead(int k, Values values);

    /// Makes line `k` the `m`-bar average of line `source` from bar `start` on.
    void Average(int k, int m, int start, int source = 0);
    /// Makes lines 1 to `lines` averages of line 0, over those parameters from `firstParameter` on that are positive.
    void Averages(int firstParameter, int lines = 5);

private:
    static constexpr int kMostLines = 8;
    std::array<Series, kMostLines> m_scratch;
};

/// The highest high and lowest low of a window.
struct PriceRange {
    PriceRange(const Calculation& calc, int n) : high(Over(Highest, calc.Highs(), n)), low(Over(Lowest, calc.Lows(), n))
    {
    }

    double Width(int i) const { return high[i] - low[i]; }

    Series high;
    Series low;
};

}  // namespace tt::formula

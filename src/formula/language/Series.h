#pragma once

// The values that expressions have while a formula runs.

#include "formula/api/LineValues.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tt::formula {

/// Bounds whole numbers, so that sums of bar indexes and window lengths cannot overflow.
inline constexpr int kFarthest = 1 << 28;

/// A number as a count, index, date or colour: truncated toward zero, and 0 when it is no number.
inline int Truncate(double number)
{
    return std::isnan(number) ? 0 : static_cast<int>(std::clamp<double>(number, -kFarthest, kFarthest));
}

/// The source of a series that has one value for each bar of the formula's own block.
inline constexpr int kOwnBars = 0;

/// A series' values are stored as a line's, so that a line can take them.
using SeriesValues = LineValues;

/// The values that a line holds behind its last bar, into which it can be shifted. A series made for a result keeps
/// room for them, so that a line takes its values as they are.
inline constexpr int kLineRoom = 264;

/// `count` values, unset, with room behind them for a line.
inline SeriesValues ValuesWithRoom(int count)
{
    SeriesValues values;
    if (count > 0) {
        values.reserve(static_cast<std::size_t>(count + kLineRoom));
        values.resize(static_cast<std::size_t>(count));
    }
    return values;
}

/// A value for each bar, valid from `begin` to `end` inclusive. Between operations `begin` is never
/// negative and `end` lies inside `values`, so a loop over the range needs no further check.
struct VQExpressions_Data {
    int source = kOwnBars;  // whose bars it counts; see SystemData
    int begin = 0;
    int end = -1;
    SeriesValues values;

    double operator[](int bar) const { return values[static_cast<std::size_t>(bar)]; }
    double& operator[](int bar) { return values[static_cast<std::size_t>(bar)]; }

    int Size() const { return static_cast<int>(values.size()); }
    int Length() const { return std::max(end - begin + 1, 0); }
    bool Empty() const { return end < begin; }

    /// The values of the bars that are valid in `range`.
    std::span<const double> Over(const VQExpressions_Data& range) const
    {
        return range.Empty() ? std::span<const double>() : std::span(values).subspan(range.begin, range.Length());
    }
    std::span<double> Over(const VQExpressions_Data& range)
    {
        return range.Empty() ? std::span<double>() : std::span(values).subspan(range.begin, range.Length());
    }
    std::span<const double> Valid() const { return Over(*this); }
    std::span<double> Valid() { return Over(*this); }

    void SetRange(int first, int last)
    {
        begin = first;
        end = last;
    }
    void TakeRange(const VQExpressions_Data& other) { SetRange(other.begin, other.end); }
    void Intersect(const VQExpressions_Data& other)
    {
        SetRange(std::max(begin, other.begin), std::min(end, other.end));
    }
    void Invalidate() { begin = end + 1; }

    /// Restores the promise about `begin` and `end`.
    void ClampRange() { SetRange(std::clamp(begin, 0, kFarthest), std::clamp(end, -1, Size() - 1)); }

    /// Sets each valid bar to `valueAt(bar)`, in order.
    template <class ValueAt>
    void Fill(ValueAt valueAt)
    {
        for (int bar = begin; bar <= end; ++bar)
            (*this)[bar] = valueAt(bar);
    }

    /// The bars that FillEach takes at a time.
    static constexpr int kBlockOfBars = 16;

    /// As Fill, for a value that each bar has of its own: `valueAt(bar)` may read this series at `bar` but at no
    /// other bar. The bars go in blocks of a fixed length, which the compiler turns into vector code.
    template <class ValueAt>
    void FillEach(ValueAt valueAt)
    {
        double* const out = values.data();
        int bar = begin;
        for (; bar + kBlockOfBars <= end + 1; bar += kBlockOfBars) {
#pragma GCC ivdep
            for (int i = bar; i < bar + kBlockOfBars; ++i)
                out[i] = valueAt(i);
        }
        for (; bar <= end; ++bar)
            out[bar] = valueAt(bar);
    }

    /// Sets the bars outside the range to 0, as in a series made for a result.
    void ZeroOutside()
    {
        const auto first = values.begin() + std::clamp(begin, 0, Size());
        std::fill(values.begin(), first, 0.0);
        std::fill(first + std::clamp(Length(), 0, static_cast<int>(values.end() - first)), values.end(), 0.0);
    }

    /// The value of the bar before, or 0 at bar 0.
    double Before(int bar) const
    {
        return bar > 0 ? (*this)[bar - 1] : 0;
    }
};
using SeriesData = VQExpressions_Data;

/// Series are shared between caches, variables and operands; call Unshare before changing one.
using SharedSeries = std::shared_ptr<SeriesData>;

/// A series of `count` valid zeros.
inline SharedSeries SizeSeries(int count, int source = kOwnBars)
{
    SharedSeries series = std::make_shared<SeriesData>(SeriesData{source, 0, count - 1, ValuesWithRoom(count)});
    std::ranges::fill(series->values, 0.0);
    return series;
}

/// A series of `count` valid bars whose values are not set yet, for a result that is written at every bar.
inline SharedSeries UnsetSeries(int count, int source = kOwnBars)
{
    return std::make_shared<SeriesData>(SeriesData{source, 0, count - 1, ValuesWithRoom(count)});
}

/// Makes the series the holder's own, copying it only if someone else holds it too.
inline SeriesData& Unshare(SharedSeries& series)
{
    if (series.use_count() > 1)
        series = std::make_shared<SeriesData>(*series);
    return *series;
}

/// Makes the first `count` bars readable; added ones are 0 and outside the range.
inline void EnsureSeriesStorage(SharedSeries& series, int count)
{
    if (series->Size() < count)
        Unshare(series).values.resize(static_cast<std::size_t>(count), 0.0);
}

/// The value of an expression or a variable.
struct Value {
    enum class Kind {
        Nothing,    // nothing is stored or shown
        Drawing,    // a named drawing call: it takes an output slot and leaves it empty
        DrawnLine,  // DRAWLINE: its output is made from the block's segments
        Number,
        Text,
        Series,
    };

    Kind kind = Kind::Nothing;
    double number = 0;
    std::string text;
    SharedSeries series;

    static Value Of(double number) { return {.kind = Kind::Number, .number = number}; }
    static Value Of(std::string text) { return {.kind = Kind::Text, .text = std::move(text)}; }
    static Value Of(SharedSeries series) { return {.kind = Kind::Series, .series = std::move(series)}; }

    bool IsNumber() const { return kind == Kind::Number; }
    bool IsText() const { return kind == Kind::Text; }
    bool IsSeries() const { return kind == Kind::Series; }

    /// The series' value at a bar; a number is the same on every bar.
    double operator[](int bar) const { return series ? (*series)[bar] : number; }

    /// The number truncated; 0 for a series.
    int Int() const { return Truncate(number); }

    /// The value at the last valid bar, or the number.
    double Latest() const { return series && series->end >= 0 ? (*series)[series->end] : number; }
};

}  // namespace tt::formula

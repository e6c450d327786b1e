#include "formula/language/engine/Operators.h"

#include "formula/series/Windows.h"

#include <cstdint>
#include <functional>

namespace tt::formula {
namespace {

// Hands the operator to `use` as a function object, so that each gets a tight loop of its own.
void WithFunction(Operator op, auto use)
{
    // clang-format off
    switch (op) {
    case Operator::Add: return use(std::plus());
    case Operator::Subtract: return use(std::minus());
    case Operator::Multiply: return use(std::multiplies());
    case Operator::Divide: return use(std::divides());
    case Operator::Greater: return use(std::greater());
    case Operator::Less: return use(std::less());
    case Operator::Equal: return use(std::equal_to());
    case Operator::GreaterOrEqual: return use(std::greater_equal());
    case Operator::LessOrEqual: return use(std::less_equal());
    case Operator::NotEqual: return use(std::not_equal_to());
    case Operator::And: return use([](double a, double b) { return a != 0 && b != 0; });
    case Operator::Or: return use([](double a, double b) { return a != 0 || b != 0; });
    }
    // clang-format on
}

// Whether a whole block of bars from `first` on has a 0 divisor: every one compared, two at a time, without stopping at
// the first.
bool HasZeroDivisor(auto rightAt, int first)
{
    using Pair = double __attribute__((vector_size(16)));
    using Mask = std::int64_t __attribute__((vector_size(16)));
    Mask zero{};
    for (int bar = first; bar < first + SeriesData::kBlockOfBars; bar += 2) {
        const Pair divisors = {rightAt(bar), rightAt(bar + 1)};
        zero |= divisors == 0;
    }
    return (zero[0] | zero[1]) != 0;
}

// A bar divided by 0 repeats the result of the bar before. Whole blocks of bars without a 0 divisor, nearly all of
// them, divide in vector code. Each quotient is taken on by `then`, as an operation with a number after the division
// would take it: a repeated bar within the range has been taken on already, the one before the range has not.
void Divide(SeriesData& result, auto leftAt, auto rightAt, auto then)
{
    constexpr int kBlock = SeriesData::kBlockOfBars;
    double* const out = result.values.data();
    for (int first = result.begin; first <= result.end; first += kBlock) {
        if (first + kBlock <= result.end + 1 && !HasZeroDivisor(rightAt, first)) {
#pragma GCC ivdep
            for (int bar = first; bar < first + kBlock; ++bar)
                out[bar] = then(leftAt(bar) / rightAt(bar));
            continue;
        }
        for (int bar = first; bar <= std::min(first + kBlock - 1, result.end); ++bar) {
            if (rightAt(bar) != 0)
                out[bar] = then(leftAt(bar) / rightAt(bar));
            else
                out[bar] = bar == result.begin ? then(out[std::max(bar - 1, 0)]) : out[bar - 1];
        }
    }
}

void Divide(SeriesData& result, auto leftAt, auto rightAt)
{
    Divide(result, leftAt, rightAt, std::identity());
}

void Apply(SeriesData& result, Operator op, auto leftAt, auto rightAt)
{
    if (op == Operator::Divide) {
        Divide(result, leftAt, rightAt);
        return;
    }
    WithFunction(op,
                 [&](auto function) { result.FillEach([&](int bar) { return function(leftAt(bar), rightAt(bar)); }); });
    if (op == Operator::And)
        std::fill_n(result.values.begin(), std::min(result.begin, result.Size()), 0.0);
}

// Gives a new result the series' own values at the bars outside the result's range.
void CopyOutside(const SeriesData& series, SeriesData& result)
{
    const int first = std::clamp(result.begin, 0, series.Size());
    const int end = std::clamp(result.end + 1, first, series.Size());
    std::copy_n(series.values.begin(), first, result.values.begin());
    std::copy(series.values.begin() + end, series.values.end(), result.values.begin() + end);
}

// The result of an operation on a series that others hold too, over the bars of `range`: a new series that has the
// series' own values at the other bars, as a copy of it would. The operation reads the series where it is, rather
// than from a copy made first.
SharedSeries Apart(const SeriesData& series, const SeriesData& range, Operator op, auto leftAt, auto rightAt)
{
    SharedSeries result = UnsetSeries(series.Size(), series.source);
    result->TakeRange(range);
    CopyOutside(series, *result);
    WithFunction(
        op, [&](auto function) { result->FillEach([&](int bar) { return function(leftAt(bar), rightAt(bar)); }); });
    return result;
}

// Division reads the result of the bar before, and AND clears the bars before the range: those go the long way.
bool MadeApart(Operator op)
{
    return op != Operator::Divide && op != Operator::And;
}

auto BarsOf(const SeriesData& series)
{
    return [values = series.values.data()](int bar) { return values[bar]; };
}

auto Constant(double number)
{
    return [number](int) { return number; };
}

// Where only one of the two series is valid, that one decides.
SharedSeries EitherOf(const SeriesData& a, const SeriesData& b)
{
    const auto holds = [](const SeriesData& x, int bar) { return bar >= x.begin && bar <= x.end && x[bar] != 0; };
    SharedSeries result = SizeSeries(std::max(a.Size(), b.Size()), a.source);
    result->SetRange(std::min(a.begin, b.begin), std::max(a.end, b.end));
    result->Fill([&](int bar) { return holds(a, bar) || holds(b, bar); });
    return result;
}

// A series that nobody else holds takes the result in its place; division reads the result's bar before, and gets a
// series of its own.
SharedSeries NumberWithSeries(double number, Operator op, SharedSeries series)
{
    SharedSeries result;
    if (series.use_count() == 1 && op != Operator::Divide) {
        result = series;
        result->ZeroOutside();
    } else {
        result = SizeSeries(series->Size(), series->source);
        result->TakeRange(*series);
    }
    Apply(*result, op, Constant(number), BarsOf(*series));
    if (op == Operator::Or)
        result->begin = 0;
    return result;
}

// The two operations one after the other would work over the left series where nobody else holds it, or a new one,
// narrowed to the bars where both series are valid; with the number first the second clears the bars outside them,
// with the number after they keep the left series' values.
SharedSeries JoinedWithNumber(double number, Operator op, const SharedSeries& left, Operator inner,
                              const SeriesData& right, bool numberFirst)
{
    SharedSeries result = left.use_count() == 1 ? left : UnsetSeries(left->Size(), left->source);
    result->TakeRange(*left);
    result->Intersect(right);
    if (numberFirst)
        result->ZeroOutside();
    else if (result != left)
        CopyOutside(*left, *result);
    const auto a = BarsOf(*left), b = BarsOf(right);
    WithArithmetic(inner, [&](auto within) {
        WithArithmetic(op, [&](auto outer) {
            if (numberFirst)
                result->FillEach([&](int bar) { return outer(number, within(a(bar), b(bar))); });
            else
                result->FillEach([&](int bar) { return outer(within(a(bar), b(bar)), number); });
        });
    });
    return result;
}

// A / B * N and the like: the division over the left series where nobody else holds it, or a copy, as Combine divides,
// and the number taken on in the same pass.
SharedSeries QuotientWithNumber(double number, Operator op, SharedSeries left, const SeriesData& right)
{
    SeriesData& result = Unshare(left);
    result.Intersect(right);
    WithArithmetic(op, [&](auto outer) {
        Divide(result, BarsOf(result), BarsOf(right), [&](double quotient) { return outer(quotient, number); });
    });
    return left;
}

}  // namespace

bool IsArithmetic(Operator op)
{
    return op == Operator::Add || op == Operator::Subtract || op == Operator::Multiply;
}

TT_WITH_AVX2 Value CombineWithNumber(Value number, Operator op, Value left, Operator inner, Value right,
                                     bool numberFirst)
{
    if (number.IsNumber() && left.IsSeries() && right.IsSeries() && left.series->source == right.series->source &&
        IsArithmetic(op)) {
        if (IsArithmetic(inner))
            return Value::Of(JoinedWithNumber(number.number, op, left.series, inner, *right.series, numberFirst));
        if (inner == Operator::Divide && !numberFirst)
            return Value::Of(QuotientWithNumber(number.number, op, std::move(left.series), *right.series));
    }
    Value joined = Combine(std::move(left), inner, std::move(right));
    return numberFirst ? Combine(std::move(number), op, std::move(joined))
                       : Combine(std::move(joined), op, std::move(number));
}

TT_WITH_AVX2 Value Combine(Value left, Operator op, Value right)
{
    if (left.IsText() || right.IsText())
        return Value::Of(left.text + right.text);
    if (op == Operator::Divide && right.IsNumber() && right.number == 0)
        return left;

    if (left.IsNumber() && right.IsNumber()) {
        WithFunction(op, [&](auto function) { left.number = function(left.number, right.number); });
    } else if (left.IsNumber()) {
        return Value::Of(NumberWithSeries(left.number, op, std::move(right.series)));
    } else if (right.IsNumber()) {
        if (left.series.use_count() > 1 && MadeApart(op))
            return Value::Of(Apart(*left.series, *left.series, op, BarsOf(*left.series), Constant(right.number)));
        SeriesData& result = Unshare(left.series);
        Apply(result, op, BarsOf(result), Constant(right.number));
    } else if (op == Operator::Or) {
        return Value::Of(EitherOf(*left.series, *right.series));
    } else {
        if (left.series.use_count() > 1 && MadeApart(op)) {
            SeriesData range = {.begin = left.series->begin, .end = left.series->end};
            range.Intersect(*right.series);
            return Value::Of(Apart(*left.series, range, op, BarsOf(*left.series), BarsOf(*right.series)));
        }
        SeriesData& result = Unshare(left.series);
        result.Intersect(*right.series);
        Apply(result, op, BarsOf(result), BarsOf(*right.series));
    }
    return left;
}

}  // namespace tt::formula

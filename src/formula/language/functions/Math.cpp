// Arithmetic functions: a series for a series argument, a number for numbers.

#include "formula/language/functions/Call.h"
#include "formula/series/Windows.h"

#include <random>

namespace tt::formula {
namespace {

// Hands the function to `use` as a function object, so that each gets a tight loop of its own; a function of another
// kind is not handed. CEILING and FLOOR are not the textbook's: users' formulas rely on these very values.
void WithUnaryFunction(Fn id, auto use)
{
    // clang-format off
    switch (id) {
    case Fn::Abs: return use([](double x) { return std::abs(x); });
    case Fn::Ceiling: return use([](double x) { return std::trunc(x); });
    case Fn::Floor: return use([](double x) { return std::trunc(x > 0 ? x : x - 0.5); });
    case Fn::IntPart: return use([](double x) { return std::trunc(x); });
    case Fn::Round: return use([](double x) { return std::trunc(x > 0 ? x + 0.5 : x - 0.5); });
    case Fn::FracPart: return use([](double x) { return x - std::trunc(x); });
    case Fn::Sin: return use([](double x) { return std::sin(x); });
    case Fn::Cos: return use([](double x) { return std::cos(x); });
    case Fn::Tan: return use([](double x) { return std::tan(x); });
    case Fn::Asin: return use([](double x) { return std::asin(x); });
    case Fn::Acos: return use([](double x) { return std::acos(x); });
    case Fn::Atan: return use([](double x) { return std::atan(x); });
    case Fn::Sqrt: return use([](double x) { return std::sqrt(x); });
    case Fn::Exp: return use([](double x) { return std::exp(x); });
    case Fn::Ln: return use([](double x) { return std::log(x); });
    case Fn::Log: return use([](double x) { return std::log10(x); });
    case Fn::Sgn: return use([](double x) { return static_cast<double>((x > 0) - (x < 0)); });
    case Fn::Reverse: return use([](double x) { return -x; });
    default: return;
    }
    // clang-format on
}

// Adding 0 turns -0 into 0, which would otherwise be shown as "-0.00".
std::optional<double> Unary(Call& call, auto value)
{
    const Value& x = call[0];
    if (!x.IsSeries())
        return value(x.number) + 0.0;
    call.result.Intersect(*x.series);
    const double* const values = x.series->values.data();
    call.result.FillEach([&](int bar) { return value(values[bar]) + 0.0; });
    return std::nullopt;
}

/// Calls `use` with the argument as a function of the bar, so that a loop over the bars does not ask each time
/// whether it is a series or a number.
void WithBarValues(const Value& x, auto use)
{
    if (x.series)
        use([values = x.series->values.data()](int bar) { return values[bar]; });
    else
        use([number = x.number](int) { return number; });
}

// Of two series only MAX heeds the range of the second.
std::optional<double> Binary(Call& call, auto value)
{
    const Value& a = call[0];
    const Value& b = call[1];
    if (a.IsSeries())
        call.result.Intersect(*a.series);
    if (b.IsSeries() && (!a.IsSeries() || call.id == Fn::Max))
        call.result.Intersect(*b.series);
    if (!a.IsSeries() && !b.IsSeries() && call.id != Fn::Pow)
        return value(a.number, b.number);
    WithBarValues(a, [&](auto aAt) {
        WithBarValues(b, [&](auto bAt) { call.result.FillEach([&](int bar) { return value(aAt(bar), bAt(bar)); }); });
    });
    return std::nullopt;
}

double Remainder(double a, double b)
{
    return std::trunc(b) == 0 ? 0 : std::fmod(std::trunc(a), std::trunc(b)) + 0.0;
}

// Seeded afresh on every call, so that a chart does not change when it is computed again.
std::optional<double> Random(Call& call)
{
    std::mt19937 generator(static_cast<std::uint32_t>(call[0].Int()));
    const auto next = [&](int) { return static_cast<double>(generator() % 32768); };
    if (!call[0].IsSeries())
        return next(0);
    call.result.Fill(next);
    return std::nullopt;
}

}  // namespace

TT_WITH_AVX2 std::optional<double> RunExpFunction_Math(Call& call)
{
    switch (call.id) {
    case Fn::Max: return Binary(call, [](double a, double b) { return b < a ? a : b; });
    case Fn::Min: return Binary(call, [](double a, double b) { return b > a ? a : b; });
    case Fn::Mod: return Binary(call, Remainder);
    case Fn::Pow: return Binary(call, [](double a, double b) { return std::pow(a, b); });
    case Fn::Rand: return Random(call);
    default:
        std::optional<double> number;
        WithUnaryFunction(call.id, [&](auto value) { number = Unary(call, value); });
        return number;
    }
}

}  // namespace tt::formula

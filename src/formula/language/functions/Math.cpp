// Arithmetic functions: a series for a series argument, a number for numbers.

#include "formula/language/functions/Call.h"

#include <random>

namespace tt::formula {
namespace {

struct UnaryFunction {
    Fn id;
    double (*value)(double);
};

// CEILING and FLOOR are not the textbook's: users' formulas rely on these very values.
constexpr UnaryFunction kUnaryFunctions[] = {
    {Fn::Abs, [](double x) { return std::abs(x); }},
    {Fn::Ceiling, [](double x) { return std::trunc(x); }},
    {Fn::Floor, [](double x) { return std::trunc(x > 0 ? x : x - 0.5); }},
    {Fn::IntPart, [](double x) { return std::trunc(x); }},
    {Fn::Round, [](double x) { return std::trunc(x > 0 ? x + 0.5 : x - 0.5); }},
    {Fn::FracPart, [](double x) { return x - std::trunc(x); }},
    {Fn::Sin, [](double x) { return std::sin(x); }},
    {Fn::Cos, [](double x) { return std::cos(x); }},
    {Fn::Tan, [](double x) { return std::tan(x); }},
    {Fn::Asin, [](double x) { return std::asin(x); }},
    {Fn::Acos, [](double x) { return std::acos(x); }},
    {Fn::Atan, [](double x) { return std::atan(x); }},
    {Fn::Sqrt, [](double x) { return std::sqrt(x); }},
    {Fn::Exp, [](double x) { return std::exp(x); }},
    {Fn::Ln, [](double x) { return std::log(x); }},
    {Fn::Log, [](double x) { return std::log10(x); }},
    {Fn::Sgn, [](double x) { return static_cast<double>((x > 0) - (x < 0)); }},
    {Fn::Reverse, [](double x) { return -x; }},
};

// Adding 0 turns -0 into 0, which would otherwise be shown as "-0.00".
std::optional<double> Unary(Call& call, double (*value)(double))
{
    const Value& x = call[0];
    if (!x.IsSeries())
        return value(x.number) + 0.0;
    call.result.Intersect(*x.series);
    const double* const values = x.series->values.data();
    call.result.Fill([&](int bar) { return value(values[bar]) + 0.0; });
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
        WithBarValues(b, [&](auto bAt) { call.result.Fill([&](int bar) { return value(aAt(bar), bAt(bar)); }); });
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

std::optional<double> RunExpFunction_Math(Call& call)
{
    switch (call.id) {
    case Fn::Max: return Binary(call, [](double a, double b) { return b < a ? a : b; });
    case Fn::Min: return Binary(call, [](double a, double b) { return b > a ? a : b; });
    case Fn::Mod: return Binary(call, Remainder);
    case Fn::Pow: return Binary(call, [](double a, double b) { return std::pow(a, b); });
    case Fn::Rand: return Random(call);
    default:
        const auto function = std::ranges::find(kUnaryFunctions, call.id, &UnaryFunction::id);
        return function == std::end(kUnaryFunctions) ? std::nullopt : Unary(call, function->value);
    }
}

}  // namespace tt::formula

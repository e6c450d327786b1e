// Two smoothings of one input, joined by an operator, in one pass: EMA(C,12)-EMA(C,26).

#include "formula/language/engine/Interpreter.h"
#include "formula/language/engine/Operators.h"
#include "formula/language/functions/Call.h"
#include "formula/series/Windows.h"

namespace tt::formula {
namespace {

// An expression that only reads the bars, variables, parameters and numbers: evaluated once, it gives what it would
// give each time.
bool OnlyReads(const Node& node)
{
    switch (node.kind) {
    case NodeKind::Chain: return std::ranges::all_of(node.children, OnlyReads);
    case NodeKind::Parameter:
    case NodeKind::Constant:
    case NodeKind::SystemData:
    case NodeKind::Number:
    case NodeKind::Variable: return true;
    default: return false;
    }
}

// EMA(X, N) and SMA(X, N, M) of arguments that only read: calls that smooth by a fixed factor when their lengths are
// numbers.
bool IsSmoothingCall(const Node& node)
{
    return (node.IsCallOf(Fn::Ema) || node.IsCallOf(Fn::Sma)) && node.children.size() >= 2 &&
           std::ranges::all_of(node.children, OnlyReads);
}

bool SameExpression(const Node& a, const Node& b)
{
    return a.kind == b.kind && a.id == b.id && a.number == b.number && a.text == b.text && a.operators == b.operators &&
           std::ranges::equal(a.children, b.children, SameExpression);
}

// As the chain would join the two series that the calls give: each is 0 outside the input's bars (and so is their sum,
// difference or product), holds its smoothing from the input's first bar on and is valid from the bar after it, and the
// joined series keeps the first smoothing's value at that bar.
void JoinSmoothings(SeriesData& result, Operator op, double factorA, double factorB, int first, int last, auto at)
{
    double* const out = result.values.data();
    const double seed = at(first);
    std::fill_n(out, first, 0.0);
    WithArithmetic(op, [&](auto function) {
        SmoothBothEach(
            last - first + 1, [&](std::size_t i) { return at(first + static_cast<int>(i)); }, factorA, factorB, seed,
            function, out + first);
    });
    std::fill(out + last + 1, out + result.Size(), 0.0);
    // The first smoothed value, as the kernel works it out.
    out[first] = factorA * seed + (1 - factorA) * seed;
    result.SetRange(first + 1, result.Size() - 1);
    result.ClampRange();
}

TT_WITH_AVX2 void JoinSmoothingsOfBars(SeriesData& result, Operator op, double factorA, double factorB,
                                       std::span<const analysisdata> bars, double analysisdata::*field)
{
    JoinSmoothings(result, op, factorA, factorB, 0, static_cast<int>(bars.size()) - 1,
                   [bars = bars.data(), field](int bar) { return bars[bar].*field; });
}

TT_WITH_AVX2 void JoinSmoothingsOf(SeriesData& result, Operator op, double factorA, double factorB, const SeriesData& x)
{
    JoinSmoothings(result, op, factorA, factorB, x.begin, x.end,
                   [values = x.values.data()](int bar) { return values[bar]; });
}

}  // namespace

std::optional<double> Interpreter::FixedSmoothingFactor(const Node& call)
{
    std::vector<Value> lengths;
    for (const Node& length : std::span(call.children).subspan(1))
        lengths.push_back(Operand(length));
    return SmoothingFactor(call.Function(), lengths);
}

std::optional<Value> Interpreter::RunSmoothingPair(const Node& chain)
{
    if (chain.children.size() < 2 || !IsArithmetic(chain.operators.front()))
        return std::nullopt;
    const Node& first = chain.children[0];
    const Node& second = chain.children[1];
    if (!IsSmoothingCall(first) || !IsSmoothingCall(second) ||
        !SameExpression(first.children.front(), second.children.front()))
        return std::nullopt;
    const auto factorA = FixedSmoothingFactor(first);
    const auto factorB = FixedSmoothingFactor(second);
    if (m_data.Stopped() || !factorA || !factorB)
        return std::nullopt;

    const Operator op = chain.operators.front();
    const Node& input = first.children.front();
    if (input.kind == NodeKind::SystemData) {
        if (const auto field = m_data.FieldInPlace(input.Function())) {
            SharedSeries result = UnsetSeries(m_block.barCount());
            JoinSmoothingsOfBars(*result, op, *factorA, *factorB, m_block.bars, *field);
            return Value::Of(std::move(result));
        }
    }
    Value x = Operand(input);
    if (m_data.Stopped() || !x.IsSeries() || x.series->values.empty() || x.series->Empty())
        return std::nullopt;
    const int length = std::max(m_block.barCount(), x.series->end + 1);
    EnsureSeriesStorage(x.series, length);
    SharedSeries result = UnsetSeries(length, x.series->source);
    JoinSmoothingsOf(*result, op, *factorA, *factorB, *x.series);
    return Value::Of(std::move(result));
}

}  // namespace tt::formula

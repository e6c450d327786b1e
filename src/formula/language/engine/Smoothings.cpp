// Two smoothings of one input, joined by an operator, in one pass: EMA(C,12)-EMA(C,26), and so
// E1:=EMA(CLOSE,12); E2:=EMA(CLOSE,26); E1-E2. Two of other inputs side by side: SMA(A,14,1)/SMA(B,14,1).

#include "formula/language/engine/Interpreter.h"
#include "formula/language/engine/Operators.h"
#include "formula/language/engine/RunPlan.h"
#include "formula/language/functions/Call.h"
#include "formula/series/Windows.h"

namespace tt::formula {
namespace {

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
                                       const BarTable& bars, double analysisdata::*field)
{
    bars.ReadField(field, [&](auto at) {
        JoinSmoothings(result, op, factorA, factorB, 0, static_cast<int>(bars.size()) - 1,
                       [at](int bar) { return at(static_cast<std::size_t>(bar)); });
    });
}

TT_WITH_AVX2 void JoinSmoothingsOf(SeriesData& result, Operator op, double factorA, double factorB, const SeriesData& x)
{
    JoinSmoothings(result, op, factorA, factorB, x.begin, x.end,
                   [values = x.values.data()](int bar) { return values[bar]; });
}

}  // namespace

// Only where the block has its bars: a read of the bars then cannot stop the run, so that a statement after it runs
// as it would have.
bool Interpreter::Defers(const Statement& statement)
{
    if (!statement.deferrable || m_block.bars.empty())
        return false;
    m_deferred[statement.target] = &statement.expression;
    return true;
}

const Node& Interpreter::Resolved(const Node& node) const
{
    const bool deferred = node.kind == NodeKind::Variable && m_deferred[node.id];
    return deferred ? *m_deferred[node.id] : node;
}

// By what the two compute: a variable that stands for a smoothing is that smoothing.
bool Interpreter::SameExpression(const Node& left, const Node& right) const
{
    const Node& a = Resolved(left);
    const Node& b = Resolved(right);
    return a.kind == b.kind && a.id == b.id && a.number == b.number && a.text == b.text && a.operators == b.operators &&
           std::ranges::equal(a.children, b.children,
                              [this](const Node& x, const Node& y) { return SameExpression(x, y); });
}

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
    const Node& first = Resolved(chain.children[0]);
    const Node& second = Resolved(chain.children[1]);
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

// SMA(A,14,1)/SMA(B,14,1): two smoothings by fixed factors that a chain starts with, whatever their inputs, each
// waiting on its own bar before, run side by side. Their values are what each call gives alone.
std::optional<std::pair<Value, Value>> Interpreter::RunSmoothingsSideBySide(const Node& chain)
{
    const auto smoothing = [](const Node& node) {
        return (node.IsCallOf(Fn::Ema) || node.IsCallOf(Fn::Sma)) && node.repeat < 0;
    };
    if (chain.children.size() < 2 || !smoothing(chain.children[0]) || !smoothing(chain.children[1]))
        return std::nullopt;
    const Node& nodeA = chain.children[0];
    const Node& nodeB = chain.children[1];
    PreparedCall a = PrepareCall(nodeA);
    PreparedCall b = PrepareCall(nodeB);
    const auto factorA = FixedFactorOver(nodeA, a), factorB = FixedFactorOver(nodeB, b);
    if (!factorA || !factorB) {
        Value valueA = a.value ? std::move(*a.value) : FinishCall(nodeA, a);
        Value valueB = b.value ? std::move(*b.value) : FinishCall(nodeB, b);
        return std::pair(AsOperand(std::move(valueA)), AsOperand(std::move(valueB)));
    }
    SmoothTogether(*a.result, *a.arguments[0].series, *factorA, *b.result, *b.arguments[0].series, *factorB);
    a.result->ClampRange();
    b.result->ClampRange();
    return std::pair(Value::Of(std::move(a.result)), Value::Of(std::move(b.result)));
}

// The factor by which a prepared EMA or SMA smooths its series, as its family would find it.
std::optional<double> Interpreter::FixedFactorOver(const Node& node, const PreparedCall& call)
{
    const std::vector<Value>& arguments = call.arguments;
    const std::size_t lengths = node.IsCallOf(Fn::Sma) ? 2 : 1;
    if (call.value || arguments.size() < lengths + 1 || !arguments[0].IsSeries() ||
        !std::all_of(arguments.begin() + 1, arguments.begin() + 1 + lengths, std::mem_fn(&Value::IsNumber)))
        return std::nullopt;
    return SmoothingFactor(node.Function(), std::span(arguments).subspan(1));
}

}  // namespace tt::formula

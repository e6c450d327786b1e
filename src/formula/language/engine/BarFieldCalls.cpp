// Moving windows of a bar field, read where it lies: MA(C,20), STD(C,20), HHV(HIGH,9) and LLV(LOW,9) need no copy of
// the prices.

#include "formula/language/engine/Interpreter.h"
#include "formula/language/functions/Windows.h"
#include "formula/series/Windows.h"

namespace tt::formula {
namespace {

// As the function over the field's series gives it: MA and the squared deviations valid from the n-th bar with zeros
// before it, HHV and LLV at every bar.
template <class At>
void WindowOf(Fn id, SeriesData& result, std::size_t count, At at, int n)
{
    switch (id) {
    case Fn::Ma: MovingAverageEach(count, at, n, result.values); return StartAt(result, n - 1);
    case Fn::Std:
    case Fn::StdP:
    case Fn::Var:
    case Fn::VarP:
    case Fn::DevSq:
        MovingVarianceEach(count, at, n, result.values);
        StartAt(result, n - 1);
        return ScaleVariances(result.Valid(), n, *VarianceScaleOf(id, n));
    case Fn::Hhv: return ExtremeEach(count, at, n, result.values, [](double a, double b) { return std::max(a, b); });
    default: return ExtremeEach(count, at, n, result.values, [](double a, double b) { return std::min(a, b); });
    }
}

TT_WITH_AVX2 void WindowOfField(Fn id, SeriesData& result, const BarTable& bars, double analysisdata::*field, int n)
{
    bars.ReadField(field, [&](auto at) { WindowOf(id, result, bars.size(), at, n); });
}

}  // namespace

std::optional<Value> Interpreter::RunWindowOfBarField(const Node& call)
{
    const bool window = call.IsCallOf(Fn::Ma) || call.IsCallOf(Fn::Hhv) || call.IsCallOf(Fn::Llv) ||
                        (call.kind == NodeKind::Call && VarianceScaleOf(call.Function(), 1));
    if (!window || call.children.size() != 2 || call.children[0].kind != NodeKind::SystemData ||
        call.children[1].kind != NodeKind::Number)
        return std::nullopt;
    const int n = Truncate(call.children[1].number);
    const auto field = m_data.FieldInPlace(call.children[0].Function());
    if (!field || m_data.Stopped() || n < 1 || n > m_block.barCount())
        return std::nullopt;
    SharedSeries result = UnsetSeries(m_block.barCount());
    WindowOfField(call.Function(), *result, m_block.bars, *field, n);
    return Value::Of(std::move(result));
}

}  // namespace tt::formula

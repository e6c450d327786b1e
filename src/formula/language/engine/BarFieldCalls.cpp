// A moving average of a bar field, read where the bars hold it: MA(C,20) alone needs no copy of the closes.

#include "formula/language/engine/Interpreter.h"
#include "formula/language/functions/Windows.h"
#include "formula/series/Windows.h"

namespace tt::formula {
namespace {

// As MA over the field's series gives it: valid from the n-th bar, zeros before.
TT_WITH_AVX2 void MovingAverageOfBars(SeriesData& result, std::span<const analysisdata> bars,
                                      double analysisdata::*field, int n)
{
    MovingAverageEach(
        bars.size(), [bars = bars.data(), field](std::size_t bar) { return bars[bar].*field; }, n, result.values);
    StartAt(result, n - 1);
}

}  // namespace

std::optional<Value> Interpreter::RunAverageOfBarField(const Node& call)
{
    if (!call.IsCallOf(Fn::Ma) || call.children.size() != 2 || call.children[0].kind != NodeKind::SystemData ||
        call.children[1].kind != NodeKind::Number)
        return std::nullopt;
    const int n = Truncate(call.children[1].number);
    const auto field = m_data.FieldInPlace(call.children[0].Function());
    if (!field || m_data.Stopped() || n < 1 || n > m_block.barCount())
        return std::nullopt;
    SharedSeries result = UnsetSeries(m_block.barCount());
    MovingAverageOfBars(*result, m_block.bars, *field, n);
    return Value::Of(std::move(result));
}

}  // namespace tt::formula

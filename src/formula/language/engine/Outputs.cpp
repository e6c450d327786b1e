// How the values of output statements get into the block's lines.

#include "formula/language/compiler/LineDefinitions.h"
#include "formula/language/engine/Interpreter.h"

namespace tt::formula {
namespace {

// Room behind the last bar, into which a line can be shifted.
constexpr int kSpareValues = 264;

// The range of a line that has nothing to show.
constexpr int kNotDrawn = -100;

}  // namespace

// By name, not in the order of running: branches and loops can skip or repeat an output.
std::optional<int> Interpreter::SlotOf(int variable) const
{
    const auto& lines = m_formula.formats.lines;
    const std::string_view name = FitName(m_formula.program.variables[variable].name);
    const auto line = std::ranges::find_if(lines, [&](const analysis_OutputLine& each) { return each.name == name; });
    return line == lines.end() ? std::nullopt : std::optional(static_cast<int>(line - lines.begin()));
}

void Interpreter::Output(const Statement& statement, const Value& value)
{
    const auto slot = SlotOf(statement.target);
    if (!slot || value.kind == Value::Kind::Nothing || value.IsText())
        return;
    OutputSeries& line = m_block.series[*slot];
    const int shift = m_shifts[*slot];

    if (value.IsNumber()) {
        // Without bars there is still one value: the instrument's present one.
        SharedSeries level = SizeSeries(std::max(m_block.barCount(), 1));
        std::ranges::fill(level->values, value.number);
        WriteSlot(*slot, level, shift);
    } else if (value.IsSeries()) {
        WriteSlot(*slot, value.series, shift);
        const NodeKind kind = statement.expression.kind;
        if (shift != 0 && (kind == NodeKind::SystemData || kind == NodeKind::Variable))
            m_variables[statement.target].series = SeriesOfLine(line, kOwnBars);
    } else if (value.kind == Value::Kind::DrawnLine && !m_block.segments.empty()) {
        WriteSlot(*slot, SegmentsAsLine());
    } else {
        WriteSlot(*slot, SizeSeries(0));
        line.begin = line.end = kNotDrawn;
    }
}

void Interpreter::ReOutputData(int variable)
{
    if (const auto slot = SlotOf(variable); slot && m_slotWritten[*slot])
        WriteSlot(*slot, m_variables[variable].series);
}

void Interpreter::WriteSlot(int slot, SharedSeries series, int shift)
{
    m_data.VQExpressions_Synch_KData(series);
    OutputSeries& line = m_block.series[slot];
    const auto room = static_cast<std::size_t>(std::max(m_block.barCapacity, m_block.barCount() + kSpareValues));
    if (line.values.size() < room)
        line.values.resize(room);

    const int count = std::min(series->Size(), static_cast<int>(line.values.size()) - shift);
    std::fill_n(line.values.begin(), shift, 0.0);
    std::copy_n(series->values.begin(), count, line.values.begin() + shift);
    line.begin = series->begin + shift;
    line.end = std::min(series->end, count - 1) + shift;
    m_slotWritten[slot] = true;
}

SharedSeries Interpreter::SegmentsAsLine() const
{
    SharedSeries line = SizeSeries(m_block.barCount());
    std::ranges::fill(line->values, InvalidValue);
    line->SetRange(m_block.segments.front().startBar, -1);
    for (const DrawLineSegment& segment : m_block.segments) {
        const double bars = segment.endBar - segment.startBar;
        for (int bar = std::max(segment.startBar, 0); bar <= segment.endBar && bar < line->Size(); ++bar) {
            const double part = bars > 0 ? (bar - segment.startBar) / bars : 0.5;
            (*line)[bar] = std::lerp(double{segment.startPrice}, double{segment.endPrice}, part);
            line->end = std::max(line->end, bar);
        }
    }
    return line;
}

SharedSeries SeriesOfLine(const OutputSeries& line, int source)
{
    auto series = std::make_shared<SeriesData>(
        SeriesData{source, line.begin, line.end, {line.values.begin(), line.values.end()}});
    series->ClampRange();
    return series;
}

}  // namespace tt::formula

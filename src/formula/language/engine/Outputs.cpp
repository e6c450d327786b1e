// How the values of output statements get into the block's lines.

#include "formula/language/compiler/LineDefinitions.h"
#include "formula/language/engine/Interpreter.h"

namespace tt::formula {
namespace {

// The range of a line that has nothing to show.
constexpr int kNotDrawn = -100;

// Lengthens `values` to `count` with zeros, which a plain fill writes fastest.
void ZeroUpTo(SeriesValues& values, std::size_t count)
{
    const std::size_t old = values.size();
    if (old < count) {
        values.resize(count);
        std::fill(values.begin() + static_cast<std::ptrdiff_t>(old), values.end(), 0.0);
    }
}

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
        SharedSeries level = UnsetSeries(std::max(m_block.barCount(), 1));
        std::ranges::fill(level->values, value.number);
        WriteSlot(*slot, std::move(level), shift);
    } else if (value.IsSeries()) {
        WriteSlot(*slot, value.series, shift);
        const NodeKind kind = statement.expression.kind;
        if (shift != 0 && (kind == NodeKind::SystemData || kind == NodeKind::Variable))
            m_variables[statement.target].series = SeriesOfLine(line, kOwnBars);
    } else if (value.kind == Value::Kind::DrawnLine && !m_block.segments.empty()) {
        WriteSlot(*slot, SegmentsAsLine());
    } else {
        WriteSlot(*slot, SizeSeries(0));
        TakeLine(*slot);
        line.begin = line.end = kNotDrawn;
    }
}

void Interpreter::ReOutputData(int variable)
{
    if (const auto slot = SlotOf(variable); slot && m_slotWritten[*slot])
        WriteSlot(*slot, m_variables[variable].series);
}

// An unshifted line gets its values when the run ends, when the series may be the line's alone; a shifted variable
// reads its line back at once.
void Interpreter::WriteSlot(int slot, SharedSeries series, int shift)
{
    m_data.VQExpressions_Synch_KData(series);
    m_slotWritten[slot] = true;
    m_lines[slot].reset();
    if (shift == 0)
        m_lines[slot] = std::move(series);
    else
        CopyIntoLine(slot, *series, shift);
}

void Interpreter::TakeLines()
{
    // Nothing reads the variables after the statements: a line's series that only the line holds now gives it its
    // values.
    m_variables.clear();
    for (int slot = 0; slot < kMaxLines; ++slot)
        TakeLine(slot);
}

void Interpreter::TakeLine(int slot)
{
    SharedSeries series = std::move(m_lines[slot]);
    if (!series)
        return;
    OutputSeries& line = m_block.series[slot];
    const std::size_t room = LineRoom();
    if (series.use_count() > 1 || series->values.capacity() < room)
        return CopyIntoLine(slot, *series, 0);
    line.begin = series->begin;
    line.end = std::min(series->end, series->Size() - 1);
    line.values = std::move(series->values);
    ZeroUpTo(line.values, room);
}

void Interpreter::CopyIntoLine(int slot, const SeriesData& series, int shift)
{
    OutputSeries& line = m_block.series[slot];
    ZeroUpTo(line.values, LineRoom());

    const int count = std::min(series.Size(), static_cast<int>(line.values.size()) - shift);
    std::fill_n(line.values.begin(), shift, 0.0);
    std::copy_n(series.values.begin(), count, line.values.begin() + shift);
    line.begin = series.begin + shift;
    line.end = std::min(series.end, count - 1) + shift;
}

std::size_t Interpreter::LineRoom() const
{
    return static_cast<std::size_t>(std::max(m_block.barCapacity, m_block.barCount() + kLineRoom));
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
    return SeriesOfLine(OutputSeries(line), source);
}

SharedSeries SeriesOfLine(OutputSeries&& line, int source)
{
    auto series = std::make_shared<SeriesData>(SeriesData{source, line.begin, line.end, std::move(line.values)});
    series->ClampRange();
    return series;
}

}  // namespace tt::formula

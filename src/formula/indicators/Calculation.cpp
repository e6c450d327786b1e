/*
 * Implements the shared steps of an indicator run: reading and repairing parameters, and writing,
 * shifting and averaging lines. A line that the caller gave no room lives in scratch storage, so
 * that others can still be computed from it.
 */
#include "formula/indicators/Calculation.h"

#include <algorithm>

namespace tt::formula {

// With start 2, m = 3 and 10 bars, the first average stands at bar 4, the bars before it are 0,
// and 5 is returned. A window that does not fit leaves zeros, but start + m is returned all the
// same.
int calc_MoveAverageData(int start, int m, std::span<const double> source, std::span<double> average)
{
    source = source.first(std::min(source.size(), average.size()));
    std::ranges::fill(average.first(source.size()), 0.0);
    if (m > 0 && start >= 0 && m < std::ssize(source) - start) {
        MovingAverage(source.subspan(start), m, average.subspan(start));
        std::ranges::fill(average.subspan(start, m - 1), 0.0);
    }
    return start + m;
}

int Calculation::Parameter(int k) const
{
    // Bounded, so that sums of parameters cannot overflow.
    return std::clamp(data.parameters[k].value.Int(), -kUnbounded, kUnbounded);
}

int Calculation::Store(int k, int value)
{
    data.parameters[k].value.SysTableCellInt(value);
    return value;
}

int Calculation::Repair(int k, int least, int most, int fallback)
{
    const int value = Parameter(k);
    return value < least || value > most ? Store(k, fallback) : value;
}

int Calculation::RepairUnlessOff(int k, int least, int most, int fallback)
{
    return Parameter(k) == 0 ? 0 : Repair(k, least, most, fallback);
}

int Calculation::ParameterOr(int k, int least, int most, int fallback) const
{
    const int value = Parameter(k);
    return value < least || value > most ? fallback : value;
}

Series Calculation::TrueRanges() const
{
    // The first bar has no previous close; its own low stands in, which leaves high less low.
    return Each([&](int i) {
        const double previous = i > 0 ? bars[i - 1].close : bars[i].low;
        return std::max(bars[i].high, previous) - std::min(bars[i].low, previous);
    });
}

std::span<double> Calculation::Line(int k)
{
    if (Wants(k))
        return std::span(data.series[k].values).first(count);
    m_scratch[k].resize(count);
    return m_scratch[k];
}

void Calculation::Copy(int k, Values values, int first)
{
    // Taking a subspan from beyond the end would be undefined.
    if (first < count)
        std::ranges::copy(values.subspan(first), Line(k).begin() + first);
}

void Calculation::CopyAhead(int k, Values values)
{
    Write(k, 1, [&](int i) { return values[i - 1]; });
    OutputSeries& line = data.series[k];
    // The record and the line must both have a place past the last bar. With 5 bars the line then
    // ends at 5, otherwise at 4.
    const bool room = count > 0 && data.barCapacity > count && std::ssize(line.values) > count;
    if (room)
        line.values[count] = values.back();
    line.begin = 1;
    line.end = room ? count : count - 1;
}

void Calculation::Average(int k, int m, int start, int source)
{
    if (Wants(k))
        Begin(k) = calc_MoveAverageData(start, m, Line(source), Line(k));
}

void Calculation::Averages(int firstParameter, int lines)
{
    for (int k = 1; k <= lines; ++k) {
        if (const int m = Parameter(firstParameter + k - 1); m > 0)
            Average(k, m, Begin(0));
    }
}

}  // namespace tt::formula

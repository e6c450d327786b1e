#pragma once

#include "chartkernel/api/ChartCtrl.h"

namespace tt::chartkernel {

/// Finds a chart's bars by date and time. The time is not compared when it is -1 or the bars are days or longer.
class BarSearch {
public:
    explicit BarSearch(const VQPRICE_KCHARTCTRL& ctrl)
        : m_bars(ctrl.Bars()), m_byDate(IsDayBased(ctrl.paramSet->period))
    {
    }

    /// The first bar at or after a moment; the number of bars when there is none.
    int FirstNotBefore(int date, int time = -1) const
    {
        return CountWhile([&](const analysisdata& bar) { return Compare(bar, date, time) < 0; });
    }
    /// The last bar at or before a moment, or -1.
    int LastNotAfter(int date, int time = -1) const
    {
        return CountWhile([&](const analysisdata& bar) { return Compare(bar, date, time) <= 0; }) - 1;
    }
    /// How a bar lies to a moment.
    std::strong_ordering Compare(const analysisdata& bar, int date, int time) const
    {
        return bar.date != date || m_byDate || time < 0 ? bar.date <=> date : bar.time <=> time;
    }

private:
    int CountWhile(auto holds) const
    {
        return static_cast<int>(std::ranges::partition_point(m_bars, holds) - m_bars.begin());
    }

    std::span<const analysisdata> m_bars;
    bool m_byDate;
};

}  // namespace tt::chartkernel

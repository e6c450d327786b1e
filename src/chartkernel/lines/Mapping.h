#pragma once

#include "chartkernel/api/ChartCtrl.h"
#include "chartkernel/api/ChartLine.h"

// Between values, bars and pixels.
namespace tt::chartkernel {

/// The row of a value that a logarithmic scale cannot show.
inline constexpr int kOffScaleRow = -10;

/// Spreads a range over the rows of an area.
class ValueScale {
public:
    struct Options {
        bool logarithmic = false;
        bool reversed = false;
        bool percent = false;  ///< the range is in percent of its base
    };

    ValueScale(const ValueRange& range, int topRow, int bottomRow, Options options);

    /// The row of a value.
    int Y(double value, ValueUnits units = ValueUnits::Price) const;
    /// The value of a row.
    double Value(double y, ValueUnits units = ValueUnits::Price) const;

private:
    double Position(double price) const { return m_options.logarithmic ? std::log(price) : price; }

    Options m_options;
    double m_base;
    int m_startRow;  ///< of the range's top
    double m_rows;   ///< from there to its bottom
    double m_top;    ///< the `Position` of the range's top
    double m_span;
};

/// Places a chart's bars side by side from a pane's left edge.
class ItemAxis {
public:
    ItemAxis(const VQPRICE_KCHARTCTRL& data, const CRect& pane);

    /// Where a bar lies.
    ItemSpan Span(int item) const;
    /// The bar at a column; not limited to the chart's slots.
    int Item(int x) const;
    /// The first bar in view.
    int First() const { return m_first; }
    /// The last position in view, which need not hold a bar.
    int Last() const;

private:
    double WeightUpTo(int item) const;

    const VQPRICE_KCHARTCTRL& m_data;
    CRect m_pane;
    int m_first;
    double m_pitch;
    bool m_weighted;
};

/// A price as a percentage of a base.
constexpr double PercentOf(double price, double base)
{
    return (price - base) * 100 / base;
}

/// The smallest of ... 0.5, 1, 2, 5, 10 ... that is above `least`.
double RoundStepAbove(double least);

/// The largest of them that is below `most`.
double RoundStepBelow(double most);

/// The index of the first bar of a date or after it; the number of bars when there is none.
int FirstBarFrom(std::span<const analysisdata> bars, int date);

}  // namespace tt::chartkernel

// What a line's value strip and its tool tip say.
#pragma once

#include "frameworkapi/ui/DC.h"

#include <string>
#include <vector>

namespace tt::chartkernel {

class CVQChartLine;
struct VQPRICE_KCHARTPARAMSET;

/// A line's name and its values at one bar.
struct LineTexts {
    struct Value {
        std::string text;
        COLORREF color = 0;
        int trend = 0;  ///< 1 above the bar before, -1 below
    };

    std::string name;
    std::string parameters;  ///< "(12,26,9)", or why the indicator does not apply
    std::vector<Value> values;
};

/// The texts of a line at a bar of its chart.
LineTexts DescribeLine(const CVQChartLine& line, int item);

/// Draws the arrow of a trend, 8 pixels wide, beside a text in the context's font.
void PaintTrendArrow(CDC& dc, CPoint at, int trend, const VQPRICE_KCHARTPARAMSET& settings);

/// Whether the line marks buys and sells, which its strip can list.
bool IsSignalLine(const CVQChartLine& line);

/// An output's label with its parameter and value filled in: "MA(%d)=%4.2f" gives "MA(5)=12.30". What the label has no
/// place for is appended; `valueText` then stands for the value. Labels come from formulas and may be anything.
std::string FillLabel(std::string_view label, std::string_view parameter, double value, std::string_view valueText);

/// The index-th of the choices in "a;b;c"; the last one for an index beyond them.
std::string_view GetListField(std::string_view choices, int index);

}  // namespace tt::chartkernel

#pragma once

#include "formula/api/FormulaEngine.h"

#include <gmock/gmock.h>

namespace tt::formula::test {

using Numbers = std::vector<double>;

/// Six days, Tuesday 2 to Tuesday 9 January 2024, of a chart of SZ000001. C>O on bars 0, 2 and 3.
///
///     C  3  1  2  5  4  4      H  4   3   3   6   6   5      V  60 60 60 10 0 20
///     O  2  2  1  4  5  4      L  1.5 0.5 0.5 3.5 3.5 3.5
inline originalData SixBars()
{
    constexpr int kDays[] = {2, 3, 4, 5, 8, 9};
    constexpr double kCloses[] = {3, 1, 2, 5, 4, 4};
    constexpr double kOpens[] = {2, 2, 1, 4, 5, 4};
    constexpr double kVolumes[] = {60, 60, 60, 10, 0, 20};
    originalData block;
    block.code = "000001";
    block.market = "SZ";
    block.period = Period::Day;
    block.chartMarker = kChartMarker;
    for (int i = 0; i < 6; ++i) {
        block.bars.push_back({.date = 20240100 + kDays[i],
                              .open = kOpens[i],
                              .high = std::max(kOpens[i], kCloses[i]) + 1,
                              .low = std::min(kOpens[i], kCloses[i]) - 0.5,
                              .close = kCloses[i],
                              .volume = kVolumes[i]});
    }
    return block;
}

/// Compiles the text and runs its byte code with the default parameters.
inline originalData Computed(std::string_view text, originalData block = SixBars())
{
    analysis_LineProperty definition;
    FormulaError error;
    const auto code = CompilerExpression(text, definition, error);
    EXPECT_TRUE(code) << text << ": " << error.errorText << " " << error.errorWord;
    block.parameters = definition.parameters;
    EXPECT_TRUE(code && RunExpression(block, *code)) << text;
    return block;
}

/// The valid values of a line.
inline Numbers ValuesOf(const OutputSeries& line)
{
    return line.begin < 0 || line.end < line.begin ? Numbers()
                                                   : Numbers(&line.values[line.begin], &line.values[line.end] + 1);
}

/// A formula, and the values of its last line from its first valid bar on.
struct LineCase {
    std::string text;
    Numbers values;
    int begin = 0;
};

inline void ExpectLines(const std::vector<LineCase>& cases, const originalData& block = SixBars())
{
    for (const auto& [text, values, begin] : cases) {
        const originalData result = Computed(text, block);
        const OutputSeries& line = result.series[std::max(result.outputLineCount - 1, 0)];
        EXPECT_THAT(ValuesOf(line), testing::Pointwise(testing::DoubleNear(1e-4), values)) << text;
        EXPECT_TRUE(values.empty() || line.begin == begin) << text << " begins at " << line.begin;
    }
}

/// Formulas, and the value of their first line on its last bar.
inline void ExpectLatest(const std::vector<std::pair<std::string, double>>& cases,
                         const originalData& block = SixBars())
{
    for (const auto& [text, value] : cases) {
        const Numbers values = ValuesOf(Computed(text, block).series[0]);
        EXPECT_NEAR(values.empty() ? NAN : values.back(), value, 1e-4) << text;
    }
}

}  // namespace tt::formula::test

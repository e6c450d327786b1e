#pragma once

#include "base/Calendar.h"
#include "formula/api/Catalogue.h"
#include "formula/api/Indicators.h"
#include "frameworkapi/quoteengine/Security.h"

#include <gmock/gmock.h>

namespace tt::formula {

/// Day bars from 1 January 2024 on that reach from 2 below to 1 above their close, and open 1 below it.
inline std::vector<analysisdata> BarsOf(const std::vector<double>& closes, const std::vector<double>& volumes = {})
{
    std::vector<analysisdata> bars;
    for (const double close : closes) {
        const std::size_t i = bars.size();
        bars.push_back({.date = AddDays(20240101, static_cast<int>(i)),
                        .open = close - 1,
                        .high = close + 1,
                        .low = close - 2,
                        .close = close,
                        .average = close,
                        .volume = i < volumes.size() ? volumes[i] : 100});
    }
    return bars;
}

/// A chart's calculation for a stock, with eight lines and only the given parameters.
inline originalData Job(int key, std::vector<analysisdata> bars, const std::vector<int>& parameters = {})
{
    originalData data;
    data.key = key;
    data.code = "600000";
    data.market = "SH";
    data.securityType = SecurityType::AShare;
    data.chartMarker = kChartMarker;
    data.bars = std::move(bars);
    for (std::size_t k = 0; k < parameters.size(); ++k)
        data.parameters[k].value.SysTableCellInt(parameters[k]);
    data.PrepareLines(8);
    return data;
}

inline originalData Computed(originalData data)
{
    calc_analysis_Line_System(data);
    return data;
}

/// Checks where a line begins, and its first values from there on.
inline void ExpectLine(const originalData& data, int line, int begin, const std::vector<double>& values)
{
    SCOPED_TRACE(testing::Message() << "key " << data.key << ", line " << line);
    const OutputSeries& series = data.series[line];
    ASSERT_EQ(series.begin, begin);
    ASSERT_LE(begin + values.size(), series.values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(series.values[begin + i], values[i], 1e-5) << "bar " << begin + i;
}

}  // namespace tt::formula

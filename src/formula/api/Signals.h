#pragma once

#include "base/Export.h"
#include "formula/api/OriginalData.h"

#include <span>
#include <string_view>

// Writers of what a chart draws over the bars. The signal writers return the number of signals held; for a
// calculation that is not a chart's they store nothing, and return 0 (buy, sell) or -1 (the others).

namespace tt::formula {

/// A buy arrow: under the bar in the price pane, otherwise at the value of `line`.
TT_API int set_analysisSignal_Buy(originalData& data, int bar, int line, std::string_view text = {},
                                  std::string_view tipText = {});
/// A sell arrow: over the bar in the price pane, otherwise at the value of `line`.
TT_API int set_analysisSignal_Sale(originalData& data, int bar, int line, std::string_view text = {},
                                   std::string_view tipText = {});
/// A buy alert: at the bar's high in the price pane, otherwise at the value of `line`.
TT_API int set_analysisSignal_BuyTip(originalData& data, int bar, int line, std::string_view text = {},
                                     std::string_view tipText = {});
/// A sell alert: at the bar's open in the price pane, otherwise at the value of `line`.
TT_API int set_analysisSignal_SaleTip(originalData& data, int bar, int line, std::string_view text = {},
                                      std::string_view tipText = {});
/// A mark `offset` pixels from the bar's open, high, low or close.
TT_API int set_analysisSignal_Mark(originalData& data, int bar, PriceField field, int offset,
                                   std::string_view text = {}, std::string_view tipText = {});
/// An icon at a price.
TT_API int set_analysisSignal_Icon(originalData& data, int bar, float price, int icon, std::string_view text = {},
                                   std::string_view tipText = {}, int offset = 0);
/// Fills one bar of band 0 to 3, in style 1 to 25.
TT_API void set_analysisSignal_Fill(originalData& data, int band, int bar, float low, float high, std::uint32_t color,
                                    int style);
/// Adds a user mark, for charts and other callers alike; returns the number of marks held.
TT_API int set_analysisUserMark(originalData& data, int bar, int a, double value, std::string_view text, int b);

/// Moves `ia` and `ib` forward until both bars fall on the same time (period 0), or in the same day, week,
/// month, quarter, half-year or year. False when a series runs out.
TT_API bool MatchAnalysisDataForTime(std::span<const analysisdata> a, std::span<const analysisdata> b, int& ia, int& ib,
                                     int period);

}  // namespace tt::formula

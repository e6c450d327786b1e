#pragma once

#include "base/Export.h"
#include "formula/api/IndicatorKeys.h"
#include "formula/api/OriginalData.h"

#include <span>

// The system indicators. Each routine reads the parameters and bars of the record and fills the lines that
// have values (see `originalData::PrepareLines`); a parameter out of range may be replaced in the record by
// the value used. Different records can be computed on different threads.

namespace tt::formula {

/// Computes the indicator that `data.key` names; a key without a calculation leaves the record alone.
TT_API void calc_analysis_Line_System(originalData& data);

/// Zeroes `average`, fills it with the `m`-bar mean of `source` from bar `start` on, and returns the first
/// bar to show, `start + m`. `average` is at least as long as `source`, which holds one value per bar.
TT_API int calc_MoveAverageData(int start, int m, std::span<const double> source, std::span<double> average);

/// Eight moving averages, with signals where the shown ones cross.
TT_API void calc_analysis_Line_MAV(originalData& data);
/// Eight volume-weighted averages of the bars' average price.
TT_API void calc_analysis_Line_AVPrice(originalData& data);
/// The bull and bear index: the mean of up to four moving averages.
TT_API void calc_analysis_Line_DIV(originalData& data);
/// A moving average with lines at two percentages of it.
TT_API void calc_analysis_Line_CHANNEL(originalData& data);
/// The contrarian levels that each bar gives for the next.
TT_API void calc_analysis_Line_NSCZ(originalData& data);
/// The parabolic stop-and-reverse.
TT_API void calc_analysis_Line_SAR(originalData& data);
/// DIFF, DEA and the MACD bars.
TT_API void calc_analysis_Line_MACD(originalData& data);
/// The Bollinger bands, their width and the price's place in them.
TT_API void calc_analysis_Line_BOLLINGER(originalData& data);
/// By key: the stochastics, the relative strength indexes or the directional movement systems.
TT_API void calc_analysis_Line_KD(originalData& data);
/// The price's distance from its average, in percent.
TT_API void calc_analysis_Line_Bias(originalData& data);
/// The distance between two averages, in percent.
TT_API void calc_analysis_Line_BIAS2(originalData& data);
/// The share of rising bars.
TT_API void calc_analysis_Line_PSY(originalData& data);
/// Williams %R.
TT_API void calc_analysis_Line_WMS(originalData& data);
/// The popularity and willingness lines.
TT_API void calc_analysis_Line_ARBR(originalData& data);
/// Where price and volume stand within their recent ranges.
TT_API void calc_analysis_Line_Macro(originalData& data);
/// By key: MTM, AMTM, VMTM, ROC, CR or OSC.
TT_API void calc_analysis_Line_CR(originalData& data);
/// By key: OBV, VA or VR.
TT_API void calc_analysis_Line_OBV(originalData& data);
/// By key: volume, amount, the trading statistics and the capital and valuation lines.
TT_API void calc_analysis_Line_Volume(originalData& data);
/// Volume (an index: amount) and five averages, computed by the formula engine.
TT_API void calc_analysis_Line_Volume_Exp(originalData& data);
/// By key: the indicators that set the instrument against a second one.
TT_API void calc_analysis_Line_Compare(originalData& data);

}  // namespace tt::formula

#pragma once

// The figures of a marked range of bars. Volumes are lots, amounts 10,000 yuan, turnovers percent.

#include "formula/api/ServerAnalysis.h"
#include "frameworkapi/quoteengine/Bars.h"

namespace tt::charts {

/// What was traded in some bars, and how they moved.
struct RangeTotals {
    double volume = 0;
    double amount = 0;
    double turnover = 0;
    int rises = 0;
    int falls = 0;
    int unchanged = 0;

    int Count() const { return rises + falls + unchanged; }
};

struct RangeFigures : RangeTotals {
    double reference = 0;  ///< the close before the range; the open when it begins with the first bar
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double average = 0;  ///< weighted by volume
};

/// The figures of the bars `first` to `last`, which must exist. `capital` lies beside the bars, or is empty.
RangeFigures CalcRangeFigures(std::span<const analysisdata> bars, std::span<const analysisdata_gb> capital, int first,
                              int last);
/// The part of those bars that lies between two prices, taking each bar's trades as evenly spread over its range.
RangeTotals CalcBandTotals(std::span<const analysisdata> bars, std::span<const analysisdata_gb> capital, int first,
                           int last, double bottom, double top);

/// The net inflows of the four order sizes and of the main force in 10,000 yuan, then the main force's share in
/// percent. The main force is the two largest sizes, or three `withMedium`.
std::array<double, 6> CalcNetInflows(const formula::server::MoneyFlow& flow, bool withMedium);

/// A price change, cut (not rounded) to a security's decimals.
std::string ChangeText(double close, double reference, int decimals);
/// A Hong Kong quantity in units of K, M or G.
std::string UnitText(double value);

/// In place of a figure that does not exist.
inline constexpr std::string_view kNoFigure = "------";

}  // namespace tt::charts

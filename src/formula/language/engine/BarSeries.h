#pragma once

// Series taken from bars, and carried over from the bars of one block to those of another.

#include "formula/api/OriginalData.h"
#include "formula/language/FunctionId.h"
#include "formula/language/Series.h"

namespace tt::formula {

/// The member of a bar that a data kind is, where it is one that a bar holds as a number of its own.
std::optional<double analysisdata::*> FieldOfKind(DataKind kind);

/// One value of each of the block's bars. Reads the side tables if the kind needs them.
SharedSeries FillSeriesFromBars(originalData& block, DataKind kind);

/// The series of DATE, WEEKDAY, BARPOS and the other time words without arguments.
SharedSeries DateTimeSeries(originalData& block, Fn id);

/// The `values` of the `source` bars at the matching `target` bars, which are of this period.
///
/// Bars match by date and time within a day, and otherwise by their day, week, month and so on; the first
/// source bar of a period is the one used. An unmatched bar repeats the value before it, but is 0 within
/// a day until the source has run out.
TT_API SharedSeries AlignSeriesToBars(int period, std::span<const analysisdata> target,
                                      std::span<const analysisdata> source, std::span<const double> values);

}  // namespace tt::formula

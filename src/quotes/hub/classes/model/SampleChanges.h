#pragma once

// The dated sample changes of a sample index.

#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// What a change brings and drops against the one before it.
struct SampleDifference {
    std::vector<VQSTOCKCODETABLE_SAVE> added;
    std::vector<VQSTOCKCODETABLE_SAVE> removed;
};

/// The difference of `samples` against change `previous`; against nothing for none.
SampleDifference CompareSamples(const VQINDEX_ClassTable& table, std::optional<std::size_t> previous,
                                std::span<const VQSTOCKCODETABLE_SAVE> samples);
/// Adds a change after those not later than it, and counts again what each change brings; returns its place.
std::size_t AddSampleChange(VQINDEX_ClassTable& table, int date, std::span<const VQSTOCKCODETABLE_SAVE> samples);
/// Removes a change with its samples.
void RemoveSampleChange(VQINDEX_ClassTable& table, std::size_t change);
/// The samples of a change.
std::vector<VQSTOCKCODETABLE_SAVE> SamplesOfChange(const VQINDEX_ClassTable& table, std::size_t change);

}  // namespace tt::quotes

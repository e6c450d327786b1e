/*
 * Keeps the dated changes of a sample index, where a change names a run in the table's shared
 * sample list by first entry and count. The changes stand in date order, but their runs lie in the
 * order in which they were added, so a run has to be reached through its change. Adding and
 * removing both end with a recount over the whole list, because a change also alters what its
 * successor brings.
 */
#include "quotes/hub/classes/model/SampleChanges.h"

namespace tt::quotes {
namespace {

std::set<std::string> KeysOf(std::span<const VQSTOCKCODETABLE_SAVE> stocks)
{
    std::set<std::string> keys;
    for (const VQSTOCKCODETABLE_SAVE& stock : stocks)
        keys.insert(MemberKey(stock));
    return keys;
}

/// Each change's count of what the one before it lacks.
void CountNewSamples(VQINDEX_ClassTable& table)
{
    // Replaced after each change rather than added to, so a sample that left and returns counts as
    // new again: {A,B}, {B,C}, {A,C} give 2, 1 and 1.
    std::set<std::string> before;
    for (SampleChange& change : table.sampleChanges) {
        const auto samples = SamplesOfChange(table, &change - table.sampleChanges.data());
        change.newCount = static_cast<std::int16_t>(
            std::ranges::count_if(samples, [&](const auto& stock) { return !before.contains(MemberKey(stock)); }));
        before = KeysOf(samples);
    }
}

}  // namespace

std::vector<VQSTOCKCODETABLE_SAVE> SamplesOfChange(const VQINDEX_ClassTable& table, std::size_t change)
{
    std::vector<VQSTOCKCODETABLE_SAVE> stocks;
    // A place past the end gives an empty list, which CompareSamples then treats like no earlier
    // change.
    if (change < table.sampleChanges.size()) {
        for (const SampleEntry& sample : table.SamplesOf(table.sampleChanges[change]))
            stocks.push_back(sample.stock);
    }
    return stocks;
}

SampleDifference CompareSamples(const VQINDEX_ClassTable& table, std::optional<std::size_t> previous,
                                std::span<const VQSTOCKCODETABLE_SAVE> samples)
{
    SampleDifference difference;
    const auto earlier = previous ? SamplesOfChange(table, *previous) : std::vector<VQSTOCKCODETABLE_SAVE>();
    const auto before = KeysOf(earlier), now = KeysOf(samples);
    for (const VQSTOCKCODETABLE_SAVE& stock : samples) {
        if (!before.contains(MemberKey(stock)))
            difference.added.push_back(stock);
    }
    for (const VQSTOCKCODETABLE_SAVE& stock : earlier) {
        if (!now.contains(MemberKey(stock)))
            difference.removed.push_back(stock);
    }
    return difference;
}

std::size_t AddSampleChange(VQINDEX_ClassTable& table, int date, std::span<const VQSTOCKCODETABLE_SAVE> samples)
{
    // The search for the first later date relies on the list being sorted, and puts a change after
    // those of the same date.
    const auto place =
        std::ranges::find_if(table.sampleChanges, [date](const SampleChange& change) { return change.date > date; });
    const std::size_t index = static_cast<std::size_t>(place - table.sampleChanges.begin());
    // The count is a 16-bit field, so samples past 32767 are left out.
    const auto count = std::min<std::size_t>(samples.size(), std::numeric_limits<std::int16_t>::max());
    table.sampleChanges.insert(
        place, {date, static_cast<std::int32_t>(table.samples.size()), static_cast<std::int16_t>(count), 0});
    for (const VQSTOCKCODETABLE_SAVE& stock : samples.first(count))
        table.samples.push_back({stock});
    CountNewSamples(table);
    return index;
}

void RemoveSampleChange(VQINDEX_ClassTable& table, std::size_t change)
{
    if (change >= table.sampleChanges.size())
        return;
    const SampleChange removed = table.sampleChanges[change];
    // Clamped so that a run reaching outside the list erases just the entries that exist.
    const auto first = std::clamp<std::ptrdiff_t>(removed.first, 0, std::ssize(table.samples));
    const auto count = std::clamp<std::ptrdiff_t>(removed.count, 0, std::ssize(table.samples) - first);
    table.samples.erase(table.samples.begin() + first, table.samples.begin() + first + count);
    table.sampleChanges.erase(table.sampleChanges.begin() + static_cast<std::ptrdiff_t>(change));
    for (SampleChange& later : table.sampleChanges) {
        // This compares places in the sample list, not dates. With runs at 0, 3 and 5, removing
        // the two samples at 3 brings the last run to 3.
        if (later.first > first)
            later.first -= static_cast<std::int32_t>(count);
    }
    CountNewSamples(table);
}

}  // namespace tt::quotes

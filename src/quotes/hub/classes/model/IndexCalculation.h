#pragma once

// Working out the user's own indexes from the day bars of their samples, on a worker.

#include "frameworkapi/quoteengine/OwnIndex.h"
#include "quotes/hub/classes/model/ClassCatalogue.h"

#include <atomic>

namespace tt::quotes {

/// One own index: the class it is over, its parameters, and its samples with the days on which each counts.
struct OwnIndexJob {
    struct Sample {
        VQSTOCKCODETABLE_SAVE stock;
        std::vector<SamplePeriod> periods;  ///< none: every day
    };

    ClassType identity;
    std::string name;
    VQINDEX_CalcSet calcSet;
    std::vector<Sample> samples;
};

/// How far a calculation has come; the window thread watches it and may stop it.
struct IndexCalcProgress {
    std::atomic<int> done = 0;
    std::atomic<int> total = 0;
    std::atomic<bool> stop = false;
};

/// The indexes of the user's block analysis documents, over the members of their sources. Markets 3, 5 and 7 hold
/// indexes themselves and give no samples.
std::vector<OwnIndexJob> BlockAnalysisJobs(const ClassCatalogue& catalogue);
/// The index of a sample index's class: each sample counts from the change that brings it to the one that drops it.
OwnIndexJob SampleIndexJob(const VQINDEX_ClassTable& table, int today);

/// Reads each sample's day bars once, adds them to every index that holds it, and stores the indexes in market "MI".
/// A stop, or a market that is being cleared, ends it before anything is stored: false then.
bool CalculateOwnIndexes(std::span<const OwnIndexJob> jobs, IndexCalcProgress& progress);
/// Whether such a calculation runs on any thread.
bool IsCalculatingOwnIndexes();

}  // namespace tt::quotes

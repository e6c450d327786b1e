/*
 * Builds calculation jobs for the user's own indexes and carries them out. One builder takes the
 * past-day members of block analysis entries, the other the dated samples of a class.
 * `CalculateOwnIndexes` turns the jobs around to work stock by stock, so that each history is read
 * once for all indexes using it. Results are written only after the last stock, so a stop before
 * then writes nothing.
 */
#include "quotes/hub/classes/model/IndexCalculation.h"

#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/OwnIndexes.h"

namespace tt::quotes {
namespace {

/// Markets whose securities are indexes of classes.
constexpr int kIndexMarkets[] = {3, 5, 7};
constexpr std::size_t kMostBars = 6144;

std::atomic<int> runningCalculations = 0;

/// Counts a calculation while it runs.
struct Running {
    // Counting in the constructor and destructor keeps the number right on every early return.
    Running() { ++runningCalculations; }
    ~Running() { --runningCalculations; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

bool IsStopped(IndexCalcProgress& progress)
{
    // The clearing state is latched in `stop`, so the calculation stays stopped even if clearing
    // ends.
    if (!progress.stop && IsClearing(-1))
        progress.stop = true;
    return progress.stop;
}

}  // namespace

std::vector<OwnIndexJob> BlockAnalysisJobs(const ClassCatalogue& catalogue)
{
    std::vector<OwnIndexJob> jobs;
    for (const VQINDEX_ClassInfo* info : catalogue.Documents()) {
        if (info->kind != ClassKind::BlockIndex || info->system)
            continue;
        for (const VQINDEX_ClassTable* table : info->AllTables()) {
            for (const IndexEntry& entry : table->indexes) {
                if (!entry.IsCalculated() || !catalogue.FindClassDocumentTable(entry.source))
                    continue;
                OwnIndexJob job{entry.source, entry.name, entry.calcSet, {}};
                // `LinkIndexEntries` must have run, since it provides `samples`.
                for (const StockPosition position : entry.samples->members[ListKind::PastDay]) {
                    // Indexes of classes are left out, so that they do not become samples of
                    // another index.
                    if (std::ranges::count(kIndexMarkets, MarketOf(position)) > 0)
                        continue;
                    if (const auto record = GetHistoryCodeRecord(MarketOf(position), RowOf(position)))
                        job.samples.push_back({{record->code.view(), record->market.view()}, {}});
                }
                jobs.push_back(std::move(job));
            }
        }
    }
    return jobs;
}

OwnIndexJob SampleIndexJob(const VQINDEX_ClassTable& table, int today)
{
    OwnIndexJob job{table.type, table.name, table.calcSet, {}};
    std::unordered_map<std::string, std::size_t> known;
    for (std::size_t change = 0; change < table.sampleChanges.size(); ++change) {
        const int from = table.sampleChanges[change].date;
        // Each change holds until the next one, the last until today. With changes on 20240102 and
        // 20240603, a stock in both gets two adjoining periods under a single sample.
        const int to = change + 1 < table.sampleChanges.size() ? table.sampleChanges[change + 1].date : today;
        for (const SampleEntry& sample : table.SamplesOf(table.sampleChanges[change])) {
            // The current size is the index that a new sample is about to get; for a known stock
            // `emplace` returns the earlier index.
            const auto [place, isNew] = known.emplace(MemberKey(sample.stock), job.samples.size());
            if (isNew)
                job.samples.push_back({sample.stock, {}});
            job.samples[place->second].periods.push_back({from, to});
        }
    }
    return job;
}

bool IsCalculatingOwnIndexes()
{
    return runningCalculations > 0;
}

bool CalculateOwnIndexes(std::span<const OwnIndexJob> jobs, IndexCalcProgress& progress)
{
    const Running running;
    // Each stock once, with what it brings to each index.
    struct Use {
        std::size_t job;
        // Points into the caller's jobs, which must stay unchanged during the calculation.
        std::span<const SamplePeriod> periods;
    };
    std::vector<VQSTOCKCODETABLE_SAVE> stocks;
    std::unordered_map<std::string, std::vector<Use>> uses;
    for (std::size_t job = 0; job < jobs.size(); ++job) {
        for (const OwnIndexJob::Sample& sample : jobs[job].samples) {
            auto& found = uses[MemberKey(sample.stock)];
            // An empty list means the stock is met for the first time.
            if (found.empty())
                stocks.push_back(sample.stock);
            found.push_back({job, sample.periods});
        }
    }

    std::vector<CodeExtension> extensions(jobs.size());
    std::vector<VQStockCode_Packet> indexes(jobs.size());
    for (std::size_t job = 0; job < jobs.size(); ++job) {
        extensions[job].table.classType = jobs[job].identity;
        extensions[job].table.calcSet = jobs[job].calcSet;
        indexes[job].name = jobs[job].name;
        indexes[job].market = "MI";
        indexes[job].classId = jobs[job].identity.id;
        indexes[job].classPosition = jobs[job].identity.position;
        // `extensions` has its full size already; growing it later would invalidate these
        // pointers.
        indexes[job].extension = &extensions[job];
    }

    progress.total = static_cast<int>(stocks.size());
    // The buffers are reused, so they hold the bars of one stock at a time.
    std::vector<analysisdata> bars(kMostBars);
    std::vector<analysisdata_gb> capital(kMostBars);
    for (std::size_t index = 0; index < stocks.size(); ++index) {
        if (IsStopped(progress))
            return false;
        progress.done = static_cast<int>(index);
        const auto record = SearchHistoryCode(stocks[index].code.view(), stocks[index].market.view());
        // A stock without a record or without bars is passed over and does not fail the
        // calculation.
        if (!record)
            continue;
        const stock_hq quote = QuoteOfCode(*record);
        Mb1900KDataPacket packet{.quote = &quote, .period = {}, .bars = bars, .capital = capital};
        if (ReadAnalysisKData(packet) <= 0)
            continue;
        for (const Use& use : uses[MemberKey(stocks[index])])
            CalcCustomIndex(indexes[use.job], packet, use.periods);
    }
    // Catches a stop that came during the last stock; once writing begins, it is no longer
    // checked.
    if (IsStopped(progress))
        return false;
    for (const VQStockCode_Packet& index : indexes)
        WriteCustomIndexKData(index);
    // The loop ends at one below the total, so completion is reported here.
    progress.done = progress.total.load();
    return true;
}

}  // namespace tt::quotes

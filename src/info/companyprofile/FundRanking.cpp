/*
 * Sorts the loaded records of a fund holding report by date and works out what part of the
 * circulating market value each holding makes up. MakeRanking gathers the distinct dates newest
 * first, an order that DateBefore depends on, and RecordsAt picks out and orders the records of
 * one date. ComputeRatios groups records by security and writes the results into the caller's
 * records.
 */
#include "info/companyprofile/FundRanking.h"

#include "info/companyprofile/Pages.h"

#include <algorithm>
#include <map>
#include <ranges>

namespace tt::profile {

namespace {

constexpr double kSharesPerCapitalUnit = 10000;  // reports give capital in ten thousand shares

/// The newest element dated on or before `date`; null when there is none. The elements are oldest first.
template <class Dated>
const Dated* NewestAt(const std::vector<Dated>& dated, int date)
{
    // The bound is the first element later than `date`, so the one before it is wanted. Of
    // 20240102, 20240105 and 20240108, the date 20240106 gives 20240105.
    const auto after = std::ranges::upper_bound(dated, date, {}, &Dated::date);
    return after == dated.begin() ? nullptr : &*(after - 1);
}

/// Fills in one record from its security's history; false when the history has nothing for its date.
bool ComputeRatio(FundRankRecord& record, const SecurityHistory& history)
{
    const analysisdata* bar = NewestAt(history.bars, record.date);
    const BaseData_BB* report = NewestAt(history.reports, record.date);
    if (!bar || !report || bar->close <= 0)
        return false;
    // With 5000 units of capital and a close of 8, the value is 5000 * 10000 * 8 = 400 million. A
    // holding worth 20 million then gets a ratio of 5 (percent) and a quantity of 2.5 million
    // shares.
    const double circulatingValue =
        report->items[CirculatingSharesItem(history.typeWord)] * kSharesPerCapitalUnit * bar->close;
    if (circulatingValue <= 0)
        return false;
    // Both fields are written after the last check, so a record that fails keeps both old figures.
    record.circulatingRatio = static_cast<float>(record.value / circulatingValue * 100);
    record.quantity = record.value / bar->close;
    return true;
}

}  // namespace

Ranking MakeRanking(int kind, std::vector<FundRankRecord> records)
{
    Ranking ranking{.kind = kind, .records = std::move(records)};
    // The parameter has been moved from, so the loop reads the ranking's own records.
    for (const FundRankRecord& record : ranking.records)
        ranking.dates.push_back(+record.date);
    std::ranges::sort(ranking.dates, std::greater{});
    // `unique` drops neighbours alone, which is why the dates are sorted first.
    const auto repeated = std::ranges::unique(ranking.dates);
    ranking.dates.erase(repeated.begin(), repeated.end());
    return ranking;
}

std::vector<FundRankRecord> RecordsAt(const Ranking& ranking, int date)
{
    std::vector<FundRankRecord> records;
    std::ranges::copy_if(ranking.records, std::back_inserter(records),
                         [date](const FundRankRecord& record) { return record.date == date; });
    // Both sorts are stable: records with equal codes or values stay in loaded order.
    if (ranking.kind == IndustryHoldings)
        std::ranges::stable_sort(records, {}, [](const FundRankRecord& record) { return record.code.view(); });
    else
        std::ranges::stable_sort(records, std::greater{}, [](const FundRankRecord& record) { return record.value; });
    return records;
}

int DateBefore(const Ranking& ranking, int date)
{
    // The first smaller date is the nearest older one, and `date` itself need not be listed:
    // 20240501 finds 20240331.
    const auto older = std::ranges::find_if(ranking.dates, [date](int each) { return each < date; });
    return older != ranking.dates.end() ? *older : 0;
}

RatioRun ComputeRatios(std::vector<FundRankRecord>& records,
                       const std::function<SecurityHistory(const FundRankRecord&)>& history, std::stop_token stop,
                       const RatioProgress& progress)
{
    // Every record of a security, at whichever date, takes its figures from one read of its history.
    std::vector<std::vector<std::size_t>> securities;
    // The keys are views into `records`, so the vector must not be resized, nor its markets and
    // codes changed, during the run.
    std::map<std::pair<std::string_view, std::string_view>, std::size_t> bySecurity;
    for (std::size_t n = 0; n < records.size(); ++n) {
        // The next free place is offered as the value; it is used if the security is new, and the
        // group is then added at that place. Records of A, B, A become the groups {0, 2} and {1}.
        const auto [place, added] =
            bySecurity.try_emplace({records[n].market.view(), records[n].code.view()}, securities.size());
        if (added)
            securities.emplace_back();
        securities[place->second].push_back(n);
    }
    RatioRun run;
    std::size_t done = 0;
    for (const std::vector<std::size_t>& same : securities) {
        // A stop takes effect between securities; the ratios already written stay and `complete`
        // remains false.
        if (stop.stop_requested())
            return run;
        if (progress)
            progress(done, records[same.front()]);
        const SecurityHistory read = history(records[same.front()]);
        for (const std::size_t n : same)
            run.computed += ComputeRatio(records[n], read) ? 1 : 0;
        // Counts every record of the group, while `computed` counts those that got a ratio.
        done += same.size();
    }
    run.complete = true;
    return run;
}

}  // namespace tt::profile

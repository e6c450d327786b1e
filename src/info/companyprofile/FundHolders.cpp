/*
 * Compares the fund holdings of one report date with those of the nearest older date in the same
 * records. FundHoldingsAt derives the dates first, pairs records by fund code and lets ChangeNote
 * word the difference, which PortfolioAt uses too. Nothing is kept between calls.
 */
#include "info/companyprofile/FundHolders.h"

#include <algorithm>

namespace tt::profile {

std::string ChangeNote(bool isNew, double shareChange, double valueChange)
{
    std::string note = isNew || shareChange > 0 ? "量增" : shareChange < 0 ? "量减" : "";
    // A new holding gets no value part, since there is no earlier value to compare with.
    if (!isNew && valueChange != 0)
        note += valueChange > 0 ? "市值增" : "市值减";
    return note;
}

std::vector<int> FundHoldingDates(std::span<const FundHoldingRecord> records)
{
    std::vector<int> dates;
    for (const FundHoldingRecord& record : records)
        dates.push_back(record.date);
    std::ranges::sort(dates, std::greater{});
    const auto repeated = std::ranges::unique(dates);
    dates.erase(repeated.begin(), repeated.end());
    return dates;
}

std::vector<FundHoldingLine> FundHoldingsAt(std::span<const FundHoldingRecord> records, int date)
{
    const std::vector<int> dates = FundHoldingDates(records);
    const auto older = std::ranges::find_if(dates, [date](int each) { return each < date; });
    // The dates run newest first, so the first smaller one is the nearest earlier report: asked
    // for the second of three dates, this finds the third. 0 means there is none, and every line
    // then counts as new.
    const int before = older != dates.end() ? *older : 0;
    std::vector<FundHoldingLine> lines;
    for (const FundHoldingRecord& record : records) {
        if (record.date != date)
            continue;
        FundHoldingLine& line = lines.emplace_back(FundHoldingLine{.record = record});
        const auto previous = std::ranges::find_if(records, [&](const FundHoldingRecord& each) {
            return each.date == before && each.fundCode == record.fundCode;
        });
        const bool isNew = before == 0 || previous == records.end();
        if (!isNew) {
            line.shareChange = record.shares - previous->shares;
            line.valueChange = record.value - previous->value;
        }
        line.note = ChangeNote(isNew, line.shareChange, line.valueChange);
    }
    std::ranges::stable_sort(lines, std::greater{}, [](const FundHoldingLine& line) { return line.record.value; });
    return lines;
}

}  // namespace tt::profile

#include "info/companyprofile/FundHolders.h"

#include <algorithm>

namespace tt::profile {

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
    const int before = older != dates.end() ? *older : 0;
    std::vector<FundHoldingLine> lines;
    for (const FundHoldingRecord& record : records) {
        if (record.date != date)
            continue;
        FundHoldingLine& line = lines.emplace_back(FundHoldingLine{.record = record, .note = "量增"});
        const auto previous = std::ranges::find_if(records, [&](const FundHoldingRecord& each) {
            return each.date == before && each.fundCode == record.fundCode;
        });
        if (before == 0 || previous == records.end())
            continue;
        line.shareChange = record.shares - previous->shares;
        line.valueChange = record.value - previous->value;
        line.note = line.shareChange > 0 ? "量增" : line.shareChange < 0 ? "量减" : "";
        if (line.valueChange != 0)
            line.note += line.valueChange > 0 ? "市值增" : "市值减";
    }
    std::ranges::stable_sort(lines, std::greater{}, [](const FundHoldingLine& line) { return line.record.value; });
    return lines;
}

}  // namespace tt::profile

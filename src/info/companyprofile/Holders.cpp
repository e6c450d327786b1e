#include "info/companyprofile/Holders.h"

#include "base/Format.h"
#include "base/Text.h"

#include <algorithm>
#include <cmath>

namespace tt::profile {

namespace {

bool SameHolder(const BaseData_10Holder& record, std::string_view name)
{
    return EqualsNoCase(Trim(record.name.view()), Trim(name));
}

std::string MoveText(int rank, int olderRank)
{
    if (rank == olderRank)
        return "未变";
    // A smaller rank is a larger holding.
    return rank < olderRank ? Format("升%d位", olderRank - rank) : Format("跌%d位", rank - olderRank);
}

/// Whether a holder, not a total, of the list; older files mark the list of all shares with a blank.
}  // namespace

bool IsHolderOf(const BaseData_10Holder& record, HolderList list)
{
    const auto kind = record.kind == ' ' ? HolderList::AllShares : static_cast<HolderList>(record.kind);
    return record.rank > 0 && kind == list;
}

std::vector<int> HolderDates(const std::vector<BaseData_10Holder>& records, HolderList list)
{
    std::vector<int> dates;
    for (const BaseData_10Holder& record : records)
        if (IsHolderOf(record, list))
            dates.push_back(record.date);
    std::ranges::sort(dates, std::greater{});
    const auto [first, last] = std::ranges::unique(dates);
    dates.erase(first, last);
    return dates;
}

std::vector<double> HolderRatios(const std::vector<BaseData_10Holder>& records)
{
    // Read from the end, so that each record meets the total after it first.
    std::vector<double> ratios(records.size());
    double total = 0;
    for (std::size_t n = records.size(); n-- > 0;) {
        if (records[n].rank == 0)
            total = records[n].shares;
        ratios[n] = total > 0 ? 100 * records[n].shares / total : 0;
    }
    return ratios;
}

HolderTable HoldersAt(const std::vector<BaseData_10Holder>& records, int date, HolderList list)
{
    HolderTable table{.date = date};
    const std::vector<double> ratios = HolderRatios(records);
    const std::vector<int> dates = HolderDates(records, list);
    const auto place = std::ranges::find(dates, date);
    const int olderDate = place != dates.end() && place + 1 != dates.end() ? *(place + 1) : 0;

    for (std::size_t n = 0; n < records.size(); ++n) {
        const BaseData_10Holder& record = records[n];
        if (record.date != date || !IsHolderOf(record, list))
            continue;
        HolderLine line{.rank = record.rank,
                        .name = std::string(Trim(record.name.view())),
                        .shares = record.shares,
                        .frozenShares = record.frozenShares,
                        .ratio = ratios[n],
                        .shareKind = record.shareKind.str(),
                        .move = "新进"};
        const auto older = std::ranges::find_if(records, [&](const BaseData_10Holder& each) {
            return olderDate != 0 && each.date == olderDate && IsHolderOf(each, list) && SameHolder(each, line.name);
        });
        if (older != records.end()) {
            line.move = MoveText(record.rank, older->rank);
            line.shareChange = record.shares - older->shares;
            line.changePercent = older->shares > 0 ? 100 * line.shareChange / older->shares : 0;
        }
        table.totalShares += line.shares;
        table.totalFrozen += line.frozenShares;
        table.totalRatio += line.ratio;
        table.lines.push_back(std::move(line));
    }
    std::ranges::stable_sort(table.lines, {}, &HolderLine::rank);
    return table;
}

std::string WithThousands(double value, int decimals)
{
    // A file may hold any bits: what is no number shows nothing, and no size is too large to be written out.
    if (!std::isfinite(value))
        return {};
    // Halves of whole numbers round away from zero, as people round shares.
    const double size = decimals > 0 ? std::fabs(value) : std::round(std::fabs(value));
    std::string digits = Format("%.*f", std::max(decimals, 0), size);
    const std::size_t point = std::min(digits.find('.'), digits.size());
    for (auto at = static_cast<std::ptrdiff_t>(point) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    // What rounds to nothing has no sign.
    return value < 0 && digits.find_first_not_of("0.,") != std::string::npos ? "-" + digits : digits;
}

}  // namespace tt::profile

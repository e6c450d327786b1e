#pragma once

// The largest holders of a company, by report date, and how each moved since the report before.

#include "frameworkapi/quoteengine/BaseData.h"

#include <string>
#include <vector>

namespace tt::profile {

/// A holder at one date, with its move since the date before.
struct HolderLine {
    int rank = 0;
    std::string name;
    double shares = 0;
    double frozenShares = 0;
    double ratio = 0;  ///< of all shares, in per cent; 0 when the total is unknown
    std::string shareKind;
    std::string move;  ///< "新进", "未变", "升n位" or "跌n位"
    double shareChange = 0;
    double changePercent = 0;  ///< 0 when the holder is new
};

/// The holders at one date, largest first, and what they hold together.
struct HolderTable {
    int date = 0;
    std::vector<HolderLine> lines;
    double totalShares = 0, totalFrozen = 0, totalRatio = 0;
};

/// The report dates of a company's holders, newest first.
std::vector<int> HolderDates(const std::vector<BaseData_10Holder>& records);
/// The holders at `date`, compared with the next older date; `shares` is the company's share capital then (0 when
/// unknown). Rank 0 records are the server's totals and are not listed.
HolderTable HoldersAt(const std::vector<BaseData_10Holder>& records, int date, double shares);

/// One holding of a holder over the dates, newest first.
struct HoldingOfHolder {
    int date = 0;
    int rank = 0;
    double shares = 0;
};
/// Every holding of the holder named, newest first.
std::vector<HoldingOfHolder> HistoryOf(const std::vector<BaseData_10Holder>& records, std::string_view name);

/// A whole number with thousands separators: 1234567 gives "1,234,567".
std::string WithThousands(double value);

}  // namespace tt::profile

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

/// Which ten largest holders: of all the shares ("十大股东") or of the circulating ones ("十大流通股东").
enum class HolderList : std::uint8_t { AllShares = 0, CirculatingShares = 1 };

/// The report dates of a company's holders of a list, newest first.
std::vector<int> HolderDates(const std::vector<BaseData_10Holder>& records, HolderList list = HolderList::AllShares);
/// The holders of a list at `date`, compared with the next older date. Rank 0 records are the file's totals and are
/// not listed.
HolderTable HoldersAt(const std::vector<BaseData_10Holder>& records, int date, HolderList list = HolderList::AllShares);

/// Each record's part of its total, in per cent: the total is the shares of the first record of rank 0 from it onwards
/// in the file, which closes its date's list with the company's shares of that list. 0 where no total follows or it
/// is 0.
std::vector<double> HolderRatios(const std::vector<BaseData_10Holder>& records);

/// Whether a record is a holder (not the server's totals, of rank 0) of that list.
bool IsHolderOf(const BaseData_10Holder& record, HolderList list);

/// A number with thousands separators in its whole part: 1234567 gives "1,234,567", and with two decimals
/// 1234567.891 gives "1,234,567.89".
std::string WithThousands(double value, int decimals = 0);

}  // namespace tt::profile

#pragma once

// The funds that hold a security, by report date, and how each holding changed since the report before.

#include "info/companyprofile/api/FundFiles.h"

#include <span>
#include <string>
#include <vector>

namespace tt::profile {

/// A fund's holding at one date with its change since the fund's holding at the date before.
struct FundHoldingLine {
    FundHoldingRecord record;
    double shareChange = 0, valueChange = 0;
    std::string note;  ///< "量增" or "量减" (a new holding counts as grown), then "市值增" or "市值减"
};

/// How a holding changed: "量增" or "量减" (a new holding counts as grown), then "市值增" or "市值减".
std::string ChangeNote(bool isNew, double shareChange, double valueChange);

/// The report dates of the holdings, newest first.
std::vector<int> FundHoldingDates(std::span<const FundHoldingRecord> records);
/// The holdings at `date`, the largest value first.
std::vector<FundHoldingLine> FundHoldingsAt(std::span<const FundHoldingRecord> records, int date);

}  // namespace tt::profile

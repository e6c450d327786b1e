/*
 * Checks the parameters of an index calculation against fixed ranges, either resetting the whole
 * set on a failure or only testing its two dates.
 */
#include "quotes/hub/classes/model/IndexCalcSettings.h"

namespace tt::quotes {
namespace {

constexpr int kLastIndexDate = 20991231;

bool IsIndexDate(int date)
{
    return date >= kFirstIndexDate && date <= kLastIndexDate;
}

}  // namespace

bool ValidateIndexCalcSettings(VQINDEX_CalcSet& settings)
{
    const bool valid = settings.baseValue >= 50 && settings.baseValue <= 10000 && IsIndexDate(settings.baseDate) &&
                       settings.factor >= 0 && settings.factor <= 255 && settings.weight >= 0 && settings.weight <= 4 &&
                       (settings.adjustDividends == 0 || settings.adjustDividends == 1) &&
                       (settings.adjustRights == 0 || settings.adjustRights == 1) && IsIndexDate(settings.startDate);
    // One bad parameter discards them all: a weight of 5 also resets a valid base value and both
    // dates.
    if (!valid)
        settings = {};
    return valid;
}

bool HasIndexDates(const VQINDEX_CalcSet& settings)
{
    return settings.baseDate >= kFirstIndexDate && settings.startDate >= kFirstIndexDate;
}

}  // namespace tt::quotes

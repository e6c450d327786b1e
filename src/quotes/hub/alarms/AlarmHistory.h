#pragma once

// Which raised alarms are kept from one run of the terminal to the next.

#include "quotes/hub/alarms/AlarmRecords.h"

#include <span>

namespace tt::quotes::alarms {

/// The alarms are kept in three families: system alarms, stock alarms and condition alarms.
enum class AlarmFamily { System, Stock, Condition };
AlarmFamily FamilyOf(std::int32_t kind);

/// Whether a family is kept, and for how many of its last days.
struct HistoryKeeping {
    bool keep = false;
    std::int32_t days = 1;
};

/// The alarms to keep, in order: those of kept families on their last days (at most 99).
std::vector<SavedAlarmData> KeptHistory(std::span<const VQAlarmData> alarms,
                                        const std::array<HistoryKeeping, 3>& keeping);

/// The alarms that a kept history restores: those of known markets and numeric codes.
std::vector<VQAlarmData> RestoredHistory(std::span<const SavedAlarmData> saved);

}  // namespace tt::quotes::alarms

#include "quotes/hub/alarms/AlarmHistory.h"

#include <algorithm>

namespace tt::quotes::alarms {
namespace {

constexpr int kMostDays = 99;
constexpr std::string_view kKeptMarkets[] = {"SZ", "SH", "HZ", "MI", "PT", "HK", "QH", "CF"};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

AlarmFamily FamilyOf(std::int32_t kind)
{
    return kind <= AlarmKind::RecordVolume           ? AlarmFamily::System
           : kind < AlarmKind::FirstConditionAlarmId ? AlarmFamily::Stock
                                                     : AlarmFamily::Condition;
}

std::vector<SavedAlarmData> KeptHistory(std::span<const VQAlarmData> alarms,
                                        const std::array<HistoryKeeping, 3>& keeping)
{
    // The days of each family, in the order in which its alarms came.
    std::array<std::vector<int>, 3> days;
    for (const VQAlarmData& alarm : alarms) {
        std::vector<int>& family = days[static_cast<int>(FamilyOf(alarm.kind))];
        const int day = alarm.stamp / 1'000'000;
        if (family.empty() || family.back() != day)
            family.push_back(day);
    }
    std::array<int, 3> cutoff{};
    for (int family = 0; family < 3; ++family) {
        std::vector<int>& seen = days[family];
        if (std::ssize(seen) > kMostDays)
            seen.erase(seen.begin(), seen.end() - kMostDays);
        const int kept = std::max(keeping[family].days, 0);
        if (kept > 0 && std::ssize(seen) > kept)
            cutoff[family] = seen[seen.size() - static_cast<std::size_t>(kept)] * 1'000'000;
    }
    std::vector<SavedAlarmData> saved;
    for (const VQAlarmData& alarm : alarms) {
        const int family = static_cast<int>(FamilyOf(alarm.kind));
        if (keeping[family].keep && keeping[family].days > 0 && alarm.stamp >= cutoff[family])
            saved.push_back(ToSaved(alarm));
    }
    return saved;
}

std::vector<VQAlarmData> RestoredHistory(std::span<const SavedAlarmData> saved)
{
    std::vector<VQAlarmData> alarms;
    for (const SavedAlarmData& record : saved) {
        const std::string_view code = record.code.view();
        if (std::ranges::count(kKeptMarkets, record.market.view()) && code.size() >= 2 && IsDigit(code[0]) &&
            IsDigit(code[1]))
            alarms.push_back(FromSaved(record));
    }
    return alarms;
}

}  // namespace tt::quotes::alarms

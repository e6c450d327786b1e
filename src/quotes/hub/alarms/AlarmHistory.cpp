#include "quotes/hub/alarms/AlarmHistory.h"

#include <algorithm>
#include <optional>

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
    // A stamp has no year, so December's days are larger than January's: a family's days are counted in the order in
    // which its alarms came, and an alarm is kept when its day is among the family's last.
    const auto dayOf = [](const VQAlarmData& alarm) { return alarm.stamp / 1'000'000; };
    std::array<int, 3> dayCount{};
    std::array<std::optional<int>, 3> lastDay;
    const auto countDay = [&](const VQAlarmData& alarm) {
        const auto family = static_cast<std::size_t>(FamilyOf(alarm.kind));
        if (lastDay[family] != dayOf(alarm)) {
            lastDay[family] = dayOf(alarm);
            ++dayCount[family];
        }
        return family;
    };
    for (const VQAlarmData& alarm : alarms)
        countDay(alarm);
    std::array<int, 3> firstKept{};
    for (std::size_t family = 0; family < 3; ++family)
        firstKept[family] = dayCount[family] - std::min(keeping[family].days, kMostDays);
    dayCount = {};
    lastDay = {};

    // The second pass counts the days again, so that each alarm knows the place of its own.
    std::vector<SavedAlarmData> saved;
    for (const VQAlarmData& alarm : alarms) {
        const std::size_t family = countDay(alarm);
        const int ordinal = dayCount[family] - 1;
        if (keeping[family].keep && keeping[family].days > 0 && ordinal >= firstKept[family])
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

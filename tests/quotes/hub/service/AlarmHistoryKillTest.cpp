// The alarm view's kept history, saved while the writer is killed.

#include "ServiceTest.h"
#include "base/Format.h"
#include "quotes/hub/alarms/AlarmDocument.h"
#include "support/saves/KilledSaves.h"

#include <gtest/gtest.h>

namespace tt::quotes::alarms {
namespace {

/// Version n of the raised alarms: 1 + n % 60 of them on one morning, the first at the price n.
std::vector<VQAlarmData> AlarmsVersion(int version)
{
    std::vector<VQAlarmData> alarms(static_cast<std::size_t>(1 + version % 60));
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        VQAlarmData& alarm = alarms[i];
        alarm.stamp = 105093000 + static_cast<std::int32_t>(i);
        alarm.market = "SH";
        alarm.code = Format("%06d", 600000 + static_cast<int>(i));
        alarm.kind = i % 2 ? AlarmKind::FastRise : AlarmKind::BigVolume;
        alarm.price = version + static_cast<std::int32_t>(i);
    }
    return alarms;
}

class AlarmHistoryKills : public ServiceTest {
protected:
    /// A view whose save data lie in their own file, keeping every family's last days.
    std::unique_ptr<CVQViewSysAlarm> OpenView()
    {
        auto view = std::make_unique<CVQViewSysAlarm>();
        view->SetSaveDataFileName(kFile, "设置文件");
        EXPECT_TRUE(view->Create(&Host(), {0, 0, 400, 200}));
        AlarmContent content = DefaultAlarmContent();
        content.history.fill({.keep = true, .days = 9});
        view->TakeContent(content);
        return view;
    }

    static constexpr std::string_view kFile = "SysAlarmView.set";
};

TEST_F(AlarmHistoryKills, AKilledSaveLeavesTheLastAlarmsWhole)
{
    std::unique_ptr<CVQViewSysAlarm> saving;
    const auto save = [&](int version) {
        if (!saving)
            saving = OpenView();
        saving->Records() = AlarmsVersion(version);
        saving->SaveRegistSaveData();
    };
    const auto readBack = [&]() -> std::optional<int> {
        const auto view = OpenView();
        const std::vector<VQAlarmData>& read = view->Records();
        if (read.empty())
            return std::nullopt;
        const int version = read.front().price;
        const auto same = [](const VQAlarmData& a, const VQAlarmData& b) {
            return a.stamp == b.stamp && a.code == b.code && a.kind == b.kind && a.price == b.price;
        };
        return std::ranges::equal(read, AlarmsVersion(version), same) ? std::optional(version) : std::nullopt;
    };
    // The data service runs the alarm workers, whose locks a forked copy could find held: each child starts anew.
    test::KillWhileSaving({.save = save, .readBack = readBack, .startsThreads = true}, 100);
}

}  // namespace
}  // namespace tt::quotes::alarms

// The alarm view's kept history and the user's alarm document, saved while the writer is killed.

#include "ServiceTest.h"
#include "base/Format.h"
#include "base/WriteBehind.h"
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

/// Version n of the user's alarms: 1 + n % 20 stock alarms, the first with the id 100 + n.
constexpr int kFirstAlarmId = 100;

AlarmContent AlarmDocumentVersion(int version)
{
    AlarmContent content = DefaultAlarmContent();
    for (int i = 0; i <= version % 20; ++i) {
        StockAlarmRecord stock{.id = kFirstAlarmId + version + i};
        stock.settings.code = Format("%06d", 600000 + i);
        stock.settings.market = "SH";
        content.stockAlarms.push_back(stock);
    }
    return content;
}

class AlarmDocumentKills : public ServiceTest {};

TEST_F(AlarmDocumentKills, AKilledSaveLeavesTheLastAlarmsWhole)
{
    constexpr std::string_view kDocument = "盘中报警.als";
    const auto open = [&] {
        auto document = std::make_unique<CPimPLXAlarm>();
        document->SetSaveDataFileName(kDocument, "盘中报警");
        document->OnInitVQDocument();
        return document;
    };
    std::unique_ptr<CPimPLXAlarm> saving;
    const auto save = [&](int version) {
        if (!saving)
            saving = open();
        // Each change is written behind the window at once, as the user makes it.
        saving->SetContent(AlarmDocumentVersion(version));
        WriteBehind::Shared().Flush();
    };
    const auto readBack = [&]() -> std::optional<int> {
        const auto document = open();
        if (!document->OnOpenVQDocument())
            return std::nullopt;
        const auto& read = document->Content().stockAlarms;
        if (read.empty())
            return std::nullopt;
        const int version = read.front().id - kFirstAlarmId;
        const auto& saved = AlarmDocumentVersion(version).stockAlarms;
        const auto same = [](const StockAlarmRecord& a, const StockAlarmRecord& b) {
            return a.id == b.id && a.settings.code.view() == b.settings.code.view() &&
                   a.settings.market.view() == b.settings.market.view();
        };
        return std::ranges::equal(read, saved, same) ? std::optional(version) : std::nullopt;
    };
    // The write-behind runs on a thread of its own: each child starts anew.
    test::KillWhileSaving({.save = save, .readBack = readBack, .startsThreads = true}, 60);
}

}  // namespace
}  // namespace tt::quotes::alarms

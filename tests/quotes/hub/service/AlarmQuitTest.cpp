// An alarm document at the quit of the whole frame, on a slow disk.

#include "ServiceTest.h"
#include "base/Files.h"
#include "frameworkapi/framework/MainFrame.h"
#include "quotes/hub/alarms/AlarmDocument.h"
#include "support/saves/PlacedFiles.h"

#include <atomic>
#include <thread>

#include <gmock/gmock.h>

namespace tt::quotes::alarms {
namespace {

/// A break above 10.50 yuan of the share, rung and kept.
StockAlarmRecord BreakAbove(std::int32_t id, std::string_view code, std::string_view market)
{
    StockAlarmRecord alarm{.id = id};
    alarm.settings.code = code;
    alarm.settings.market = market;
    alarm.settings.families = StockAlarmSettings::StandardOn | StockAlarmSettings::SwitchedOn;
    alarm.settings.standard = StockAlarmSettings::Above;
    alarm.settings.upPrice = ScaledPrice(10.5);
    return alarm;
}

TEST_F(ServiceTest, TheQuitStopsTheAlarmsBeforeItSavesTheirDocumentWhichItWritesOnce)
{
    auto frame = std::make_unique<CVQMainFrame>();
    ASSERT_TRUE(frame->InitilizeVQMainFrame("TradeTerm"));
    ASSERT_TRUE(frame->OpenUserDocument({"张三"}));
    frame->ShowWindow();
    Pump();
    AnswerModal([&](CWnd& sheet) { ClickText(sheet, "确定"); });
    auto* document = dynamic_cast<CPimPLXAlarm*>(NewProjectVQDocument(kAlarmDocuments, "盘中报警"));
    ASSERT_TRUE(document);
    AlarmContent content = DefaultAlarmContent();
    content.settings.sysAlarmOn = false;
    content.settings.stockAlarmOn = true;
    content.history.fill({.keep = true, .days = 9});
    content.stockAlarms = {BreakAbove(100, "600000", "SH"), BreakAbove(101, "000001", "SZ")};
    document->SetContent(content);
    auto* view = dynamic_cast<CVQViewSysAlarm*>(document->GetView());
    ASSERT_TRUE(view);
    Trade("600000", 11, "SH");
    ASSERT_TRUE(WaitUntil([&] { return view->Records().size() == 1; })) << "the alarms are tested before the quit";
    WriteBehind::Shared().Flush();

    // Every sync is half a second late, and during the first the other share breaks above its alarm.
    test::PlacedFiles placed(DataPath("users\\张三"));
    std::atomic<bool> traded = false;
    SetBeforeSync([&] {
        if (!traded.exchange(true))
            Trade("000001", 11);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    });
    frame->SendMessage(WM_CLOSE);
    frame.reset();
    SetBeforeSync({});

    ASSERT_TRUE(traded);
    const std::vector<std::string> names = placed.Take();
    EXPECT_EQ(std::ranges::count(names, DataPath("users\\张三\\盘中报警.als").filename().native()), 1)
        << testing::PrintToString(names);
}

}  // namespace
}  // namespace tt::quotes::alarms

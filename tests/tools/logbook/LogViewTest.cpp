/*
 * Drives the log's popup and its window in a running terminal frame. Lines go in through
 * WriteLogEntries, CLog holds them with a count of those still to be written, and the popup and
 * the list show them. The cases step the message queue and the timers by hand, which separates
 * what appears at once from what waits for a refresh. CLog outlives a single case, so its rows may
 * include lines of earlier ones.
 */
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "support/ui/UiTest.h"
#include "tools/logbook/LogResource.h"
#include "tools/logbook/LogShow.h"
#include "tools/logbook/LogStore.h"
#include "tools/logbook/LogWindow.h"

#include <thread>

namespace tt::logbook {
namespace {

// The time is a number read as hhmmss without its leading zero: 93005 is listed as 09:30:05. The
// source 13 must match the number that the fixture names, or the line would not be listed under
// 组合交易.
LOGMODULE_ITEM Entry(std::string_view text, std::uint32_t flags, std::uint32_t level = LOG_LEVEL_INFO)
{
    return {.date = 20240315, .time = 93005, .flags = flags, .level = level, .source = 13, .text = text};
}

/// The terminal with the log's plug-in and a user at work.
class LogView : public test::UiTest {
protected:
    LogView()
    {
        EXPECT_TRUE(frame.InitilizeVQMainFrame("TradeTerm"));
        // Registered before StartResources, so that the log is among the resources started;
        // Resource() and Popup() depend on that.
        RegistVQExtResource({kLogViewId, std::string(kLogModule), "日志信息", RuntimeClassOf<CVQRes_LogInfo>()});
        EXPECT_TRUE(StartResources().empty());
        // The lines come from basket orders, which names them as its plug-in loads.
        NameLogSource(13, "组合交易");
        EXPECT_TRUE(frame.OpenUserDocument({"user"}));
        frame.ShowWindow(true);
        Pump();
    }
    // One case shuts the frame down itself, so Shutdown runs a second time here and must bear
    // that.
    ~LogView() override { frame.Shutdown(); }

    static CVQRes_LogInfo& Resource() { return dynamic_cast<CVQRes_LogInfo&>(*GetResourceClass(kLogModule)); }
    static CVQWnd_LogShow& Popup() { return *Resource().Popup(); }
    // The view is dereferenced unchecked. One case asks for it without opening it first, so
    // ActiveVQView has to supply it then too.
    static CVQWnd_LogInfo& Window() { return dynamic_cast<CVQView_LogInfo&>(*ActiveVQView(kLogViewId)).Window(); }

    static void Write(std::vector<LOGMODULE_ITEM> entries)
    {
        WriteLogEntries(entries.data(), static_cast<int>(entries.size()));
    }

    CVQMainFrame frame;
};

TEST_F(LogView, ALineLongerThanTheStatusLineShowsWholeInATipAndAShortOneNeedsNone)
{
    const std::string whole = "头寸20270104101500已从当日委托恢复(批号：00D0000A0B1，腿数：51，现货账号：88010003)，"
                              "其篮子名称不详。头寸20270104101600已从当日委托恢复(批号：00D0001A0B1，腿数：51，"
                              "现货账号：88040001)，其篮子名称不详。";
    const CPoint inside{20, Popup().GetClientRect().Height() / 2};
    for (const bool longLine : {false, true}) {
        SCOPED_TRACE(longLine ? "long" : "short");
        const std::string text = longLine ? whole : "委托成功";
        Write({Entry(text, LOG_SHOW, LOG_LEVEL_USAGE)});
        Pump();
        EXPECT_EQ(Popup().IsCut(), longLine);
        MoveMouse(Popup(), inside);
        // The tip waits for a delay, so timer time has to pass before the check; without it the
        // short line's missing tip would prove nothing.
        StepTimers(1000);
        EXPECT_EQ(ToolTip() != nullptr, longLine);
        if (longLine && ToolTip()) {
            // The tip may break the line, but it holds all of it.
            std::string shown;
            for (const test::ShownText& part : Texts(*ToolTip()))
                shown += part.text;
            EXPECT_EQ(shown, whole);
        }
        MoveMouse(frame, {1, 1});
    }
}

TEST_F(LogView, ThePopupShowsTheNewestLineThatAsksForItInRedForAnError)
{
    // 乙 is the newer line but lacks LOG_SHOW, so 甲 stays. No Pump is needed: a line written on the
    // window thread reaches the popup at once.
    Write({Entry("甲", LOG_SHOW), Entry("乙", 0)});
    EXPECT_EQ(Popup().Text(), "甲");
    Write({Entry("委托失败", LOG_SHOW, LOG_LEVEL_ERROR)});
    EXPECT_TRUE(Popup().IsAlert());
    // A COLORREF holds red in its lowest byte, so 0x0000FF is pure red.
    EXPECT_GT(CountPixels(Popup(), 0x0000FF), 0);
    Write({Entry("委托成功", LOG_SHOW, LOG_LEVEL_USAGE), Entry("丙", 0)});
    EXPECT_EQ(Popup().Text(), "委托成功");
    EXPECT_FALSE(Popup().IsAlert());
    // An empty batch has a count of 0 and leaves the last shown line in place.
    Write({});
    EXPECT_EQ(Popup().Text(), "委托成功");
}

TEST_F(LogView, AWorkersLineReachesThePopupOnTheWindowThread)
{
    // The join ends the worker before the first check, so the line is written by then and only its
    // way to the popup still waits for Pump.
    std::jthread([] { Write({Entry("来自后台", LOG_SHOW)}); }).join();
    EXPECT_NE(Popup().Text(), "来自后台");
    Pump();
    EXPECT_EQ(Popup().Text(), "来自后台");
}

TEST_F(LogView, OpeningTheViewListsItsOwnUsagePointAndOtherPluginsLines)
{
    Write({Entry("组合交易已下单", LOG_SHOW)});
    ClickText(Popup(), "组合交易已下单");
    CVQWnd_LogInfo& window = Window();
    EXPECT_TRUE(window.IsWindowVisible());
    // Opening the window logs a usage line of its own, which takes over the popup and becomes the
    // last row, behind the line written above.
    EXPECT_EQ(Popup().Text(), "功能点:显示日志");
    StepTimers(1000);
    const auto rows = window.List().Rows<LOGMODULE_ROW>();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.back().id, "922600600005");
    EXPECT_EQ(rows.back().source, "首页");
    EXPECT_EQ(rows[rows.size() - 2].source, "组合交易");
    // The lines that came before, of this run's other cases too, may fill the first pages: the user goes to the end.
    Click(window.List(), window.List().GetClientRect().CenterPoint());
    Press(VK_END);
    for (const std::string_view text : {"序号", "时间", "批号", "消息", "来源", "日期", "组合交易已下单", "09:30:05"})
        EXPECT_TRUE(Shows(window, text)) << text;
}

TEST_F(LogView, TheTextColumnsHaveTheirWidths)
{
    Write({Entry("组合交易已下单", LOG_SHOW)});
    ClickText(Popup(), "组合交易已下单");
    const CVQList_LogInfo& list = Window().List();
    // Texts stand at the left of their columns: 批号 72, 消息 648 wide.
    const auto left = [&](std::string_view title) { return FindText(list, title)->rect.left; };
    EXPECT_EQ(left("消息") - left("批号"), 72);
    EXPECT_EQ(left("来源") - left("消息"), 648);
}

TEST_F(LogView, ClearingWritesThePendingLinesAndKeepsThemListed)
{
    CVQWnd_LogInfo& window = Window();
    CLog& log = CLog::Instance();
    for (int i = 0; i < 10; ++i)
        Write({Entry("待写入", 0)});
    ASSERT_GE(log.PendingCount(), 10u);
    const std::size_t listed = log.Rows().size();
    // The list and its button take up the lines at the next refresh: the button was disabled while the log was empty.
    StepTimers(1000);
    ClickText(window, "清空日志");
    EXPECT_EQ(log.PendingCount(), 0u);
    EXPECT_EQ(window.List().GetRecordCount(), static_cast<int>(listed));
    ClickText(window, "关闭");
    Pump();
    EXPECT_EQ(FindVQView(kLogViewId), nullptr);
}

TEST_F(LogView, PendingLinesAreWrittenWhenThePluginsAreReleased)
{
    Write({Entry("最后一笔", 0)});
    EXPECT_GT(CLog::Instance().PendingCount(), 0u);
    frame.Shutdown();
    EXPECT_EQ(CLog::Instance().PendingCount(), 0u);
}

TEST_F(LogView, ThePopupWritesThePendingLinesEveryThreeMinutes)
{
    Write({Entry("三分钟", 0)});
    // One second short of 180,000 ms; the next step reaches it. The fixture steps no timers, so
    // the count starts with the case.
    StepTimers(179000);
    EXPECT_GT(CLog::Instance().PendingCount(), 0u);
    StepTimers(1000);
    EXPECT_EQ(CLog::Instance().PendingCount(), 0u);
}

}  // namespace
}  // namespace tt::logbook

// Setting alarms on the practice market through the real plug-ins, as a user does.

#include "ChartJourney.h"
#include "base/Files.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/View.h"
#include "platform/ui/UserScript.h"
#include "quotes/hub/api/Markets.h"
#include "support/terminal/LiveTerminal.h"

namespace tt {
namespace {

class Alarms : public test::ChartJourney {
protected:
    /// Types into the edit that shows `shown`, in place of what it holds.
    void Retype(CWnd& window, std::string_view shown, std::string_view typed)
    {
        ClickText(window, shown);
        Press('A', Modifier::Ctrl);
        Type(typed);
    }

    /// Clicks the check box in front of a list's row.
    void ClickCheck(CWnd& window, std::string_view row)
    {
        const auto shown = FindText(window, row);
        ASSERT_TRUE(shown) << row;
        Click(window, {shown->rect.left - 8, shown->rect.CenterPoint().y});
    }

    /// The alarm's family keeps its alarms of the last two days.
    void KeepTwoDays(CWnd& sheet)
    {
        ClickText(sheet, "保存历史报警");
        ClickText(sheet, "1");
        Press(VK_SPACE);
        Type("2");
        Press(VK_TAB);
    }

    /// On "个股报警": 600000 breaking above a price that it trades over, with its bell.
    void AddPriceAlarm(CWnd& sheet)
    {
        ClickText(sheet, "个股报警");
        ClickText(sheet, "启动个股报警");
        KeepTwoDays(sheet);
        AnswerModal([&](CWnd& dialog) {
            EXPECT_EQ(dialog.GetWindowText(), "个股报警设置");
            Type("600000");
            Press(VK_RETURN);
            ClickText(dialog, "1) 向上突破价:");
            Retype(dialog, "0.0000", "0.01");
            ClickText(dialog, "确定");
        });
        ClickText(sheet, "增加......");
        ASSERT_TRUE(Shows(sheet, "上破:0.010 |"));
        ClickText(sheet, "警");
        ClickText(sheet, "铃");
    }

    /// Names the condition alarm being set and ticks both markets; its two "增加" buttons, for formulas and periods.
    std::vector<CWnd*> NameConditionOverBothMarkets(CWnd& dialog, std::string_view name)
    {
        Retype(dialog, "条件报警", name);
        for (const int market : {0, 1})
            ClickCheck(dialog, quotes::GetMarketName(market, quotes::MarketNameKind::Full));
        std::vector<CWnd*> adds;
        for (CWnd* child : dialog.GetChildren()) {
            if (child->GetWindowText() == "增加")
                adds.push_back(child);
        }
        return adds;
    }

    /// On "条件报警": the shipped condition "放量上涨" over the A shares on 2-minute bars, once per security.
    void AddConditionAlarm(CWnd& sheet)
    {
        ClickText(sheet, "条件报警");
        ClickText(sheet, "启动条件报警");
        KeepTwoDays(sheet);
        AnswerModal([&](CWnd& dialog) {
            EXPECT_EQ(dialog.GetWindowText(), "设置条件报警");
            const std::vector<CWnd*> adds = NameConditionOverBothMarkets(dialog, "放量盯盘");
            ASSERT_EQ(adds.size(), 2u);
            // The class dialog starts on the A shares.
            AnswerModal([&](CWnd& classes) { ClickText(classes, "(&O)确定"); });
            Click(*adds[0], {4, 4});
            AnswerModal([&](CWnd& formulas) {
                ClickText(formulas, "放量上涨");
                // Any rise on more volume than the bar before.
                for (const char* shown : {"5", "1.5"}) {
                    ClickText(formulas, shown);
                    Press(VK_SPACE);
                    Type("1");
                    Press(VK_TAB);
                }
                ClickText(formulas, "确定");
            });
            Click(*adds[1], {4, 4});
            ASSERT_TRUE(Shows(dialog, "日线"));
            ClickText(dialog, "放量上涨");
            AnswerModal([&](CWnd& periods) {
                ClickText(periods, "&2分钟");
                ClickText(periods, "确定");
            });
            ClickText(dialog, "参数");
            EXPECT_TRUE(Shows(dialog, "2分钟"));
            ClickText(dialog, "在报警产生");
            ClickText(dialog, "确定");
        });
        ClickText(sheet, "增加......");
        ASSERT_TRUE(Shows(sheet, "放量盯盘"));
        ClickText(sheet, "铃");
    }

    /// A new alarm document named as offered, with the price alarm alone, and its first alarm raised.
    void OpenPriceAlarmDocument()
    {
        ASSERT_TRUE(terminal.Sees("000002"));
        AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
        AnswerModal([&](CWnd& sheet) {
            ClickText(sheet, "启动系统报警");
            AddPriceAlarm(sheet);
            ClickText(sheet, "确定");
        });
        terminal.Choose({"文件", "新建(&N)", "动态报警"});
        ASSERT_TRUE(terminal.Sees("上破0.01", 60000));
    }

    /// Writes the user's condition "突破" as its author does, and lets the store read it as a chooser would.
    static void WriteBreakout(std::string_view condition)
    {
        const std::string text = Format("//类型: 条件\r\n//名称: 突破\r\n%s\r\n", condition);
        ASSERT_TRUE(ReplaceFile(DataPath("Formula\\突破.txt"), BytesOfAll(text), Durability::Unsynced));
        formula::store::ListFormulas(formula::store::Source::Condition);
    }

    [[nodiscard]] bool ChartShows(std::string_view code)
    {
        return WaitUntil([&] { return Chart() && Chart()->m_pStockHQ && Chart()->m_pStockHQ->code == code; });
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"}}};
};

TEST_F(Alarms, APriceAlarmRingsIsFollowedToItsChartAndBothComeBackAfterARestart)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    // The name of the new document, then its settings, before it exists.
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    AnswerModal([&](CWnd& sheet) {
        ClickText(sheet, "启动系统报警");  // only the user's own alarms ring
        AddPriceAlarm(sheet);
        AddConditionAlarm(sheet);
        ClickText(sheet, "确定");
    });
    const int tonesBefore = platform::TonesAsked();
    terminal.Choose({"文件", "新建(&N)", "动态报警"});

    // Raised on the workers, they reach the view that was made for them.
    ASSERT_TRUE(terminal.Sees("上破0.01", 60000));
    EXPECT_TRUE(terminal.Sees("600000"));
    // The condition alarm's lines bear its name.
    ASSERT_TRUE(terminal.Sees("放量盯盘", 60000));
    EXPECT_GE(platform::TonesAsked() - tonesBefore, 2);

    // Acted on: a double click on the alarm's line opens the security's chart.
    DoubleClick(terminal.Frame(), FindText(terminal.Frame(), "上破0.01")->rect.CenterPoint());
    ASSERT_TRUE(ChartShows("600000"));

    // Seen before any quote of the new run could raise it again.
    terminal.Restart();
    Pump();
    // The chart is in front; its tab leads back to the alarms.
    ClickText(terminal.Frame(), "动态报警");
    EXPECT_TRUE(Shows(terminal.Frame(), "上破0.01"));
    EXPECT_TRUE(Shows(terminal.Frame(), "放量盯盘"));
    EXPECT_TRUE(ChartShows("600000")) << "the chart that the alarm opened";

    // The alarms that the user set are kept with the document: its settings show both again.
    const auto raised = FindText(terminal.Frame(), "上破0.01");
    ASSERT_TRUE(raised);
    ChooseMenu("设置");
    RightClick(terminal.Frame(), raised->rect.CenterPoint());
    ASSERT_TRUE(WaitUntil([] { return GetPropertyWindowGrid() != nullptr; }));
    PropertyGrid& settings = *GetPropertyWindowGrid();
    ClickText(settings, "个股报警");
    EXPECT_TRUE(WaitUntil([&] { return Shows(settings, "上破:0.010 |"); })) << "the price alarm";
    ClickText(settings, "条件报警");
    EXPECT_TRUE(WaitUntil([&] { return Shows(settings, "放量盯盘"); })) << "the condition alarm";
}

TEST_F(Alarms, AConditionWhoseFormulaFailsSaysWhereUntilItIsMendedAndThenRaises)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    WriteBreakout("C>0;");
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    AnswerModal([&](CWnd& sheet) {
        ClickText(sheet, "启动系统报警");
        ClickText(sheet, "条件报警");
        ClickText(sheet, "启动条件报警");
        AnswerModal([&](CWnd& dialog) {
            const std::vector<CWnd*> adds = NameConditionOverBothMarkets(dialog, "突破盯盘");
            ASSERT_EQ(adds.size(), 2u);
            AnswerModal([&](CWnd& classes) { ClickText(classes, "(&O)确定"); });
            Click(*adds[0], {4, 4});
            AnswerModal([&](CWnd& formulas) {
                ClickText(formulas, "突破");
                ClickText(formulas, "确定");
            });
            Click(*adds[1], {4, 4});
            ClickText(dialog, "确定");
        });
        ClickText(sheet, "增加......");
        ASSERT_TRUE(Shows(sheet, "突破盯盘"));
        // The author breaks the formula on its second line before the alarms start.
        WriteBreakout("C>0 AND\r\n  CLOSS>0;");
        ClickText(sheet, "确定");
    });
    terminal.Choose({"文件", "新建(&N)", "动态报警"});

    constexpr std::string_view kFault = "条件报警调试: 4行3列 突破“CLOSS”: 语法错误!";
    ASSERT_TRUE(terminal.Sees(kFault, 60000));
    EXPECT_FALSE(Shows(terminal.Frame(), "突破盯盘"));

    WriteBreakout("C>0 AND\r\n  V>0;");
    ASSERT_TRUE(terminal.Sees("突破盯盘", 60000));
    EXPECT_TRUE(WaitUntil([&] { return !Shows(terminal.Frame(), kFault); }));
}

TEST_F(Alarms, DeletingAllRecordsTakesTheAlarmsOffTheBarToo)
{
    ASSERT_NO_FATAL_FAILURE(OpenPriceAlarmDocument());
    const std::string welcome = "欢迎使用TradeTerm!";
    ASSERT_FALSE(Shows(terminal.Frame(), welcome)) << "the bar shows the alarm";

    const auto raised = FindText(terminal.Frame(), "上破0.01");
    ASSERT_TRUE(raised);
    AnswerBox(IDYES);
    ChooseMenu("删除所有报警记录");
    RightClick(terminal.Frame(), raised->rect.CenterPoint());
    Pump();
    ASSERT_EQ(Boxes().back().text, "确信清除所有报警记录吗?");
    EXPECT_FALSE(Shows(terminal.Frame(), "上破0.01"));
    EXPECT_TRUE(Shows(terminal.Frame(), welcome)) << "the bar, with no alarm left to show";
}

TEST_F(Alarms, TheListPutAwayKeepsItsDocumentComesBackFromTheWindowMenuAndStaysAwayAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(OpenPriceAlarmDocument());
    const auto view = [] {
        const auto documents = GetVQDocuments("动态报警");
        return documents.empty() ? nullptr : documents.front()->GetView();
    };
    ASSERT_TRUE(view() && view()->IsWindowVisible());

    // Esc in the list ("隐藏报警窗口") puts it away; the document stays open. The list fills the view.
    const auto escapeInList = [&] {
        Click(*view(), {view()->GetClientRect().Width() / 2, view()->GetClientRect().Height() / 2});
        Press(VK_ESCAPE);
    };
    escapeInList();
    Pump();
    ASSERT_TRUE(view());
    EXPECT_FALSE(view()->IsWindowVisible());
    terminal.Choose({"窗口", "动态报警"});
    EXPECT_TRUE(view()->IsWindowVisible());

    escapeInList();
    ASSERT_FALSE(view()->IsWindowVisible());
    terminal.Restart();
    Pump();
    ASSERT_TRUE(view()) << "reopened";
    EXPECT_FALSE(view()->IsWindowVisible()) << "still put away";

    // Brought back from the window menu, it is there after the next restart.
    terminal.Choose({"窗口", "动态报警"});
    ASSERT_TRUE(view()->IsWindowVisible());
    terminal.Restart();
    Pump();
    ASSERT_TRUE(view());
    EXPECT_TRUE(view()->IsWindowVisible()) << "shown again, as it was left";
}

TEST_F(Alarms, AnAlarmWithItsPopUpBringsItsDocumentBackInFrontOfTheChart)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    AnswerModal([&](CWnd& sheet) {
        ClickText(sheet, "启动系统报警");
        ClickText(sheet, "个股报警");
        ClickText(sheet, "启动个股报警");
        // Every trade of 600000 raises it.
        AnswerModal([&](CWnd& dialog) {
            Type("600000");
            Press(VK_RETURN);
            ClickText(dialog, "3) 单笔成交量:");
            Retype(dialog, "500", "1");
            ClickText(dialog, "确定");
        });
        ClickText(sheet, "增加......");
        ClickText(sheet, "警");
        ClickText(sheet, "弹");
        ClickText(sheet, "确定");
    });
    terminal.Choose({"文件", "新建(&N)", "动态报警"});
    ASSERT_TRUE(terminal.Sees("600000", 30000));
    CVQView* alarms = GetActiveVQView();
    ASSERT_TRUE(alarms);

    DoubleClick(terminal.Frame(), FindText(terminal.Frame(), "600000")->rect.CenterPoint());
    ASSERT_TRUE(ChartShows("600000"));
    EXPECT_TRUE(WaitUntil([&] { return GetActiveVQView() == alarms; }, 30000)) << "the next trade's alarm in front";
}

}  // namespace
}  // namespace tt

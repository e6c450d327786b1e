// A security's minute bars lost and rebuilt from its saved ticks, as a user goes: the ticks and minutes are
// downloaded and the 5-minute bars built ahead from them, "数据删除" takes the minutes and the bars built from them
// away, the chart shows the loss, "数据修复" rebuilds them, and the chart shows the rebuilt bars again after a
// restart.

#include "ChartJourney.h"
#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/VQTime.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Intraday.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"
#include "support/chart/AwaitBars.h"
#include "support/terminal/DateFields.h"
#include "support/terminal/LiveTerminal.h"

#include <algorithm>

namespace tt {
namespace {

constexpr std::string_view kCode = "000001", kMarket = "SZ";

/// The bars of one day that a chart holds.
std::vector<analysisdata> BarsOfDay(std::span<const analysisdata> bars, int date)
{
    std::vector<analysisdata> day;
    std::ranges::copy_if(bars, std::back_inserter(day), [date](const analysisdata& bar) { return bar.date == date; });
    return day;
}

/// The shown and enabled controls of the type below the window, at any depth, in their order.
template <class Control>
std::vector<Control*> FindControls(CWnd& window)
{
    std::vector<Control*> found;
    for (CWnd* child : window.GetChildren()) {
        if (!child->IsWindowVisible())
            continue;
        if (auto* control = dynamic_cast<Control*>(child); control && control->IsWindowEnabled())
            found.push_back(control);
        std::ranges::copy(FindControls<Control>(*child), std::back_inserter(found));
    }
    return found;
}

double HighOf(const std::vector<analysisdata>& bars)
{
    return std::ranges::max(bars, {}, &analysisdata::high).high;
}

class DataRepair : public test::ChartJourney {
protected:
    [[nodiscard]] bool Sees(CWnd& window, std::string_view text, int milliseconds = 60000)
    {
        return WaitUntil([&] { return Shows(window, text); }, milliseconds);
    }

    /// Runs "文件" > `item`, which opens the modal sheet "分析数据管理", and `act` on it.
    void WithSheet(std::string_view item, const std::function<void(CWnd&)>& act)
    {
        bool acted = false;
        AnswerModal([&](CWnd& sheet) {
            EXPECT_EQ(sheet.GetWindowText(), "分析数据管理");
            act(sheet);
            acted = true;
            ClickText(sheet, "确定");
        });
        terminal.Choose({"文件", item});
        ASSERT_TRUE(acted);
    }

    /// Ticks the market SZ, for a page whose markets start unticked.
    void TickShenzhen(CWnd& sheet) { ClickText(sheet, "深圳市场(SZ)"); }

    /// Ticks the market SZ in a page's list of markets, on the check box before its name.
    void TickShenzhenRow(CWnd& sheet)
    {
        const auto name = FindText(sheet, "深圳市场(SZ)");
        ASSERT_TRUE(name);
        Click(sheet, {name->rect.left - 8, name->rect.CenterPoint().y});
    }

    /// The security's chart on 5-minute bars, typed into the quote list and the chart as a user does.
    void OpenFiveMinuteChart()
    {
        ASSERT_NO_FATAL_FAILURE(OpenChart(terminal.Frame(), kCode));
        Type(".62");
        Press(VK_RETURN);
        ASSERT_TRUE(WaitUntil([] { return Chart()->GetKChartParamSet().period == Period::Minute5; }));
    }

    /// Day bars and back to 5-minute bars, which the chart reads again.
    void ReloadChart()
    {
        ASSERT_TRUE(Chart());
        Click(*Chart(), Chart()->GetClientRect().CenterPoint());
        Type(".66");
        Press(VK_RETURN);
        ASSERT_TRUE(WaitUntil([] { return Chart()->GetKChartParamSet().period == Period::Day; }));
        Type(".62");
        Press(VK_RETURN);
        ASSERT_TRUE(WaitUntil([] { return Chart()->GetKChartParamSet().period == Period::Minute5; }));
    }

    /// The chart's 5-minute bars of the day, once it shows those of the days before, which nothing here touches.
    std::vector<analysisdata> ChartBarsOf(int date)
    {
        // A period chosen is read behind the window: until that read is in, the bars are the period's before.
        if (Chart())
            AwaitBars(*this, *Chart());
        EXPECT_TRUE(WaitUntil([&] {
            return Chart() && !Chart()->GetLoadedBars().empty() && Chart()->GetLoadedBars().front().date < date;
        }));
        return Chart() ? BarsOfDay(Chart()->GetLoadedBars(), date) : std::vector<analysisdata>{};
    }

    test::LiveTerminal terminal{
        *this, {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore", "DataKeeper"}}};
};

TEST_F(DataRepair, MinutesDeletedAreRebuiltFromTheSavedTicksAndTheChartShowsThemAfterARestart)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode(kCode, kMarket).has_value(); }, 30000));
    // 数据下载: the security's minutes and ticks, day after day.
    WithSheet("数据修复...", [&](CWnd& sheet) {
        ClickText(sheet, "数据下载");
        ClickText(sheet, "指定品种");
        ClickText(sheet, "日线数据");
        ClickText(sheet, "1分钟数据");
        ClickText(sheet, "Tick数据");
        const std::vector<CEdit*> entries = FindControls<CEdit>(sheet);
        ASSERT_FALSE(entries.empty());
        Click(*entries.front(), {4, 4});
        Press('A', Modifier::Ctrl);
        Type("sz000001");
        ClickText(sheet, "开始下载");
        ASSERT_TRUE(Sees(sheet, "下载完成！", 120000));

        // 历史数据: the 5-minute bars built ahead from the minutes, which the chart then reads.
        ClickText(sheet, "历史数据");
        const auto count = FindText(sheet, "5分钟线数据:");
        ASSERT_TRUE(count);
        Click(sheet, {count->rect.right + 20, count->rect.CenterPoint().y});
        Press('A', Modifier::Ctrl);
        Type("20000");
        ClickText(sheet, "从1分钟数据转换生成");
        ASSERT_TRUE(Sees(sheet, "生成完毕！"));
    });

    // The newest past day whose ticks are saved, and the bars that its ticks give.
    const int today = quotes::GetQuoteByCode(kCode, kMarket)->date;
    int day = 0;
    double tickHigh = 0;
    for (int back = 1; back < 15 && day == 0; ++back) {
        const int date = CVQTime::GetNextWorkDate(today, -back);
        const DayRecords<VQTickData_Packet> ticks = quotes::ReadTickFile(kCode, kMarket, date);
        if (ticks.records.empty())
            continue;
        day = date;
        tickHigh = std::ranges::max(ticks.records, {}, &VQTickData_Packet::price).price / 10000.0;
    }
    ASSERT_NE(day, 0) << "the ticks of a past day are saved";

    OpenFiveMinuteChart();
    const std::vector<analysisdata> downloaded = ChartBarsOf(day);
    ASSERT_FALSE(downloaded.empty()) << "the downloaded minutes make the day's 5-minute bars";

    // 数据删除: the day's minutes go, and the bars built from them.
    WithSheet("数据修复...", [&](CWnd& sheet) {
        ClickText(sheet, "数据删除");
        ClickText(sheet, "1分钟数据");
        const std::vector<CDateTimeCtrl*> dates = FindControls<CDateTimeCtrl>(sheet);
        ASSERT_EQ(dates.size(), 2u);
        for (CDateTimeCtrl* date : dates)
            test::StepDate(*this, *date, day);
        TickShenzhen(sheet);
        AnswerBox(IDYES);
        ClickText(sheet, "开始删除");
        ASSERT_TRUE(Sees(sheet, "删除完毕！"));
        EXPECT_EQ(Boxes().back().text, "数据删除为不可恢复的，确定要删除吗？");
    });
    ReloadChart();
    EXPECT_TRUE(ChartBarsOf(day).empty()) << "the day's bars are gone from the chart";

    // 数据修复: the page that the menu item opens rebuilds them from the ticks.
    WithSheet("数据修复...", [&](CWnd& sheet) {
        ASSERT_TRUE(Shows(sheet, "开始转换"));
        TickShenzhenRow(sheet);
        ClickText(sheet, "开始转换");
        ASSERT_TRUE(Sees(sheet, "转换完毕!"));
    });
    ReloadChart();
    const std::vector<analysisdata> repaired = ChartBarsOf(day);
    ASSERT_FALSE(repaired.empty()) << "the chart shows the rebuilt bars";
    EXPECT_EQ(repaired.size(), downloaded.size());
    EXPECT_NEAR(HighOf(repaired), tickHigh, 0.0001) << "the day's high as its ticks give it";

    terminal.Restart();
    if (!Chart() || Chart()->GetKChartParamSet().period != Period::Minute5)
        OpenFiveMinuteChart();
    const std::vector<analysisdata> again = ChartBarsOf(day);
    ASSERT_EQ(again.size(), repaired.size()) << "the rebuilt bars are stored";
    for (std::size_t n = 0; n < again.size(); ++n) {
        EXPECT_EQ(again[n].time, repaired[n].time);
        EXPECT_DOUBLE_EQ(again[n].high, repaired[n].high);
        EXPECT_DOUBLE_EQ(again[n].volume, repaired[n].volume);
    }
}

}  // namespace
}  // namespace tt
